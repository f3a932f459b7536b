/*
 * Tests the cleaning board's actions end to end on both engines. Each test seeds rooms and
 * cleaning rows through the fixture's own connection, starts the program with today pinned,
 * selects a cell, triggers an action by its object name, and then checks the stored rows, the
 * cell's text, the selection and the prompts. seed() and run() are separate, so a test can add
 * rows before the board is built. One test calls CleaningActions::plan directly to check the
 * mapping from tags to codes without the program.
 */
#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardCells.h"
#include "BoardGrid.h"
#include "CleaningActions.h"
#include "DailyReport.h"
#include "DateValue.h"
#include "Globals.h"
#include "Varduna.h"

#include <QAction>

using namespace BoardCells;

namespace {
// Today is D+3, so D+1 and D+2 are earlier days, D+4 is tomorrow, and D+5 is the departure day of
// 101 and 102.
const double D = DateValue::fromDate(QDate(2024, 3, 10));
const double Today = D + 3;
}

// Rooms 101, 102 and 103 arrived on D; 103 leaves on D+3, 101 and 102 on D+5.
// Room 104 arrived a day later; room 9 is free. Today is D+3.
class Actions : public ProgramTest {
protected:
    // seed does not start the program, so tests can add rows between seed() and run().
    void seed(const QString &language = QStringLiteral("Greek"))
    {
        prepareDatabase(language);
        addRoom(db(), "101", D, D + 5);
        addRoom(db(), "102", D, D + 5);
        addRoom(db(), "103", D, D + 3);
        addRoom(db(), "104", D + 1, D + 6);
        addRoom(db(), "9", 0, 0);
    }
    void run()
    {
        // TempDirTest::SetUp resets today, so it is pinned again here, before the board is built.
        DateValue::setToday(Today);
        startProgram();
    }
    void start(const QString &language = QStringLiteral("Greek"))
    {
        seed(language);
        run();
    }
    // Actions are reached by object name, so a test triggers them without going through menus or
    // shortcuts.
    void trigger(const char *item) { win->actionNamed(item)->trigger(); }
    int rows(const QString &where = QStringLiteral("1 = 1"))
    {
        // With no argument the whole table is counted. The condition is pasted in as raw SQL.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM cleaning WHERE ") + where).toInt();
    }
    QVariant field(const char *column, const QString &room, double day) { return fieldOf(db(), column, room, day); }
    void expectSelected(const QString &room, double day)
    {
        const QPoint p = cellOf(win, room, day);
        // Col is compared with the point's x and Row with its y.
        EXPECT_EQ(win->sgrdCleaning()->Col(), p.x());
        EXPECT_EQ(win->sgrdCleaning()->Row(), p.y());
    }
};

