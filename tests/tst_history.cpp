/*
 * Tests the cleaning-history window and the menu command that empties the history, once for each
 * database engine. Each test writes rows straight into the rooms and archive tables and then
 * starts the program. view() triggers a menu action and queues a dialog handler that drives the
 * window while it is open: the handler reads the room list, picks a room and copies the grid and
 * captions into a Shown. The tests check the span of days from first to last record, the text for
 * each action code, the two-year limit and its message, language switching and emptying.
 */
#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardBuilder.h"
#include "CleaningArchive.h"
#include "ColorValue.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>

namespace {

// A Monday: 4 March 2024.
double monday() { return DateValue::fromDate(QDate(2024, 3, 4)); }

// Filled by the dialog handler in view(); days and actions are parallel, holding one entry per
// grid row after the title row.
struct Shown {
    QStringList rooms;     // the room list
    QStringList days;      // column 0 from row 1 on
    QStringList actions;   // column 1 from row 1 on
    QString title;
    QString caption;
};

}

class History : public ProgramTest {
protected:
    // Only rooms in this table are offered in the window's room list; archive rows alone never add
    // one.
    void addRoom(const char *room)
    {
        db().execute("INSERT INTO rooms (room_number, room_pax) VALUES (:r, 2)", {{"r", QString::fromUtf8(room)}});
    }
    // day is a DateValue number, so monday() + n is the day n days after 4 March.
    void archive(const char *room, double day, int code)
    {
        db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES (:r, :a, :d)",
                     {{"r", QString::fromUtf8(room)}, {"a", code}, {"d", day}});
    }
    // Opens the history from the menu, chooses the room and reads what the window shows.
    Shown view(const QString &room, const char *item = "mnArchiveView")
    {
        Shown shown;
        prompter.dialogHandlers.push_back([&](QDialog &d) {
            auto &w = static_cast<TfrmArchive &>(d);
            w.show();
            auto *list = w.findChild<QComboBox *>("dblupRooms");
            for (int i = 0; i < list->count(); ++i)
                shown.rooms << list->itemText(i);
            // A room that is not in the list, such as the empty string, chooses nothing and leaves
            // only the title row.
            const int index = list->findText(room);
            if (index >= 0) {
                list->setCurrentIndex(index);
                // Emitting activated stands in for the user's pick, which is what fills the grid.
                emit list->activated(index);
            }
            const BoardModel &grid = w.dates();
            EXPECT_EQ(grid.colCount(), 2);
            // Row 0 is the title row, so the days start at row 1.
            for (int row = 1; row < grid.rowCount(); ++row) {
                shown.days << grid.cell(0, row);
                shown.actions << grid.cell(1, row);
            }
            shown.title = grid.cell(1, 0);
            shown.caption = w.windowTitle() + '|' + w.findChild<QLabel *>("lbRoom")->text() + '|'
                + w.findChild<QLabel *>("lbTersolinsHistory")->text();
            w.hide();
            // Returning Rejected closes the window as if it were cancelled.
            return int(QDialog::Rejected);
        });
        // The English menu uses the same actions with a trailing 1, as in mnArchiveView1.
        win->actionNamed(item)->trigger();
        EXPECT_EQ(prompter.dialogs.last(), QStringLiteral("frmArchive"));
        return shown;
    }
};

