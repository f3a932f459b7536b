#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardCells.h"
#include "BoardGrid.h"
#include "DailyReport.h"
#include "DateValue.h"
#include "Globals.h"
#include "Notes.h"
#include "NotesListModel.h"
#include "Varduna.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace BoardCells;

namespace {
const double D = DateValue::fromDate(QDate(2024, 3, 10));
}

// Room 101 stays from D to D+4, room 102 from D+1 to D+3.
class NotesTest : public ProgramTest {
protected:
    void seed(const QString &language = QStringLiteral("Greek"))
    {
        prepareDatabase(language);
        addRoom(db(), "101", D, D + 4);
        addRoom(db(), "102", D + 1, D + 3);
    }
    void run()
    {
        DateValue::setToday(D + 2);
        startProgram();
    }
    void trigger(const char *item) { win->actionNamed(item)->trigger(); }
    int rows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM cleaning")).toInt(); }
    QVariant field(const char *column, const QString &room, double day) { return fieldOf(db(), column, room, day); }
    void writeNote(const QString &room, double day, std::optional<QString> answer)
    {
        prompter.inputAnswers.push_back(answer);
        select(win, room, day);
        trigger("popNotesInsert");
    }
    QTabWidget *pages() { return win->findChild<QTabWidget *>("PageControl1"); }
    // Day D+2 of room 101 with one row of this note (none without a note),
    // the board rebuilt, and that day selected on the board or the notes page.
    void startFromDay(const char *note, bool notesPage)
    {
        if (note)
            startFromRows({{ActionCode::Cleaning, note}}, notesPage);
        else
            startFromRows({}, notesPage);
    }
    // Day D+2 of room 101 with these rows (code and note), in this order.
    void startFromRows(const std::vector<std::pair<int, const char *>> &dayRows, bool notesPage)
    {
        db().execute(QStringLiteral("DELETE FROM cleaning"));
        for (const auto &[code, note] : dayRows)
            addRow(db(), "101", D + 2, code, QString::fromUtf8(note));
        win->RefreshGrid();
        pages()->setCurrentIndex(0);
        if (notesPage) {
            pages()->setCurrentIndex(1);
            win->dbgNotes()->selectRow(0);
        } else {
            select(win, "101", D + 2);
        }
    }
    // The notes and the codes of day D+2 of room 101, in the order of its rows.
    QStringList dayNotes() { return dayColumn("cleaning_note"); }
    QStringList dayCodes() { return dayColumn("cleaning_action"); }
    QStringList dayColumn(const char *column)
    {
        QStringList values;
        QSqlQuery q = db().exec(QStringLiteral("SELECT %1 FROM cleaning WHERE room_number = '101' AND cleaning_date = :d "
                                               "ORDER BY action_id")
                                    .arg(QLatin1String(column)),
                                {{"d", D + 2}});
        while (q.next())
            values << q.value(0).toString();
        return values;
    }
    // The line of the notes page that lists this note.
    int listLine(const QString &note)
    {
        for (int line = 0; line < win->dbgNotes()->model()->rowCount(); ++line)
            if (listCell(line, 3) == note)
                return line;
        return -1;
    }
    QString listCell(int row, int column)
    {
        const QAbstractItemModel *m = win->dbgNotes()->model();
        return m->data(m->index(row, column)).toString();
    }
    QStringList menuBarNames()
    {
        QStringList names;
        for (QAction *a : win->menuBar()->actions())
            names << a->objectName();
        return names;
    }
};

TEST_P(NotesTest, ANoteOnAnEmptyDayIsANoteOnlyRowInTheGreekBoxWhateverTheLanguage)
{
    seed(QStringLiteral("English"));
    run();
    writeNote("101", D + 2, QStringLiteral("  Πετσέτες στο μπάνιο \t"));
    EXPECT_EQ(prompter.inputs, QStringList{QStringLiteral("Δωμ : 101  Ημερ : ") + DateValue::shortDateText(D + 2) + QStringLiteral("|Σημείωση|")});
    EXPECT_EQ(field("cleaning_action", "101", D + 2).toInt(), ActionCode::NoteOnly);
    EXPECT_EQ(field("cleaning_note", "101", D + 2).toString(), QStringLiteral("Πετσέτες στο μπάνιο"));
    EXPECT_EQ(textOf(win, "101", D + 2), QStringLiteral("*"));
}

TEST_P(NotesTest, ANoteOnAnActionDayKeepsTheActionAndTheBoxProposesTheNote)
{
    seed();
    addRow(db(), "101", D + 1, ActionCode::Cleaning, QStringLiteral("old"));
    run();
    writeNote("101", D + 1, QStringLiteral("new"));
    EXPECT_TRUE(prompter.inputs.value(0).endsWith(QStringLiteral("|Σημείωση|old")));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(field("cleaning_action", "101", D + 1).toInt(), ActionCode::Cleaning);
    EXPECT_EQ(field("cleaning_note", "101", D + 1).toString(), QStringLiteral("new"));
    EXPECT_EQ(textOf(win, "101", D + 1), QStringLiteral("*Κ"));
}

