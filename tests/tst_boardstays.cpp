// The board's commands on a stay that another desk, on a connection of its
// own, changed after this desk's board was built (or while its note box is
// open): each command writes only while every room it writes still holds the
// stay the board showed. Otherwise nothing is written, the message names the
// room, and the rooms and the board are read again.
#include "ActionCode.h"
#include "BookingsFixture.h"
#include "Bookings.h"
#include "CleaningActions.h"
#include "RoomChange.h"
#include "RoomsStore.h"
#include "StayChanged.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {

QString changedMessage(const char *room)
{
    return QStringLiteral("Άλλη θέση εργασίας άλλαξε ή τερμάτισε στο μεταξύ την κράτηση του δωματίου %1. "
                          "Δεν έγινε καμία αλλαγή.")
        .arg(QLatin1String(room));
}

}

class BoardStays : public BookingsTest {
protected:
    // Rooms 12 and 14 arrived together two days ago and leave in four days;
    // 12 has cleaning today and towels with a note in two days. 25 and 30 are free.
    void seed()
    {
        for (const char *table : {"rooms", "cleaning", "archive", "departures"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        bookRoom("12", today - 2, today + 4);
        bookRoom("14", today - 2, today + 4);
        addRoom("25");
        addRoom("30");
        addCleaning("12", today, ActionCode::Cleaning);
        addCleaning("12", today + 2, ActionCode::Towels, QStringLiteral("kept"));
    }
    // Starts on the seeded rooms, or builds the board of this desk anew.
    void showBoard()
    {
        if (!win) {
            startProgram();
            return;
        }
        win->LoadRooms();
        win->RefreshGrid();
    }

    // What the other desk does, through the program's own work on its connection.
    TRoomData stayOf(const QString &room) { return Bookings::read(db(), room); }
    void renumber(const QString &from, const QString &to)
    {
        for (const RoomsStore::Room &room : RoomsStore::list(db())) {
            if (room.room.RoomNumber == from) {
                ASSERT_EQ(RoomsStore::renumberRoom(db(), room, to), RoomsStore::Change::Done);
            }
        }
    }
    void cancel(const QString &room) { ASSERT_TRUE(Bookings::cancel(db(), stayOf(room))); }
    void shortenTo(const QString &room, double departure)
    {
        TRoomData booking = stayOf(room);
        booking.Departure = departure;
        ASSERT_TRUE(Bookings::change(db(), stayOf(room), booking));
    }
    void move(const QString &from, const QString &to)
    {
        ASSERT_EQ(RoomChange::move(db(), from, to, stayOf(from), today), RoomChange::Outcome::Moved);
    }
    void remove(const QString &number)
    {
        for (const RoomsStore::Room &room : RoomsStore::list(db()))
            if (room.room.RoomNumber == number) {
                ASSERT_EQ(RoomsStore::deleteRoom(db(), room), RoomsStore::Change::Done);
            }
    }

    // Every cell of the board, headers included, as text.
    QStringList boardCells() const
    {
        QStringList cells;
        const BoardGrid *grid = win->sgrdCleaning();
        for (int row = 0; row < grid->RowCount(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col)
                cells << grid->Cells(col, row);
        return cells;
    }
    // The board as shown, and as a board built from the database now shows it.
    void expectBoardShowsTheDatabase()
    {
        const QStringList shown = boardCells();
        win->LoadRooms();
        win->RefreshGrid();
        EXPECT_EQ(shown, boardCells());
    }
};

TEST_P(BoardStays, aCommandOnAStayAnotherDeskChangedWritesNothingAndReadsTheBoardAgain)
{
    struct Command {
        const char *item;
        int day;   // the selected cell's day, counted from today
    };
    // Each board command that writes a room's days, on room 12.
    const Command commands[] = {
        {"popClean", 1},         // a cell action: cleaning on an empty day
        {"mnDeny", 0},           // the refusal of today's cleaning
        {"popCancel", 2},        // the day cancelled, note and all
        {"popGroupTowels", 1},   // towels for 12 and 14
        {"mnGroupCancel1", 2},   // the group's day cancelled
        {"mnCancelAll", 1},      // every row of the room
        {"mnCancelFromTomorrow1", 1},
        {"popNotesInsert", 1},   // a note typed in the box
        {"popNoteDelete", 2},    // the note cleared
    };
    struct Change {
        const char *name;
        std::function<void()> other;
        QStringList board;   // the rooms on the board after it, in its order
    };
    const Change changes[] = {
        {"12 renumbered 15", [this] { renumber("12", "15"); }, {"14", "15"}},
        {"12 cancelled", [this] { cancel("12"); }, {"14"}},
        {"12 shortened to leave yesterday", [this] { shortenTo("12", today - 1); }, {"12", "14"}},
        {"12 moved to 30", [this] { move("12", "30"); }, {"14", "30"}},
        {"12 deleted", [this] { remove("12"); }, {"14"}},
    };
    seed();
    showBoard();
    for (const Change &change : changes) {
        for (const Command &command : commands) {
            SCOPED_TRACE(std::string(change.name) + ", " + command.item);
            seed();
            showBoard();
            prompter.messages.clear();
            prompter.inputs.clear();
            prompter.inputAnswers = {QStringLiteral("new note")};
            selectCell("12", today + command.day);

            change.other();
            const QStringList after = dumpAll();
            win->actionNamed(command.item)->trigger();

            EXPECT_EQ(dumpAll(), after);
            // A note typed in the box is given back.
            const bool typed = QLatin1String(command.item) == QLatin1String("popNotesInsert");
            EXPECT_EQ(prompter.messages,
                      QStringList{changedMessage("12") + (typed ? " Η σημείωσή σας δεν αποθηκεύτηκε: new note" : "")});
            EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
            EXPECT_EQ(boardRooms(), change.board);
            expectBoardShowsTheDatabase();
        }
    }
}

// The check runs in the write's transaction: a change made while the note box
// is open counts as well; the same command writes once the board is read again.
TEST_P(BoardStays, aNoteBoxOnAStayChangedWhileItIsOpenWritesNothing)
{
    seed();
    startProgram();
    selectCell("12", today + 1);
    prompter.inputAnswers = {QStringLiteral("new note")};
    QStringList after;
    prompter.whileInputOpen.push_back([&] {
        renumber("12", "15");
        after = dumpAll();
    });
    win->actionNamed("popNotesInsert")->trigger();
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(dumpAll(), after);
    // The note typed is given back.
    EXPECT_EQ(prompter.messages, QStringList{changedMessage("12") + " Η σημείωσή σας δεν αποθηκεύτηκε: new note"});
    EXPECT_EQ(boardRooms(), (QStringList{"14", "15"}));

    prompter.messages.clear();
    prompter.inputAnswers = {QStringLiteral("new note")};
    selectCell("15", today + 1);
    win->actionNamed("popNotesInsert")->trigger();
    EXPECT_EQ(cleaningOf("15"), (QStringList{cleaningRow(0, ActionCode::Cleaning), cleaningRow(1, ActionCode::NoteOnly, "new note"), cleaningRow(2, ActionCode::Towels, "kept")}));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(BoardCells::textOf(win, "15", today + 1), "*");
}

// The key on the cell, as the staff press it: once the board was read again
// after the refusal, the same key acts on the room's new number.
TEST_P(BoardStays, theKeyOnARenumberedRoomActsOnlyOnceTheBoardShowsItsNumber)
{
    seed();
    startProgram();
    selectCell("12", today + 1);
    renumber("12", "15");
    win->sgrdCleaning()->setFocus();
    QTest::keyClick(win->sgrdCleaning(), Qt::Key_K);
    EXPECT_EQ(prompter.messages, QStringList{changedMessage("12")});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning WHERE room_number = '12'").toInt(), 0);
    EXPECT_EQ(BoardCells::textOf(win, "15", today + 1), QString());

    prompter.messages.clear();
    selectCell("15", today + 1);
    QTest::keyClick(win->sgrdCleaning(), Qt::Key_K);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(cleaningOf("15").value(1), cleaningRow(1, ActionCode::Cleaning));
    EXPECT_EQ(BoardCells::textOf(win, "15", today + 1), Globals::CleaningLabel);
}

// The group is the rooms the board showed with the arrival: one of them
// changed, also one that is not the selected room, and none is written.
TEST_P(BoardStays, aGroupActionWritesNoRoomWhenOneOfItsRoomsChanged)
{
    struct Case {
        const char *name;
        std::function<void()> other;
        const char *room;   // the room the message names
    };
    const Case cases[] = {
        {"14 moved to 30", [this] { move("14", "30"); }, "14"},
        {"14 now leaves tomorrow", [this] { shortenTo("14", today + 1); }, "14"},
        {"12 moved to 30", [this] { move("12", "30"); }, "12"},
    };
    seed();
    startProgram();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        showBoard();
        prompter.messages.clear();
        selectCell("12", today + 2);
        c.other();
        const QStringList after = dumpAll();
        win->actionNamed("popGroupChanges")->trigger();
        EXPECT_EQ(dumpAll(), after);
        EXPECT_EQ(prompter.messages, QStringList{changedMessage(c.room)});
        expectBoardShowsTheDatabase();
    }
}

// A change of the stay's persons leaves arrival and departure: the stay is
// the one shown, and the command acts.
TEST_P(BoardStays, aStayWithOtherPersonsIsStillTheStayShown)
{
    seed();
    startProgram();
    selectCell("12", today + 1);
    TRoomData booking = stayOf("12");
    booking.BookPax = 3;
    booking.BookBaby = 1;
    ASSERT_TRUE(Bookings::change(db(), stayOf("12"), booking));
    win->actionNamed("popGroupSheets")->trigger();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(cleaningOf("12").value(1), cleaningRow(1, ActionCode::Sheets));
    EXPECT_EQ(cleaningOf("14"), QStringList{cleaningRow(1, ActionCode::Sheets)});
}

// The refusal refuses the action the cell showed: when another desk changed
// or cancelled the day since the board was built, nothing is written, the
// message names the day and the board shows what is stored.
TEST_P(BoardStays, aRefusalOfADayAnotherDeskChangedWritesNothing)
{
    const QString dayChanged = QStringLiteral("Άλλη θέση εργασίας άλλαξε στο μεταξύ την ημέρα %1 του δωματίου 12. "
                                              "Δεν έγινε καμία αλλαγή.")
                                   .arg(DateValue::shortDateText(today));
    const struct {
        const char *name;
        const char *otherDesk;
        QStringList after;   // room 12's rows afterwards
        const char *cell;    // today's cell afterwards
    } cases[] = {
        {"towels instead", "UPDATE cleaning SET cleaning_action = 1 WHERE room_number = '12' AND cleaning_date = :d", {cleaningRow(0, ActionCode::Towels), cleaningRow(2, ActionCode::Towels, "kept")}, "Π"},
        {"the day cancelled", "DELETE FROM cleaning WHERE room_number = '12' AND cleaning_date = :d", {cleaningRow(2, ActionCode::Towels, "kept")}, ""},
    };
    seed();
    showBoard();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        showBoard();
        prompter.messages.clear();
        selectCell("12", today);
        ASSERT_EQ(BoardCells::textOf(win, "12", today), QStringLiteral("Κ"));
        db().execute(QString::fromUtf8(c.otherDesk), {{"d", today}});
        win->actionNamed("mnDeny")->trigger();
        EXPECT_EQ(cleaningOf("12"), c.after);
        EXPECT_EQ(prompter.messages, QStringList{dayChanged});
        EXPECT_EQ(BoardCells::textOf(win, "12", today), QString::fromUtf8(c.cell));
    }
    // Untouched, the day takes the refusal.
    seed();
    showBoard();
    prompter.messages.clear();
    selectCell("12", today);
    win->actionNamed("mnDeny")->trigger();
    EXPECT_EQ(cleaningOf("12").value(0), cleaningRow(0, ActionCode::RefusedCleaning));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

// A group action stopped by a failure at its second room leaves the first as
// it was too; the check of the stays comes first and costs no row.
TEST_P(BoardStays, aGroupActionFailingAtItsSecondRoomWritesNothing)
{
    seed();
    startProgram();
    failOn("INSERT", "cleaning", QStringLiteral("NEW.room_number = '14'"));
    const QStringList before = dumpAll();
    selectCell("12", today + 1);
    win->actionNamed("popGroupClean")->trigger();
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains("planned failure")) << prompter.errors.first().toStdString();
    EXPECT_EQ(dumpAll(), before);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// The check alone: one reading of the rooms named, matched by the exact number.
TEST_P(BoardStays, theCheckNamesTheFirstRoomThatNoLongerHoldsItsShownStay)
{
    seed();
    const TRoomData twelve = stayOf("12");
    const TRoomData fourteen = stayOf("14");
    TRoomData otherDeparture = fourteen;
    otherDeparture.Departure += 1;
    TRoomData otherCase = twelve;
    otherCase.RoomNumber = QStringLiteral("12 ");   // a trailing blank: another number
    struct Case {
        const char *name;
        QVector<TRoomData> shown;
        const char *changed;   // nullptr: all held
    };
    const Case cases[] = {
        {"both held", {twelve, fourteen}, nullptr},
        {"another departure", {twelve, otherDeparture}, "14"},
        {"a number with a blank", {otherCase, fourteen}, "12 "},
        {"a free room", {stayOf("25")}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString named;
        db().writeTransaction();
        try {
            StayChanged::check(db(), c.shown);
        } catch (const StayChanged &e) {
            named = e.room();
        }
        db().rollback();
        EXPECT_EQ(named, c.changed ? QString::fromUtf8(c.changed) : QString());
    }
}

// The refusal reads the day by the board's own rule: a day of several rows
// whose cell shows a plain label is refused as shown, also right after this
// desk cleared the day's note, with no other desk about.
TEST_P(BoardStays, aRefusalOfADayOfSeveralRowsRefusesWhatItsCellShows)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, const char *>> rows;   // today's rows of 12, in order
        const char *before;                               // an item this desk runs first
    };
    const Case cases[] = {
        {"cleaning, then a note-only row without a note", {{ActionCode::Cleaning, ""}, {ActionCode::NoteOnly, ""}}, nullptr},
        {"cleaning, then a note-only row whose note this desk deleted", {{ActionCode::Cleaning, ""}, {ActionCode::NoteOnly, "x"}}, "popNoteDelete"},
        {"towels, then cleaning", {{ActionCode::Towels, ""}, {ActionCode::Cleaning, ""}}, nullptr},
        {"cleaning, then a note-only row of blanks", {{ActionCode::Cleaning, ""}, {ActionCode::NoteOnly, "   "}}, nullptr},
    };
    seed();
    showBoard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        db().execute("DELETE FROM cleaning WHERE room_number = '12' AND cleaning_date = :d", {{"d", today}});
        for (const auto &[code, note] : c.rows)
            addCleaning("12", today, code, QString::fromUtf8(note));
        showBoard();
        prompter.messages.clear();
        selectCell("12", today);
        if (c.before)
            win->actionNamed(c.before)->trigger();
        ASSERT_EQ(BoardCells::textOf(win, "12", today), QStringLiteral("Κ"));
        selectCell("12", today);
        win->actionNamed("mnDeny")->trigger();
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        EXPECT_EQ(BoardCells::textOf(win, "12", today), QStringLiteral("#Κ"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cleaning WHERE room_number = '12' AND cleaning_date = %1 "
                                        "AND cleaning_action = %2")
                             .arg(today)
                             .arg(ActionCode::RefusedCleaning))
                      .toInt(),
                  int(c.rows.size()));
    }
}