TEST_P(History, StayShowsEachDayFromArrivalToDeparture)
{
    addRoom("5");
    archive("5", monday(), ActionCode::Arrival);
    archive("5", monday() + 3, ActionCode::Departure);
    startProgram();
    // The history window is built at start-up and is the last window made.
    EXPECT_EQ(program->creationOrder().last(), QStringLiteral("frmArchive"));
    const Shown s = view("5");
    EXPECT_EQ(s.caption, QStringLiteral("Ιστορικό|Δωμάτιο|Ιστορικό καθαρισμάτων"));
    EXPECT_EQ(s.title, QStringLiteral("Ενέργεια"));
    // Arrival on Monday and departure 3 days later give 4 rows, with the days between them empty.
    EXPECT_EQ(s.days, (QStringList{"Δευ  04/03", "Τρι  05/03", "Τετ  06/03", "Πεμ  07/03"}));
    EXPECT_EQ(s.actions, (QStringList{"Αφιξη", "", "", "Αναχωρ"}));

    // The markers in their colours, the days in the board's date colours.
    const BoardModel &grid = frmArchive->dates();
    // The arrival and departure cells get the marker colours, while a plain day at row 1 has no
    // background.
    EXPECT_EQ(grid.data(grid.index(0, 0), Qt::BackgroundRole).value<QColor>(), ColorValue::toQColor(Globals::ArrDepartBackgr));
    EXPECT_EQ(grid.data(grid.index(0, 0), Qt::ForegroundRole).value<QColor>(), ColorValue::toQColor(Globals::ArrivalColor));
    EXPECT_EQ(grid.data(grid.index(3, 0), Qt::ForegroundRole).value<QColor>(), ColorValue::toQColor(Globals::DepartureColor));
    EXPECT_FALSE(grid.data(grid.index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid.headerData(0, Qt::Vertical, Qt::ForegroundRole).value<QColor>(), ColorValue::toQColor(Globals::DatesColor));
    EXPECT_EQ(grid.headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), ColorValue::toQColor(Globals::RoomsBackgr));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_P(History, EveryCodeHasItsText)
{
    addRoom("6");
    using namespace ActionCode;
    // Sixteen codes on sixteen days in a row, so the index of each code is also its day offset.
    const int codes[] = {Arrival, Cleaning, Towels, Sheets, TowelsSheets, RoomChange, RefusedCleaning, RefusedTowels,
                         RefusedSheets, RefusedTowelsSheets, DelayedArrival, EarlyDeparture, CancelDay, NoteOnly,
                         99, Departure};   // 99: no code at all
    for (int i = 0; i < int(std::size(codes)); ++i)
        archive("6", monday() + i, codes[i]);
    startProgram();
    const Shown s = view("6");
    // CancelDay, NoteOnly and 99 show no text.
    EXPECT_EQ(s.actions, (QStringList{"Αφιξη", "Κ", "Π", "Σ", "Π/Σ", "ΜΤΦ", "#Κ", "#Π", "#Σ", "#Π/Σ", "ΑΦΞ", "ΑΝΧ", "", "", "", "Αναχωρ"}));
}

TEST_P(History, TwoStaysMakeOneSpanWithEmptyDaysBetween)
{
    addRoom("7");
    archive("7", monday(), ActionCode::Arrival);
    archive("7", monday() + 1, ActionCode::Towels);
    archive("7", monday() + 2, ActionCode::Departure);
    archive("7", monday() + 5, ActionCode::Arrival);
    archive("7", monday() + 6, ActionCode::Departure);
    addRoom("8");
    // One record makes a span of a single day, and the grid shows no day rows for it.
    archive("8", monday(), ActionCode::Departure);   // one day only: nothing but the title row
    addRoom("9");
    startProgram();
    const Shown s = view("7");
    EXPECT_EQ(s.rooms, (QStringList{"7", "8", "9"}));
    // The stays end on day 2 and start on day 5, so days 3 and 4 appear empty; the span runs from
    // Monday to the following Sunday.
    EXPECT_EQ(s.actions, (QStringList{"Αφιξη", "Π", "Αναχωρ", "", "", "Αφιξη", "Αναχωρ"}));
    EXPECT_EQ(s.days.last(), QStringLiteral("Κυρ  10/03"));
    EXPECT_TRUE(view("8").days.isEmpty());
    EXPECT_TRUE(view("9").days.isEmpty());
}

TEST_P(History, LongHistoryShowsItsLatest732Days)
{
    addRoom("10");
    archive("10", monday(), ActionCode::Arrival);
    // The span runs from day 0 to day 800, which is 801 days; the latest 732 are kept, so the
    // first day shown is 800 − 731 = 69.
    archive("10", monday() + 68, ActionCode::Towels);   // the last day that is cut off
    archive("10", monday() + 69, ActionCode::Sheets);   // the first day shown
    archive("10", monday() + 800, ActionCode::Departure);
    startProgram();
    const Shown s = view("10");
    // The limit is reported once, as a message, and the shortened history is still shown.
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Το ιστορικό δεν μπορεί να είναι πάνω απο 2 χρόνια!")});
    ASSERT_EQ(s.days.size(), 732);
    EXPECT_EQ(s.days.first(), BoardBuilder::dayHeader(monday() + 69));
    EXPECT_EQ(s.days.last(), BoardBuilder::dayHeader(monday() + 800));
    EXPECT_EQ(s.actions.first(), QStringLiteral("Σ"));
    EXPECT_EQ(s.actions.last(), QStringLiteral("Αναχωρ"));
    // Towels on day 68 is cut off, so no Π is left.
    EXPECT_EQ(s.actions.count(QStringLiteral("Π")), 0);
}

TEST_P(History, EachShowingReadsTheRoomsAgainAndStartsWithTheTitleRowOnly)
{
    addRoom("7");
    archive("7", monday(), ActionCode::Arrival);
    archive("7", monday() + 2, ActionCode::Departure);
    startProgram();
    EXPECT_EQ(view("7").days.size(), 3);

    addRoom("8");
    // An empty name matches no item, so the window opens with no room chosen.
    const Shown again = view(QString());   // shown, no room chosen
    EXPECT_EQ(again.rooms, (QStringList{"7", "8"}));
    EXPECT_TRUE(again.days.isEmpty());
    EXPECT_EQ(again.title, QStringLiteral("Ενέργεια"));
}

TEST_P(History, DeletedRoomCannotBeChosen)
{
    addRoom("11");
    archive("11", monday(), ActionCode::Arrival);
    // Room 12 has no row in rooms; the window leaves it out, but its archive row stays.
    archive("12", monday(), ActionCode::Arrival);   // room 12 is gone from rooms
    startProgram();
    EXPECT_EQ(view("12").rooms, QStringList{"11"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive WHERE room_number = '12'").toInt(), 1);
}

TEST_P(History, CaptionsStayFromStartWhileTextsFollowTheLanguage)
{
    addRoom("5");
    archive("5", monday(), ActionCode::Arrival);
    archive("5", monday() + 2, ActionCode::Departure);
    startProgram();
    win->actionNamed("mnLangEnglish")->trigger();
    // The captions keep the language of the start, while day names and action texts follow the
    // language switch.
    const Shown s = view("5", "mnArchiveView1");
    EXPECT_EQ(s.caption, QStringLiteral("Ιστορικό|Δωμάτιο|Ιστορικό καθαρισμάτων"));
    EXPECT_EQ(s.title, QStringLiteral("Ενέργεια"));
    EXPECT_EQ(s.days, (QStringList{"Mon  04/03", "Tus  05/03", "Wed  06/03"}));
    EXPECT_EQ(s.actions, (QStringList{"Arriv", "", "Depart"}));
}

TEST_P(History, EnglishWindowAndMessage)
{
    // The database starts in English, so the captions are English, and the 900-day span passes the
    // limit.
    prepareDatabase(QStringLiteral("English"));
    addRoom("5");
    archive("5", monday(), ActionCode::Arrival);
    archive("5", monday() + 900, ActionCode::Departure);
    startProgram();
    const Shown s = view("5", "mnArchiveView1");
    EXPECT_EQ(s.caption, QStringLiteral("History|Room|Tersolins history"));
    EXPECT_EQ(s.title, QStringLiteral("Action"));
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("History can not be over 2 years!")});
}

TEST_P(History, EmptyingAsksFirstAndLeavesOnlyTheTitleRow)
{
    addRoom("5");
    archive("5", monday(), ActionCode::Arrival);
    archive("5", monday() + 2, ActionCode::Departure);
    startProgram();
    // Answering No leaves both archive rows.
    prompter.yesNoAnswers = {false};
    win->actionNamed("mnArchiveDelete")->trigger();
    EXPECT_EQ(prompter.questions, QStringList{QStringLiteral("Μή αναστρέψιμη λειτουργία|Θέλετε να διαγραφή το ιστορικό των καθαρισμάτων;")});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive").toInt(), 2);

    prompter.yesNoAnswers = {true};
    win->actionNamed("mnArchiveDelete")->trigger();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive").toInt(), 0);
    // Once emptied, the room shows only the title row.
    EXPECT_TRUE(view("5").days.isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();

    win->actionNamed("mnLangEnglish")->trigger();
    win->actionNamed("mnArchiveDelete1")->trigger();
    EXPECT_EQ(prompter.questions.last(), QStringLiteral("Non reversible function|Delete all history?"));
    // The English question is asked as a warning.
    EXPECT_EQ(prompter.questionKinds.back(), Prompter::Kind::Warning);
}

// Runs every History test once for each engine.
INSTANTIATE_ENGINES(History);
