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

#include <QKeyEvent>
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

INSTANTIATE_ENGINES(BoardStays);