TEST_P(NotesTest, NotesGoOnArrivalAndDepartureDaysButNotOutsideTheStay)
{
    seed();
    run();
    writeNote("101", D, QStringLiteral("a"));
    writeNote("102", D + 3, QStringLiteral("b"));
    EXPECT_EQ(textOf(win, "101", D), QStringLiteral("*Αφιξη"));
    EXPECT_EQ(textOf(win, "102", D + 3), QStringLiteral("*Αναχωρ"));
    writeNote("102", D + 4, QStringLiteral("c"));
    writeNote("102", D, QStringLiteral("d"));
    EXPECT_EQ(prompter.inputs.size(), 2);
    EXPECT_EQ(rows(), 2);
}

TEST_P(NotesTest, BlankAnswersAndCancelStillWriteTheDay)
{
    seed();
    addRow(db(), "101", D + 1, ActionCode::Towels, QStringLiteral("kept"));
    run();
    writeNote("101", D + 2, QStringLiteral("   "));   // only spaces: an empty note
    writeNote("101", D + 3, std::nullopt);            // Cancel on a day without row
    writeNote("101", D + 1, std::nullopt);            // Cancel keeps the note
    EXPECT_EQ(field("cleaning_action", "101", D + 2).toInt(), ActionCode::NoteOnly);
    EXPECT_EQ(field("cleaning_note", "101", D + 2).toString(), QString());
    EXPECT_EQ(field("cleaning_action", "101", D + 3).toInt(), ActionCode::NoteOnly);
    EXPECT_EQ(field("cleaning_note", "101", D + 1).toString(), QStringLiteral("kept"));
    EXPECT_EQ(textOf(win, "101", D + 2), QString());
    EXPECT_EQ(textOf(win, "101", D + 3), QString());
    EXPECT_EQ(textOf(win, "101", D + 1), QStringLiteral("*Π"));
}

// A day that holds two rows (written so by hand, or by two desks before the
// day was locked): a note reaches both, and the cell carries one note mark, so
// that the daily report still finds the marker under it.
TEST_P(NotesTest, ANoteOnADayOfTwoRowsReachesBothAndTheCellIsMarkedOnce)
{
    seed();
    addRow(db(), "102", D + 1, ActionCode::NoteOnly);
    addRow(db(), "102", D + 1, ActionCode::NoteOnly, QStringLiteral("old"));
    run();
    const auto day = [&] {
        QStringList notes;
        QSqlQuery q = db().exec(QStringLiteral("SELECT cleaning_note FROM cleaning ORDER BY action_id"));
        while (q.next())
            notes << q.value(0).toString();
        return notes;
    };
    const auto arrivals = [&] {
        DailyReport::Data data;
        DailyReport::build(data, D + 1, int(D + 1 - win->rooms().firstDate()) + 1, win->boardModel(),
                           Globals::OrientVertical, win->rooms(), db());
        return data.FArrivalRooms;
    };

    writeNote("102", D + 1, QStringLiteral("new"));
    EXPECT_EQ(day(), (QStringList{"new", "new"}));
    EXPECT_EQ(textOf(win, "102", D + 1), QStringLiteral("*Αφιξη"));
    EXPECT_EQ(arrivals(), QStringList{"102"});

    select(win, "102", D + 1);
    trigger("popNoteDelete");
    EXPECT_EQ(day(), (QStringList{"", ""}));
    EXPECT_EQ(textOf(win, "102", D + 1), QStringLiteral("Αφιξη"));
    EXPECT_EQ(arrivals(), QStringList{"102"});
}