// The group action checks the rooms it writes: a room of the group whose stay
// ends on or before the day is neither written nor checked, whatever another
// desk made of it meanwhile.
TEST_P(BoardStays, aGroupActionIgnoresARoomOfItsGroupThatItDoesNotWrite)
{
    const struct {
        const char *name;
        std::function<void()> other;
    } cases[] = {
        {"14 now leaves today", [this] { shortenTo("14", today); }},
        {"14 moved to 30", [this] { move("14", "30"); }},
        {"14 renumbered 15", [this] { renumber("14", "15"); }},
    };
    seed();
    showBoard();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        shortenTo("14", today + 1);
        showBoard();
        prompter.messages.clear();
        c.other();
        selectCell("12", today + 2);
        win->actionNamed("popGroupSheets")->trigger();
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        EXPECT_EQ(cleaningOf("12").value(1), cleaningRow(2, ActionCode::Sheets, "kept"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cleaning WHERE room_number <> '12' AND cleaning_date = %1")
                             .arg(today + 2))
                      .toInt(),
                  0);
    }
}

// With no other desk, no board command ever says that another desk changed
// something: each command on each shape of day that the tables can hold, and
// right after each of this desk's commands on that day.
TEST_P(BoardStays, noCommandOfOneDeskSaysAnotherDeskChangedAnything)
{
    using Rows = std::vector<std::pair<int, const char *>>;
    const struct {
        const char *name;
        Rows rows;   // today's rows of 12 and 14, in order
    } shapes[] = {
        {"no row", {}},
        {"one row", {{ActionCode::Cleaning, ""}}},
        {"an action, then a note-only row with a note", {{ActionCode::Cleaning, ""}, {ActionCode::NoteOnly, "x"}}},
        {"an action, then a note-only row without a note", {{ActionCode::Cleaning, ""}, {ActionCode::NoteOnly, ""}}},
        {"a note-only row, then an action", {{ActionCode::NoteOnly, "x"}, {ActionCode::Cleaning, ""}}},
        {"two actions", {{ActionCode::Towels, "a"}, {ActionCode::Cleaning, ""}}},
        {"a note and a note of blanks", {{ActionCode::Towels, "A"}, {ActionCode::NoteOnly, "   "}}},
    };
    const auto notesPage = [this](bool on) { win->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(on ? 1 : 0); };
    const auto onNotesPage = [this, notesPage](const char *item, std::optional<QString> answer) {
        return [this, notesPage, item, answer] {
            notesPage(true);
            prompter.inputAnswers = {answer};
            win->actionNamed(item)->trigger();
            notesPage(false);
        };
    };
    const auto onCell = [this](const char *item, std::optional<QString> answer = std::nullopt) {
        return [this, item, answer] {
            if (!boardRooms().contains("12"))
                return;
            BoardCells::select(win, "12", today);
            prompter.inputAnswers = {answer};
            win->actionNamed(item)->trigger();
        };
    };
    // The commands that read the day's rows first, so that they follow a
    // command on the day as laid out; those that end or move the stay last.
    const struct {
        const char *name;
        std::function<void()> run;
    } commands[] = {
        {"refusal", onCell("popCleaningDeny")},
        {"note box, a note typed", onCell("popNotesInsert", QStringLiteral("typed"))},
        {"note box, OK unchanged", onCell("mnNotesInsert", std::nullopt)},
        {"note delete", onCell("popNoteDelete")},
        {"notes page modify", onNotesPage("popNotesModify", QStringLiteral("listed"))},
        {"notes page delete", onNotesPage("popNotesDelete", std::nullopt)},
        {"cleaning", onCell("popClean")},
        {"towels", onCell("popTowels")},
        {"sheets", onCell("popSheets")},
        {"towels/sheets", onCell("popChanges")},
        {"delay arrival", onCell("mnDelayArrival")},
        {"early departure", onCell("mnEarlyDeparture")},
        {"day cancel", onCell("popCancel")},
        {"group cleaning", onCell("popGroupClean")},
        {"group towels", onCell("popGroupTowels")},
        {"group sheets", onCell("popGroupSheets")},
        {"group towels/sheets", onCell("popGroupChanges")},
        {"group day cancel", onCell("popGroupCancel")},
        {"cancel all from today", onCell("mnCancelFromTomorrow")},
        {"cancel all", onCell("mnCancelAll")},
        {"change booking",
         [this, onCell] {
             prompter.dialogHandlers = {[](QDialog &d) {
                 child<QSpinBox>(d, "edDays")->setValue(7);
                 child<QPushButton>(d, "btnOK")->click();
                 return d.result();
             }};
             onCell("mnBookingChange")();
         }},
        {"change room",
         [this, onCell] {
             prompter.dialogHandlers = {[](QDialog &d) {
                 choose(child<QComboBox>(d, "dblupRooms"), "30");
                 child<QPushButton>(d, "btnOK")->click();
                 return d.result();
             }};
             onCell("mnRoomChange")();
         }},
        {"cancellation",
         [this, onCell] {
             prompter.yesNoAnswers = {true};
             onCell("mnCancelArrival")();
         }},
    };
    seed();
    showBoard();
    const auto saysNothing = [this](const std::function<void()> &command) {
        prompter.messages.clear();
        prompter.errors.clear();
        command();
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    };
    // Each command first on the day as laid out, then every command in turn,
    // each right after those before it.
    for (const auto &shape : shapes) {
        for (const auto &first : commands) {
            // One transaction: the day is laid out a hundred times here.
            db().transaction();
            seed();
            db().execute("DELETE FROM cleaning WHERE cleaning_date = :d", {{"d", today}});
            for (const char *room : {"12", "14"})
                for (const auto &[code, note] : shape.rows)
                    addCleaning(room, today, code, QString::fromUtf8(note));
            db().commit();
            showBoard();
            {
                SCOPED_TRACE(std::string(shape.name) + ": " + first.name);
                saysNothing(first.run);
            }
            for (const auto &then : commands) {
                SCOPED_TRACE(std::string(shape.name) + ": " + first.name + ", ..., " + then.name);
                saysNothing(then.run);
            }
        }
    }
}

INSTANTIATE_ENGINES(BoardStays);