TEST_P(Actions, EachSingleItemWritesItsCodeAndTheBoardShowsItsLabel)
{
    start();
    using namespace ActionCode;
    struct Case {
        const char *item;
        int code;
        const char *label;
    };
    // The plain items, the items with the suffix "1", the menu items and the popup items reach the
    // same codes. For example, both popChanges1 and mnTowelsSheets write TowelsSheets.
    const Case cases[] = {
        {"mnCleaning", Cleaning, "Κ"},
        {"popTowels", Towels, "Π"},
        {"mnSheets1", Sheets, "Σ"},
        {"popChanges1", TowelsSheets, "Π/Σ"},
        {"mnDelayArrival", DelayedArrival, "ΑΦΞ"},
        {"mnEarlyDeparture1", EarlyDeparture, "ΑΝΧ"},
        {"mnTowelsSheets", TowelsSheets, "Π/Σ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Every case selects the same cell, so each action replaces the row that the previous case
        // left, and the row count stays at 1.
        select(win, "102", D + 2);
        trigger(c.item);
        EXPECT_EQ(rows(), 1);   // the day's one row changes its code
        EXPECT_EQ(field("cleaning_action", "102", D + 2).toInt(), c.code);
        EXPECT_EQ(field("cleaning_note", "102", D + 2).toString(), QString());
        EXPECT_EQ(textOf(win, "102", D + 2), QString::fromUtf8(c.label));
        expectSelected("102", D + 2);
    }
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(Actions, TowelsOnANotedDayKeepTheNote)
{
    seed();
    addRow(db(), "101", D + 2, ActionCode::Cleaning, QStringLiteral("Παράθυρο ανοιχτό"));
    run();
    select(win, "101", D + 2);
    trigger("popTowels");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(field("cleaning_action", "101", D + 2).toInt(), ActionCode::Towels);
    EXPECT_EQ(field("cleaning_note", "101", D + 2).toString(), QStringLiteral("Παράθυρο ανοιχτό"));
    // The leading "*" in the cell marks the note that the row kept.
    EXPECT_EQ(textOf(win, "101", D + 2), QStringLiteral("*Π"));
}

// A day that holds two rows (written so by hand, or by two desks before the
// day was locked): each action reaches both, so that the board and the daily
// report show what is stored.
TEST_P(Actions, AnActionOnADayOfTwoRowsSetsOrCancelsBoth)
{
    seed();
    addRow(db(), "101", D + 2, ActionCode::Cleaning, QStringLiteral("note"));
    addRow(db(), "101", D + 2, ActionCode::Sheets);
    run();
    // The rows are listed as "action:note" in action_id order, so that both rows of the day can be
    // seen.
    const auto day = [&] {
        QStringList rows;
        QSqlQuery q = db().exec(QStringLiteral("SELECT cleaning_action, cleaning_note FROM cleaning WHERE "
                                               "room_number = '101' AND cleaning_date = :d ORDER BY action_id"),
                                {{"d", D + 2}});
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return rows;
    };
    const auto report = [&] {
        DailyReport::Data data;
        // The report's day index is the day's distance from the board's first date plus one.
        DailyReport::build(data, D + 2, int(D + 2 - win->rooms().firstDate()) + 1, win->boardModel(),
                           Globals::OrientVertical, win->rooms(), db());
        return QStringList{data.FCleaningRooms.join(','), data.FTowelRooms.join(','), data.FSheetRooms.join(',')};
    };

    select(win, "101", D + 2);
    trigger("popTowels");
    // Both rows now carry the same code, and the first keeps its note.
    EXPECT_EQ(day(), (QStringList{"1:note", "1:"}));
    EXPECT_EQ(textOf(win, "101", D + 2), QStringLiteral("*Π"));
    EXPECT_EQ(report(), (QStringList{"", "101", ""}));

    // The group action sets the day of 102 and 103 too.
    trigger("mnGroupSheets");
    EXPECT_EQ(day(), (QStringList{"2:note", "2:"}));
    EXPECT_EQ(textOf(win, "101", D + 2), QStringLiteral("*Σ"));
    // 102 and 103 arrived on D with 101, so the group reaches them; 104 arrived on D+1 and is left
    // out.
    EXPECT_EQ(report(), (QStringList{"", "", "101,102,103"}));

    // popCancel deletes both rows of 101 but keeps the group's rows of 102 and 103.
    trigger("popCancel");
    EXPECT_TRUE(day().isEmpty());
    EXPECT_EQ(textOf(win, "101", D + 2), QString());
    EXPECT_EQ(report(), (QStringList{"", "", "102,103"}));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(Actions, NothingHappensOnArrivalDepartureOrOutsideTheStay)
{
    start();
    // Written behind the board's back: only a rebuild would show it.
    addRow(db(), "102", D + 1, ActionCode::Cleaning);
    const struct {
        const char *room;
        double day;
    } cells[] = {{"101", D}, {"101", D + 5}, {"104", D}, {"103", D + 4}};
    for (const auto &c : cells) {
        SCOPED_TRACE(c.room);
        for (const char *item : {"mnCleaning", "popCancel", "mnDelayArrival", "mnDeny", "mnGroupTowels", "popGroupCancel"}) {
            select(win, c.room, c.day);
            trigger(item);
        }
    }
    // The count of 1 shows that no action wrote or deleted a row, and the empty cell shows that
    // none of them rebuilt the board.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(textOf(win, "102", D + 1), QString());
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_P(Actions, CancelDayDeletesTheRowWithItsNoteAndWritesNothingOnAnEmptyDay)
{
    seed();
    addRow(db(), "101", D + 2, ActionCode::Towels, QStringLiteral("note"));
    run();
    select(win, "101", D + 2);
    trigger("popCancel");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(textOf(win, "101", D + 2), QString());
    expectSelected("101", D + 2);
    // D+3 holds no row, and cancelling it must not insert one.
    select(win, "101", D + 3);
    trigger("mnDayCancel1");
    EXPECT_EQ(rows(), 0);
}

TEST_P(Actions, RefusalOnlyOfAPlainLabelOnTodayOrEarlier)
{
    start();
    using namespace ActionCode;
    const int NoRow = -1;   // an empty cell
    struct Case {
        int code;
        const char *note;
        double day;
        int expected;
        const char *cell;
    };
    // A refusal applies only on today or earlier (Today is D+3, so D+4 stays as it is) and only to
    // a plain label: noted cells, rows already refused and the other codes keep their code.
    const Case cases[] = {
        {Cleaning, "", D + 2, RefusedCleaning, "#Κ"},             // earlier day
        {TowelsSheets, "", Today, RefusedTowelsSheets, "#Π/Σ"},   // today
        {Towels, "", D + 1, RefusedTowels, "#Π"},
        {Sheets, "", D + 1, RefusedSheets, "#Σ"},
        {Cleaning, "", D + 4, Cleaning, "Κ"},                  // tomorrow: no refusal yet
        {Cleaning, "x", D + 2, Cleaning, "*Κ"},                // a noted cell
        {RefusedCleaning, "", D + 2, RefusedCleaning, "#Κ"},   // already refused
        {DelayedArrival, "", D + 2, DelayedArrival, "ΑΦΞ"},
        {EarlyDeparture, "", D + 2, EarlyDeparture, "ΑΝΧ"},
        {RoomChange, "", D + 2, RoomChange, "ΜΤΦ"},
        {NoRow, "", D + 2, NoRow, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The table is emptied and the grid rebuilt for each case, so the cases do not depend on
        // each other.
        db().execute("DELETE FROM cleaning");
        if (c.code != NoRow)
            addRow(db(), "101", c.day, c.code, QString::fromUtf8(c.note));
        win->RefreshGrid();
        select(win, "101", c.day);
        // The Towels case goes through the popup item, so that route is checked too.
        trigger(c.code == Towels ? "popCleaningDeny1" : "mnDeny");
        EXPECT_EQ(rows(), c.code != NoRow ? 1 : 0);
        if (c.code != NoRow) {
            EXPECT_EQ(field("cleaning_action", "101", c.day).toInt(), c.expected);
        }
        EXPECT_EQ(textOf(win, "101", c.day), QString::fromUtf8(c.cell));
    }
}

TEST_P(Actions, GroupActionReplacesTheDayOfRoomsThatArrivedTogetherAndKeepsTheirNotes)
{
    seed();
    addRow(db(), "102", D + 3, ActionCode::Cleaning, QStringLiteral("keep"));
    addRow(db(), "103", D + 3, ActionCode::Cleaning);   // 103 leaves that day
    addRow(db(), "104", D + 3, ActionCode::Sheets);     // 104 arrived a day later
    run();
    select(win, "101", D + 3);
    // Rows of 101 and 102, which arrived together on D, are set to Towels, and 102 keeps its note.
    // 103's departure day and 104 are left alone, so the table holds 4 rows.
    trigger("popGroupTowels");
    EXPECT_EQ(field("cleaning_action", "101", D + 3).toInt(), ActionCode::Towels);
    EXPECT_EQ(field("cleaning_note", "101", D + 3).toString(), QString());
    EXPECT_EQ(field("cleaning_action", "102", D + 3).toInt(), ActionCode::Towels);
    EXPECT_EQ(field("cleaning_note", "102", D + 3).toString(), QStringLiteral("keep"));
    EXPECT_EQ(field("cleaning_action", "103", D + 3).toInt(), ActionCode::Cleaning);
    EXPECT_EQ(field("cleaning_action", "104", D + 3).toInt(), ActionCode::Sheets);
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(textOf(win, "102", D + 3), QStringLiteral("*Π"));
    expectSelected("101", D + 3);

    trigger("mnGroupCancel1");
    // The group cancel deletes the rows of 101 and 102 and keeps those of 103 and 104 on D+3,
    // which leaves 2.
    EXPECT_EQ(rows(QStringLiteral("cleaning_date = ") + QString::number(D + 3)), 2);
    EXPECT_EQ(rows(QStringLiteral("room_number IN ('101', '102')")), 0);
    EXPECT_EQ(textOf(win, "101", D + 3), QString());
}

TEST_P(Actions, GroupActionOfARoomArrivedAloneActsOnThatRoom)
{
    seed();
    addRow(db(), "104", D + 2, ActionCode::Cleaning, QStringLiteral("keep"));
    run();
    select(win, "104", D + 2);
    trigger("mnGroupSheets");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(field("cleaning_action", "104", D + 2).toInt(), ActionCode::Sheets);
    EXPECT_EQ(field("cleaning_note", "104", D + 2).toString(), QStringLiteral("keep"));
    // Both group actions hit the same empty cell of 104, so the second replaces the first and the
    // table holds 2 rows in all.
    for (const char *item : {"popGroupClean1", "mnGroupChanges"}) {
        select(win, "104", D + 4);
        trigger(item);
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(field("cleaning_action", "104", D + 4).toInt(), ActionCode::TowelsSheets);
}

TEST_P(Actions, CancelAllFromTodayKeepsEarlierRowsAndCancelAllClearsTheRoom)
{
    seed();
    for (double day : {D + 1, D + 2, D + 3, D + 4})
        addRow(db(), "101", day, ActionCode::Cleaning, QStringLiteral("n"));
    addRow(db(), "102", D + 4, ActionCode::Towels);
    run();
    select(win, "101", D + 1);
    // The rows of 101 on D+1 and D+2, which are before today, stay. Those on D+3 (today) and D+4
    // go, and 102's row is untouched.
    trigger("mnCancelFromTomorrow");
    EXPECT_EQ(rows(QStringLiteral("room_number = '101'")), 2);
    EXPECT_EQ(rows(QStringLiteral("room_number = '101' AND cleaning_date < ") + QString::number(Today)), 2);
    EXPECT_EQ(textOf(win, "101", D + 4), QString());
    select(win, "101", D + 1);
    trigger("mnCancelAll1");
    EXPECT_EQ(rows(QStringLiteral("room_number = '101'")), 0);
    EXPECT_EQ(rows(), 1);
    // Neither cancel asks for a confirmation.
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_P(Actions, RoomsAsRowsTakeTheDayFromTheColumn)
{
    start();
    // With OrientVertical false the rooms are rows and the days are columns. RefreshGrid rebuilds
    // the board in that layout before a cell is selected.
    Globals::OrientVertical = false;
    win->RefreshGrid();
    select(win, "104", D + 2);
    ASSERT_EQ(win->sgrdCleaning()->Col(), 3);
    trigger("mnTowels");
    EXPECT_EQ(field("cleaning_action", "104", D + 2).toInt(), ActionCode::Towels);
    EXPECT_EQ(textOf(win, "104", D + 2), QStringLiteral("Π"));
    expectSelected("104", D + 2);
}

TEST_P(Actions, RoomNumbersLongerThanSixteenBytesAreMatchedWhole)
{
    // Both numbers share their first 16 bytes: only the whole number tells them apart.
    const QString east1 = QStringLiteral("Σουίτα-Ανατολική-1");
    const QString east2 = QStringLiteral("Σουίτα-Ανατολική-2");
    seed();
    addRoom(db(), east1, D, D + 5);
    addRoom(db(), east2, D, D + 5);
    addRow(db(), east1, D + 2, ActionCode::Cleaning);
    run();
    select(win, east2, D + 2);
    trigger("popTowels");
    EXPECT_EQ(field("cleaning_action", east2, D + 2).toInt(), ActionCode::Towels);
    EXPECT_EQ(field("cleaning_action", east1, D + 2).toInt(), ActionCode::Cleaning);
    EXPECT_EQ(textOf(win, east2, D + 2), QStringLiteral("Π"));

    // The answer is queued before the trigger, so the note box that the action opens takes it.
    prompter.inputAnswers.push_back(QStringLiteral("Θέα"));
    select(win, east2, D + 2);
    trigger("popNotesInsert");
    EXPECT_EQ(field("cleaning_note", east2, D + 2).toString(), QStringLiteral("Θέα"));
    EXPECT_EQ(field("cleaning_note", east1, D + 2).toString(), QString());
    select(win, east2, D + 2);
    trigger("mnNotesView");
    // Viewing the note shows it as a message, and it is the only message.
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Θέα")});

    select(win, east2, D + 1);
    // The cancel starts from an earlier cell of east2 and must clear east2's row but leave east1's
    // row.
    trigger("mnCancelAll");
    EXPECT_FALSE(field("cleaning_action", east2, D + 2).isValid());
    EXPECT_EQ(field("cleaning_action", east1, D + 2).toInt(), ActionCode::Cleaning);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(Actions, WithoutRoomsEveryItemDoesNothing)
{
    // No seed: startProgram prepares an empty database lazily, so the board has no rooms.
    DateValue::setToday(Today);
    startProgram();
    for (const char *item : {"mnCleaning", "popTowels1", "mnDayCancel", "mnDeny", "mnGroupClean", "popGroupCancel",
                             "mnCancelAll", "mnCancelFromTomorrow1", "mnNotesInsert", "popNoteDelete", "mnNotesView"})
        trigger(item);
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(prompter.inputs.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(Actions, TheItemsExistInBothLanguagesWithTheirShortcuts)
{
    start(QStringLiteral("English"));
    const char *items[] = {"mnCleaning", "mnTowels", "mnSheets", "mnTowelsSheets", "mnDayCancel", "mnDelayArrival",
                           "mnEarlyDeparture", "mnGroupClean", "mnGroupTowels", "mnGroupSheets", "mnGroupChanges",
                           "mnGroupCancel", "mnDeny", "mnCancelAll", "mnCancelFromTomorrow", "popClean", "popTowels",
                           "popSheets", "popChanges", "popCancel", "popGroupClean", "popGroupTowels", "popGroupSheets",
                           "popGroupChanges", "popGroupCancel", "popCleaningDeny", "mnRoomsStatus", "mnCheckTersolins",
                           "mnNotesView", "mnNotesInsert", "mnNotesDelete", "popNotesView", "popNotesInsert",
                           "popNoteDelete", "mnNotesPageModify", "mnNotesPageDelete", "popNotesModify", "popNotesDelete"};
    for (const char *item : items) {
        SCOPED_TRACE(item);
        // Each item must exist both under its plain name and with the suffix "1".
        for (const QByteArray &name : {QByteArray(item), QByteArray(item) + "1"}) {
            EXPECT_NE(win->actionNamed(name.constData()), nullptr);
        }
    }
    EXPECT_EQ(win->actionNamed("mnCleaning")->shortcut(), QKeySequence("K"));
    EXPECT_EQ(win->actionNamed("mnCleaning1")->shortcut(), QKeySequence("C"));
    EXPECT_EQ(win->actionNamed("popGroupTowels1")->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_EQ(win->actionNamed("mnCancelFromTomorrow1")->shortcut(), QKeySequence("F8"));
    EXPECT_EQ(win->actionNamed("popCleaningDeny")->shortcut(), QKeySequence("F5"));
}

class CleaningActionsPlan : public TempDirTest {};

TEST_F(CleaningActionsPlan, EachTagGivesItsCodeAndAnUnknownTagDoesNothing)
{
    // The labels are set so the cell texts can be checked. EarlyDepartureLabel is cleared below,
    // so its case shows an empty cell.
    Globals::CleaningLabel = QStringLiteral("C");
    Globals::DelayArrivalLabel = QStringLiteral("ARR");
    TRoomData room;
    room.Arrival = D;
    room.Departure = D + 5;
    struct Case {
        int tag;
        bool group;
        int code;
        const char *cell;
    };
    const Case cases[] = {{ActionTag::Cleaning, false, ActionCode::Cleaning, "C"},
                          {ActionTag::CancelDay, false, ActionCode::CancelDay, ""},
                          {ActionTag::DelayArrival, false, ActionCode::DelayedArrival, "ARR"},
                          {ActionTag::EarlyDeparture, false, ActionCode::EarlyDeparture, ""},
                          {ActionTag::GroupCleaning, true, ActionCode::Cleaning, ""},
                          {ActionTag::GroupTowelsSheets, true, ActionCode::TowelsSheets, ""},
                          {ActionTag::GroupCancelDay, true, ActionCode::CancelDay, ""},
                          {ActionTag::Refusal, false, ActionCode::RefusedCleaning, "#C"}};
    Globals::EarlyDepartureLabel.clear();
    for (const Case &c : cases) {
        // D+2 lies inside the room's stay and is before Today. "C" is the cell's current text.
        const CleaningActions::Step step = CleaningActions::plan(c.tag, room, D + 2, QStringLiteral("C"), Today);
        EXPECT_TRUE(step.act) << c.tag;
        EXPECT_EQ(step.group, c.group) << c.tag;
        EXPECT_EQ(step.code, c.code) << c.tag;
        EXPECT_EQ(step.cellText, QString::fromUtf8(c.cell)) << c.tag;
    }
    for (int tag : {0, 8, 10, 16, 19, 21})   // no item carries these
        EXPECT_FALSE(CleaningActions::plan(tag, room, D + 2, QString(), Today).act) << tag;
}

TEST_P(Actions, AFailedWriteLeavesTheCellAsItWas)
{
    seed();
    addRow(db(), "101", D + 2, ActionCode::Towels);
    run();
    // From now on every write to table cleaning fails, as on a full disk.
    for (const char *event : {"INSERT", "UPDATE"}) {
        const QString name = QStringLiteral("refuse_") + QString::fromLatin1(event).toLower();
        if (engine() == DbEngine::SQLite)
            db().executeRaw(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON cleaning BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                .arg(name, QLatin1String(event)));
        else
            db().executeRaw(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON cleaning FOR EACH ROW "
                                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disk full'")
                                .arg(name, QLatin1String(event)));
    }
    struct Case {
        const char *item;
        const char *room;
        const char *before;
    };
    const Case cases[] = {
        {"mnCleaning", "102", ""},        // a new row
        {"popChanges", "101", "Π"},       // the day's row changes its code
        {"popNotesInsert", "102", ""},    // a note-only row
        {"popNotesInsert", "101", "Π"},   // the note goes on the day's row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const QString room = QLatin1String(c.room);
        prompter.errors.clear();
        // An answer is queued in every case. Only the note items take one; the rest stay in the
        // queue for later boxes.
        prompter.inputAnswers.push_back(QStringLiteral("note"));
        select(win, room, D + 2);
        ASSERT_EQ(textOf(win, room, D + 2), QString::fromUtf8(c.before));
        trigger(c.item);
        // Each failed write shows exactly one error, and that error carries the database's
        // message.
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_TRUE(prompter.errors.first().contains("disk full")) << prompter.errors.first().toStdString();
        EXPECT_EQ(textOf(win, room, D + 2), QString::fromUtf8(c.before));
    }
    // At the end the table still holds only the row that was seeded, with its code and without a
    // note.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(field("cleaning_action", "101", D + 2).toInt(), ActionCode::Towels);
    EXPECT_EQ(field("cleaning_note", "101", D + 2).toString(), QString());
}

// The Actions tests run once on SQLite and once on MySQL, and engineName names each run.
INSTANTIATE_ENGINES(Actions);