// Another desk deleted the day's row, or replaced it by another one, while
// the note box was open (on the board or on the notes page): the note goes
// on the day as it is then.
TEST_P(NotesTest, ANoteWhoseRowAnotherDeskDeletedOrReplacedMeanwhileIsKept)
{
    seed();
    run();
    struct Case {
        const char *item;
        bool notesPage;
        bool replaced;
        int code;
        const char *cell;
    };
    const Case cases[] = {
        {"popNotesInsert", false, false, ActionCode::NoteOnly, "*"},
        {"mnNotesInsert1", false, true, ActionCode::Towels, "*Π"},
        {"popNotesModify", true, false, ActionCode::NoteOnly, "*"},
        {"mnNotesPageModify1", true, true, ActionCode::Towels, "*Π"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        startFromDay("old", c.notesPage);
        prompter.whileInputOpen.push_back([&] {
            db().execute(QStringLiteral("DELETE FROM cleaning"));
            if (c.replaced)
                addRow(db(), "101", D + 2, ActionCode::Towels);
        });
        prompter.inputAnswers.push_back(QStringLiteral("new"));
        trigger(c.item);
        EXPECT_TRUE(prompter.inputs.last().endsWith(QStringLiteral("|old")));
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(field("cleaning_action", "101", D + 2).toInt(), c.code);
        EXPECT_EQ(field("cleaning_note", "101", D + 2).toString(), QStringLiteral("new"));
        if (c.notesPage)
            EXPECT_EQ(listCell(0, 3), QStringLiteral("new"));
        else
            EXPECT_EQ(textOf(win, "101", D + 2), QString::fromUtf8(c.cell));
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// Another desk wrote a note on the day while the note box was open: the box
// (on the board or on the notes page) does not write over it, whether its
// text was changed or left as it was (Cancel); a changed text is given back
// in a message.
TEST_P(NotesTest, ANoteAnotherDeskWroteWhileTheBoxWasOpenIsNotWrittenOver)
{
    seed();
    run();
    struct Case {
        const char *item;
        bool notesPage;
        const char *startNote;   // nullptr: the day has no row
        std::optional<QString> answer;
    };
    const Case cases[] = {
        {"popNotesInsert", false, "old", QStringLiteral("new")},
        {"mnNotesInsert1", false, "old", std::nullopt},
        {"popNotesInsert", false, nullptr, std::nullopt},
        {"popNotesInsert", false, nullptr, QStringLiteral("new")},
        {"popNotesModify", true, "old", QStringLiteral("new")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.startNote ? " old" : " no row") + (c.answer ? " new" : " cancel"));
        prompter.messages.clear();
        startFromDay(c.startNote, c.notesPage);
        prompter.whileInputOpen.push_back([&] {
            if (c.startNote)
                db().execute(QStringLiteral("UPDATE cleaning SET cleaning_note = 'other'"));
            else
                addRow(db(), "101", D + 2, ActionCode::NoteOnly, QStringLiteral("other"));
        });
        prompter.inputAnswers.push_back(c.answer);
        trigger(c.item);
        EXPECT_EQ(rows(), 1);
        EXPECT_EQ(field("cleaning_note", "101", D + 2).toString(), QStringLiteral("other"));
        const QStringList told{QStringLiteral("Άλλη θέση εργασίας έγραψε στο μεταξύ σημείωση στο δωμάτιο 101 για τις ")
                               + DateValue::shortDateText(D + 2) + QStringLiteral(". Η σημείωσή σας δεν αποθηκεύτηκε: new")};
        EXPECT_EQ(prompter.messages, c.answer ? told : QStringList());
        if (c.notesPage)
            EXPECT_EQ(listCell(0, 3), QStringLiteral("other"));
        else
            EXPECT_TRUE(textOf(win, "101", D + 2).startsWith(QLatin1Char('*')));
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(NotesTest, ClearingKeepsTheRowAndItsActionAndAnEmptyCellIsLeftAlone)
{
    seed();
    addRow(db(), "101", D + 1, ActionCode::Cleaning, QStringLiteral("x"));
    addRow(db(), "101", D + 2, ActionCode::NoteOnly, QStringLiteral("y"));
    run();
    select(win, "101", D + 3);
    trigger("mnNotesDelete");
    EXPECT_EQ(rows(), 2);
    for (double day : {D + 1, D + 2}) {
        select(win, "101", day);
        trigger("popNoteDelete1");
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(field("cleaning_action", "101", D + 1).toInt(), ActionCode::Cleaning);
    EXPECT_EQ(field("cleaning_note", "101", D + 1).toString(), QString());
    EXPECT_EQ(field("cleaning_action", "101", D + 2).toInt(), ActionCode::NoteOnly);
    EXPECT_EQ(textOf(win, "101", D + 1), QStringLiteral("Κ"));
    EXPECT_EQ(textOf(win, "101", D + 2), QString());
    EXPECT_TRUE(prompter.inputs.isEmpty());
}

// A cell without "*" has no note to clear, whatever another desk wrote on
// its day after the board was built.
TEST_P(NotesTest, ClearingLeavesANoteTheBoardDidNotMark)
{
    seed();
    addRow(db(), "101", D + 1, ActionCode::Cleaning);
    run();
    ASSERT_EQ(textOf(win, "101", D + 1), QStringLiteral("Κ"));
    db().execute("UPDATE cleaning SET cleaning_note = 'another desk' WHERE room_number = '101'");
    select(win, "101", D + 1);
    trigger("popNoteDelete");
    EXPECT_EQ(field("cleaning_note", "101", D + 1).toString(), QStringLiteral("another desk"));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

TEST_P(NotesTest, ViewingShowsTheWholeNoteOfAMarkedCellOnly)
{
    const QString longNote = QStringLiteral("Ο πελάτης ζήτησε επιπλέον μαξιλάρια και κουβέρτα για το παιδί");
    seed();
    addRow(db(), "101", D + 1, ActionCode::Cleaning);
    addRow(db(), "101", D + 2, ActionCode::Cleaning, longNote);
    run();
    select(win, "101", D + 1);
    trigger("mnNotesView");
    EXPECT_TRUE(prompter.messages.isEmpty());
    select(win, "101", D + 2);
    trigger("popNotesView1");
    EXPECT_EQ(prompter.messages, QStringList{longNote});
}

TEST_P(NotesTest, DoubleClickOnAMarkedCellShowsItsNote)
{
    seed();
    addRow(db(), "101", D + 2, ActionCode::NoteOnly, QStringLiteral("Σημείωμα"));
    run();
    select(win, "101", D + 2);
    BoardGrid *grid = win->sgrdCleaning();
    const QRect rect = grid->visualRect(grid->currentIndex());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Σημείωμα")});
}

TEST_P(NotesTest, TheNotesPageListsNotesByDayThenRoomWithDateAndAction)
{
    seed(QStringLiteral("English"));
    addRoom(db(), "9", D, D + 4);
    addRoom(db(), "10", D, D + 4);
    addRow(db(), "101", D + 2, ActionCode::RefusedCleaning, QStringLiteral("refused"));
    addRow(db(), "10", D + 1, ActionCode::NoteOnly, QStringLiteral("only a note"));
    addRow(db(), "9", D + 1, ActionCode::Towels, QStringLiteral("towels"));
    addRow(db(), "101", D + 1, ActionCode::NoteOnly);   // a note-only row without note: not listed
    addRow(db(), "102", D + 2, ActionCode::Cleaning);   // no note
    run();
    pages()->setCurrentIndex(1);
    const QAbstractItemModel *m = win->dbgNotes()->model();
    ASSERT_EQ(m->rowCount(), 3);
    const QStringList titles = {m->headerData(0, Qt::Horizontal).toString(), m->headerData(1, Qt::Horizontal).toString(),
                                m->headerData(2, Qt::Horizontal).toString(), m->headerData(3, Qt::Horizontal).toString()};
    EXPECT_EQ(titles, (QStringList{"Room", "Date", "Action", "Note"}));
    const QStringList expected[] = {
        {"9", DateValue::shortDateText(D + 1), "T", "towels"},
        {"10", DateValue::shortDateText(D + 1), "", "only a note"},
        {"101", DateValue::shortDateText(D + 2), "#C", "refused"},
    };
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ((QStringList{listCell(r, 0), listCell(r, 1), listCell(r, 2), listCell(r, 3)}), expected[r]) << r;
    EXPECT_EQ(win->dbgNotes()->columnWidth(0), 80);
    EXPECT_EQ(win->dbgNotes()->columnWidth(3), 400);
}

TEST_P(NotesTest, ChangingPagesSwitchesMenusCaptionsAndTitlesByLanguage)
{
    seed(QStringLiteral("English"));
    run();
    EXPECT_EQ(win->windowTitle(), engine() == DbEngine::SQLite ? QStringLiteral("Varduna - Local") : QStringLiteral("Varduna - Network"));
    pages()->setCurrentIndex(1);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Varduna"));
    EXPECT_EQ(menuBarNames(), (QStringList{"mnNotesPageModify1", "mnNotesPageDelete1"}));
    EXPECT_EQ(pages()->tabText(1), QStringLiteral("Notes"));
    EXPECT_EQ(pages()->tabText(0), QStringLiteral("Tersolins"));
    EXPECT_EQ(win->dbgNotes()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Note"));
    pages()->setCurrentIndex(0);
    EXPECT_TRUE(menuBarNames().contains(QStringLiteral("mnCheckTersolins1")));
    EXPECT_FALSE(menuBarNames().contains(QStringLiteral("mnNotesPageModify1")));

    Globals::Language = QStringLiteral("Greek");
    pages()->setCurrentIndex(1);
    EXPECT_EQ(menuBarNames(), (QStringList{"mnNotesPageModify", "mnNotesPageDelete"}));
    EXPECT_EQ(pages()->tabText(1), QStringLiteral("Σημειώσεις"));
    EXPECT_EQ(win->dbgNotes()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ημερομηνία"));
}

TEST_P(NotesTest, ModifyOnTheNotesPageWritesOnlyAChangedTextAsTyped)
{
    seed(QStringLiteral("English"));
    addRow(db(), "101", D + 1, ActionCode::Cleaning, QStringLiteral("first"));
    addRow(db(), "102", D + 2, ActionCode::NoteOnly, QStringLiteral("second"));
    run();
    pages()->setCurrentIndex(1);
    win->dbgNotes()->selectRow(1);
    prompter.inputAnswers.push_back(std::nullopt);
    trigger("popNotesModify1");
    EXPECT_EQ(prompter.inputs.value(0), QStringLiteral("Room : 102  Date : ") + DateValue::shortDateText(D + 2) + QStringLiteral("|Note|second"));
    EXPECT_EQ(field("cleaning_note", "102", D + 2).toString(), QStringLiteral("second"));

    prompter.inputAnswers.push_back(QStringLiteral(" changed "));
    trigger("mnNotesPageModify1");
    EXPECT_EQ(field("cleaning_note", "102", D + 2).toString(), QStringLiteral(" changed "));
    EXPECT_EQ(listCell(1, 3), QStringLiteral(" changed "));

    // An empty text takes the entry off the list; the row and its action stay,
    // and the board keeps its mark until it is built again.
    win->dbgNotes()->selectRow(0);
    prompter.inputAnswers.push_back(QString());
    trigger("mnNotesPageModify1");
    EXPECT_EQ(win->dbgNotes()->model()->rowCount(), 1);
    EXPECT_EQ(field("cleaning_action", "101", D + 1).toInt(), ActionCode::Cleaning);
    EXPECT_EQ(textOf(win, "101", D + 1), QStringLiteral("*C"));
    win->RefreshGrid();
    EXPECT_EQ(textOf(win, "101", D + 1), QStringLiteral("C"));
}

TEST_P(NotesTest, DeleteOnTheNotesPageClearsTheNoteAndKeepsTheAction)
{
    seed();
    addRow(db(), "101", D + 1, ActionCode::Sheets, QStringLiteral("with action"));
    addRow(db(), "101", D + 2, ActionCode::NoteOnly, QStringLiteral("note only"));
    run();
    pages()->setCurrentIndex(1);
    win->dbgNotes()->selectRow(0);
    trigger("mnNotesPageDelete");
    trigger("popNotesDelete1");
    EXPECT_EQ(win->dbgNotes()->model()->rowCount(), 0);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(field("cleaning_action", "101", D + 1).toInt(), ActionCode::Sheets);
    EXPECT_EQ(field("cleaning_note", "101", D + 1).toString(), QString());
    EXPECT_EQ(field("cleaning_action", "101", D + 2).toInt(), ActionCode::NoteOnly);
    EXPECT_EQ(field("cleaning_note", "101", D + 2).toString(), QString());
    EXPECT_TRUE(prompter.questions.isEmpty());

    // With an empty list both do nothing.
    trigger("mnNotesPageModify");
    trigger("popNotesDelete");
    EXPECT_TRUE(prompter.inputs.isEmpty());
    EXPECT_EQ(rows(), 2);
}

// A day of several rows (written so by an earlier version, or by hand): the
// box and "Show note" give every note that the cell's "*" stands for, each
// once; an answer left as the box showed it keeps every row's note, and a
// changed answer replaces the notes as a whole. The rows' actions stay.
TEST_P(NotesTest, ADayOfSeveralRowsShowsEveryNoteAndKeepsThemUnlessChanged)
{
    seed();
    run();
    const int T = ActionCode::Towels, N = ActionCode::NoteOnly, C = ActionCode::Cleaning;
    struct Case {
        std::vector<std::pair<int, const char *>> rows;
        const char *cell;
        const char *shown;
        std::optional<QString> answer;
        QStringList after;
    };
    const Case cases[] = {
        {{{T, ""}, {N, "kept"}}, "*Π", "kept", std::nullopt, {"", "kept"}},
        {{{T, ""}, {N, "kept"}}, "*Π", "kept", QStringLiteral("kept"), {"", "kept"}},
        {{{T, ""}, {N, "kept"}}, "Π", "kept", QString(), {"", ""}},
        {{{C, "a"}, {T, "b"}}, "*Π", "a / b", std::nullopt, {"a", "b"}},
        {{{C, "a"}, {T, "b"}}, "*Π", "a / b", QStringLiteral(" c "), {"c", "c"}},
        {{{C, "x"}, {N, "x"}}, "*Κ", "x", QStringLiteral("x"), {"x", "x"}},
        {{{C, "x"}, {T, ""}, {N, "y"}}, "*Π", "x / y", std::nullopt, {"x", "", "y"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.size());
        SCOPED_TRACE(c.shown);
        startFromRows(c.rows, false);
        const QStringList codes = dayCodes();
        prompter.messages.clear();
        trigger("popNotesView");
        EXPECT_EQ(prompter.messages, QStringList{QString::fromUtf8(c.shown)});
        prompter.inputAnswers.push_back(c.answer);
        trigger("popNotesInsert");
        EXPECT_TRUE(prompter.inputs.last().endsWith(QStringLiteral("|Σημείωση|") + QString::fromUtf8(c.shown)));
        EXPECT_EQ(dayNotes(), c.after);
        EXPECT_EQ(dayCodes(), codes);
        EXPECT_EQ(textOf(win, "101", D + 2), QString::fromUtf8(c.cell));
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// Another desk cleared the note, cancelled the day or wrote an action on an
// empty day while the note box was open: an answer left as the box showed it
// (or Cancel) writes nothing, neither the old text back nor a note-only row.
TEST_P(NotesTest, AnUnchangedAnswerKeepsWhatAnotherDeskDidMeanwhile)
{
    seed();
    run();
    enum Other {
        Clear,
        CancelDay,
        Action
    };
    struct Case {
        const char *item;
        bool notesPage;
        const char *startNote;   // nullptr: the day has no row
        Other other;
        std::optional<QString> answer;
        QStringList codes;
        QStringList notes;
        const char *cell;
    };
    const QString towels = QString::number(ActionCode::Towels), cleaning = QString::number(ActionCode::Cleaning);
    const Case cases[] = {
        {"popNotesInsert", false, "old", Clear, std::nullopt, {cleaning}, {""}, "Κ"},
        {"mnNotesInsert", false, "old", Clear, QStringLiteral("old"), {cleaning}, {""}, "Κ"},
        {"popNotesInsert1", false, "old", CancelDay, std::nullopt, {}, {}, ""},
        {"mnNotesInsert1", false, "old", CancelDay, QStringLiteral("old"), {}, {}, ""},
        {"popNotesInsert", false, nullptr, Action, std::nullopt, {towels}, {""}, "Π"},
        {"popNotesInsert", false, nullptr, Action, QStringLiteral("  "), {towels}, {""}, "Π"},
        {"popNotesModify", true, "old", Clear, std::nullopt, {cleaning}, {""}, nullptr},
        {"mnNotesPageModify", true, "old", CancelDay, QStringLiteral("old"), {}, {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " other desk " + std::to_string(c.other) + (c.answer ? " OK" : " Cancel"));
        startFromDay(c.startNote, c.notesPage);
        prompter.whileInputOpen.push_back([&] {
            if (c.other == Clear)
                db().execute(QStringLiteral("UPDATE cleaning SET cleaning_note = ''"));
            else if (c.other == CancelDay)
                db().execute(QStringLiteral("DELETE FROM cleaning"));
            else
                addRow(db(), "101", D + 2, ActionCode::Towels);
        });
        prompter.inputAnswers.push_back(c.answer);
        trigger(c.item);
        EXPECT_EQ(dayCodes(), c.codes);
        EXPECT_EQ(dayNotes(), c.notes);
        if (c.cell) {
            EXPECT_EQ(textOf(win, "101", D + 2), QString::fromUtf8(c.cell));
        }
    }
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// On the notes page the box shows one entry: a changed answer replaces that
// note, and another note of the same day, listed on its own line, stays.
TEST_P(NotesTest, ModifyOnTheNotesPageReplacesOnlyTheEntrysNote)
{
    seed();
    run();
    startFromRows({{ActionCode::Cleaning, "a"}, {ActionCode::Towels, "b"}, {ActionCode::Sheets, ""}}, true);
    win->dbgNotes()->selectRow(listLine(QStringLiteral("a")));
    prompter.inputAnswers.push_back(QStringLiteral("c"));
    trigger("popNotesModify");
    EXPECT_EQ(prompter.inputs.last(), QStringLiteral("Δωμ : 101  Ημερ : ") + DateValue::shortDateText(D + 2) + QStringLiteral("|Σημείωση|a"));
    EXPECT_EQ(dayNotes(), (QStringList{"c", "b", "c"}));
    EXPECT_GE(listLine(QStringLiteral("b")), 0);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

// The notes page's Delete compares the day's notes as Modify does: a note
// another desk changed after the list was read is not removed unseen (Modify's
// message says so), a row another desk wrote anew with the same note loses it.
TEST_P(NotesTest, DeleteOnTheNotesPageComparesAsModifyDoes)
{
    seed();
    run();
    const QString refused = QStringLiteral("Άλλη θέση εργασίας έγραψε στο μεταξύ σημείωση στο δωμάτιο 101 για τις ")
        + DateValue::shortDateText(D + 2) + QStringLiteral(". Η σημείωση δεν διαγράφηκε.");
    struct Case {
        const char *item;
        const char *otherDesk;   // SQL run after the list was read
        const char *note;        // the day's note afterwards; nullptr: the day has no row
        bool told;
    };
    const Case cases[] = {
        {"mnNotesPageDelete", "UPDATE cleaning SET cleaning_note = 'other'", "other", true},
        {"popNotesDelete1", "UPDATE cleaning SET cleaning_note = 'other'", "other", true},
        {"popNotesModify", "UPDATE cleaning SET cleaning_note = 'other'", "other", true},   // an empty answer
        {"mnNotesPageDelete", "UPDATE cleaning SET cleaning_note = ''", "", false},
        {"popNotesDelete", "UPDATE cleaning SET action_id = action_id + 100", "", false},
        {"mnNotesPageDelete1", "DELETE FROM cleaning", nullptr, false},
        {"mnNotesPageModify", "DELETE FROM cleaning", nullptr, false},   // no note-only row without a note
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " after " + c.otherDesk);
        prompter.messages.clear();
        startFromDay("old", true);
        db().execute(QString::fromUtf8(c.otherDesk));
        prompter.inputAnswers.push_back(QString());
        trigger(c.item);
        EXPECT_EQ(dayNotes(), c.note ? QStringList{QString::fromUtf8(c.note)} : QStringList());
        EXPECT_EQ(dayCodes(), c.note ? QStringList{QString::number(ActionCode::Cleaning)} : QStringList());
        EXPECT_EQ(prompter.messages, c.told ? QStringList{refused} : QStringList());
        EXPECT_EQ(listLine(QStringLiteral("other")), c.told ? 0 : -1);
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// Modify on the notes page after the entry's day went with its stay: the note
// typed goes on no free room, later stay or vanished room, and is given back.
// A day cancelled on a stay the room still holds takes the note as before.
TEST_P(NotesTest, ModifyOnTheNotesPageAfterTheStayWentWritesNothing)
{
    seed();
    run();
    const QString refused = QStringLiteral("Άλλη θέση εργασίας άλλαξε ή τερμάτισε στο μεταξύ την κράτηση του δωματίου "
                                           "101. Δεν έγινε καμία αλλαγή. Η σημείωσή σας δεν αποθηκεύτηκε: new");
    struct Case {
        const char *name;
        QStringList otherDesk;   // SQL run after the list was read
        QStringList rows;        // room:note of every row afterwards
        bool told;
    };
    const Case cases[] = {
        {"101 cancelled", {"UPDATE rooms SET arrival = 0, departure = 0 WHERE room_number = '101'", "DELETE FROM cleaning"}, {}, true},
        {"101 renumbered 105", {"UPDATE rooms SET room_number = '105' WHERE room_number = '101'", "UPDATE cleaning SET room_number = '105'"}, {"105:old"}, true},
        {"101 deleted", {"DELETE FROM rooms WHERE room_number = '101'", "DELETE FROM cleaning"}, {}, true},
        {"101 shortened before the day", {"UPDATE rooms SET departure = :d1 WHERE room_number = '101'", "DELETE FROM cleaning"}, {}, true},
        {"the day cancelled", {"DELETE FROM cleaning"}, {"101:new"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("UPDATE rooms SET room_number = '101', arrival = :a, departure = :d WHERE room_number IN ('101', '105')"),
                     {{"a", D}, {"d", D + 4}});
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM rooms WHERE room_number = '101'")).toInt() == 0)
            addRoom(db(), "101", D, D + 4);
        prompter.messages.clear();
        startFromDay("old", true);
        for (const QString &sql : c.otherDesk)
            db().execute(sql, sql.contains(QLatin1String(":d1")) ? QVector<SqlParam>{{"d1", D + 1}} : QVector<SqlParam>());
        prompter.inputAnswers.push_back(QStringLiteral("new"));
        trigger("mnNotesPageModify");
        QStringList rows;
        QSqlQuery q = db().exec(QStringLiteral("SELECT room_number, cleaning_note FROM cleaning ORDER BY action_id"));
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(prompter.messages, c.told ? QStringList{refused} : QStringList());
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// A note written on a day of several rows is one change: when the write of
// its second row fails, the first row keeps its note too.
TEST_P(NotesTest, ANoteThatFailsOnTheDaysSecondRowLeavesTheFirstAsItWas)
{
    seed();
    run();
    startFromRows({{ActionCode::Cleaning, "a"}, {ActionCode::Towels, "b"}}, false);
    const int second = scalar(QStringLiteral("SELECT MAX(action_id) FROM cleaning")).toInt();
    if (engine() == DbEngine::SQLite)
        db().executeRaw(QStringLiteral("CREATE TRIGGER refuse_second BEFORE UPDATE ON cleaning WHEN OLD.action_id = %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'planned failure'); END")
                            .arg(second));
    else
        db().executeRaw(QStringLiteral("CREATE TRIGGER refuse_second BEFORE UPDATE ON cleaning FOR EACH ROW BEGIN "
                                       "IF OLD.action_id = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'planned failure'; "
                                       "END IF; END")
                            .arg(second));
    prompter.inputAnswers.push_back(QStringLiteral("c"));
    trigger("popNotesInsert");
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains("planned failure")) << prompter.errors.first().toStdString();
    EXPECT_EQ(dayNotes(), (QStringList{"a", "b"}));
    EXPECT_EQ(textOf(win, "101", D + 2), QStringLiteral("*Π"));
}

// A note is a text with a character that is not a blank, on both engines
// alike (MySQL's comparison calls a note of blanks empty, SQLite's does not):
// the notes page, the "*", the box and the write's check take the same notes,
// and a note of blanks on the day no longer stops Modify or Delete.
TEST_P(NotesTest, ANoteOfBlanksIsNoNoteOnEitherEngine)
{
    seed();
    run();
    struct Case {
        const char *name;
        const char *item;   // on the notes page
        std::optional<QString> answer;
        QStringList after;   // the day's notes afterwards
    };
    const Case cases[] = {
        {"modify", "popNotesModify", QStringLiteral("B"), {"B", "B"}},
        {"delete", "popNotesDelete", std::nullopt, {"", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startFromRows({{ActionCode::Towels, "A"}, {ActionCode::NoteOnly, "   "}}, false);
        EXPECT_EQ(textOf(win, "101", D + 2), QStringLiteral("*Π"));
        pages()->setCurrentIndex(1);
        ASSERT_EQ(win->dbgNotes()->model()->rowCount(), 1);
        EXPECT_EQ(listCell(0, 3), QStringLiteral("A"));
        win->dbgNotes()->selectRow(0);
        prompter.messages.clear();
        prompter.inputAnswers = {c.answer};
        trigger(c.item);
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        EXPECT_EQ(dayNotes(), c.after);
    }
    // Alone, a note of blanks marks no cell, is not listed and is not shown in the box.
    startFromRows({{ActionCode::Cleaning, ""}, {ActionCode::NoteOnly, " \t "}}, false);
    EXPECT_EQ(textOf(win, "101", D + 2), QStringLiteral("Κ"));
    EXPECT_EQ(win->dbgNotes()->model()->rowCount(), 0);
    prompter.inputs.clear();
    prompter.inputAnswers.clear();
    writeNote("101", D + 2, QStringLiteral("new"));
    EXPECT_EQ(prompter.inputs.value(0).section('|', 2), QString());
    EXPECT_EQ(dayNotes(), (QStringList{"new", "new"}));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

// A note longer than the box's line holds (SQLite keeps any length; MySQL's
// column holds 1000 characters): the box says what it shows, and an answer
// equal to what it could show keeps the note whole, on the board and on the
// notes page; a changed answer replaces it.
TEST_P(NotesTest, ANoteLongerThanTheBoxIsKeptWholeByAnUnchangedAnswer)
{
    if (engine() == DbEngine::MySQL)
        GTEST_SKIP() << "MySQL's note column holds 1000 characters";
    EXPECT_EQ(QLineEdit().maxLength(), Notes::BoxLength);
    seed();
    run();
    QString note;
    for (int i = 0; note.size() < 40000; ++i)
        note += QString::number(i) + QLatin1Char(' ');
    const QString shown = note.left(Notes::BoxLength);
    const QString said = QStringLiteral("Η σημείωση έχει %1 χαρακτήρες και το πλαίσιο δείχνει μόνο τους πρώτους 32767: "
                                        "με OK χωρίς αλλαγή μένει ολόκληρη, με αλλαγή την αντικαθιστά το κείμενο του πλαισίου.\nΣημείωση")
                             .arg(note.size());
    for (bool notesPage : {false, true}) {
        SCOPED_TRACE(notesPage ? "notes page" : "board");
        db().execute(QStringLiteral("DELETE FROM cleaning"));
        addRow(db(), "101", D + 2, ActionCode::Cleaning, note);
        win->RefreshGrid();
        if (notesPage)
            pages()->setCurrentIndex(1);
        const auto answer = [&](const QString &typed) {
            if (notesPage)
                win->dbgNotes()->selectRow(0);
            else
                select(win, "101", D + 2);
            prompter.inputAnswers = {typed};
            trigger(notesPage ? "popNotesModify" : "popNotesInsert");
        };
        // Compared by size and equality: a failure prints no 40,000 characters.
        const auto stored = [&](const QString &expected) {
            const QStringList notes = dayNotes();
            EXPECT_EQ(notes.size(), 1);
            EXPECT_EQ(notes.value(0).size(), expected.size());
            EXPECT_TRUE(notes.value(0) == expected);
        };
        prompter.inputs.clear();
        answer(shown);
        EXPECT_EQ(prompter.inputs.value(0).section('|', 1, 1), said);
        stored(note);
        answer(shown + QStringLiteral("!"));
        stored(shown + QStringLiteral("!"));
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        pages()->setCurrentIndex(0);
    }
    EXPECT_EQ(Notes::boxPrompt(note, false),
              QStringLiteral("The note has %1 characters and the box shows only the first 32767: OK without a change "
                             "keeps it whole, a change replaces it with the box's text.\nNote")
                  .arg(note.size()));
    EXPECT_EQ(Notes::boxPrompt(shown, false), QStringLiteral("Note"));
}

INSTANTIATE_ENGINES(NotesTest);
