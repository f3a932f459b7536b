// The booking commands on a stay that another desk changes, on a connection of
// its own, while this desk's dialog or question is open, or before this desk's
// command while its board still shows the old stay: the command changes
// nothing, the board is built again from the database and a message says why.
#include "ActionCode.h"
#include "BookingsFixture.h"
#include "BookingTexts.h"

#include <QPushButton>
#include <QSpinBox>
#include <functional>

namespace {
const char *const StayChanged12 = "Άλλη θέση εργασίας άλλαξε ή τερμάτισε στο μεταξύ την κράτηση του δωματίου 12. Δεν έγινε καμία αλλαγή.";
}

class StaleStays : public BookingsTest {
protected:
    // Room 12's stay began yesterday and has towels tomorrow; rooms 25 and 30 are free.
    void seed()
    {
        for (const char *table : {"rooms", "cleaning", "archive", "departures"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        bookRoom("12", today - 1, today + 3, 3, 2, 1, 0);
        addCleaning("12", today + 1, ActionCode::Towels);
        addRoom("25");
        addRoom("30");
    }

    // What the other desk does, as this program does it.
    void otherCancels()
    {
        db().execute("UPDATE rooms SET book_pax = room_pax, book_baby = 0, double_bed = 0, arrival = 0, departure = 0 "
                     "WHERE room_number = '12'");
        db().execute("DELETE FROM cleaning WHERE room_number = '12'");
    }
    void otherMovesTo25()
    {
        db().transaction();
        db().execute("UPDATE rooms SET arrival = :a, departure = :d, book_pax = 2, book_baby = 1 WHERE room_number = '25'",
                     {{"a", today - 1}, {"d", today + 3}});
        db().execute("UPDATE rooms SET book_pax = room_pax, book_baby = 0, arrival = 0, departure = 0 "
                     "WHERE room_number = '12'");
        db().execute("UPDATE cleaning SET room_number = '25' WHERE room_number = '12'");
        db().commit();
    }
    // The stay asked about is cancelled and another one booked in its room.
    void otherReplaces()
    {
        otherCancels();
        db().execute("UPDATE rooms SET arrival = :a, departure = :d, book_pax = 1 WHERE room_number = '12'",
                     {{"a", today}, {"d", today + 5}});
        addCleaning("12", today + 2, ActionCode::Sheets);
    }
    void otherChangesPersons() { db().execute("UPDATE rooms SET book_pax = 3 WHERE room_number = '12'"); }
    void otherChangesGuests() { db().execute("UPDATE rooms SET book_pax = 3, book_baby = 0 WHERE room_number = '12'"); }
    void otherSetsDoubleBed() { db().execute("UPDATE rooms SET double_bed = 1 WHERE room_number = '12'"); }

    static int pressOK(QDialog &d)
    {
        child<QPushButton>(d, "btnOK")->click();
        return d.result();
    }
};

TEST_P(StaleStays, NothingChangesOnAStayAnotherDeskChangedOrEnded)
{
    enum class Command {
        RoomChange,      // 12 to 30
        BookingChange,   // 12 shortened to two days
        Cancel
    };
    enum class When {
        WhileOpen,   // while the dialog or the question is open
        Before       // after the board was built, before the command
    };
    struct Case {
        const char *name;
        Command command;
        std::function<void()> other;
        When when;
        QStringList board;   // the rooms on the board after the command
        // A cell of the rebuilt board: the room, its day counted from today and its label.
        const char *room;
        int day;
        const QString *label;
    } cases[] = {
        {"room change, 12 cancelled", Command::RoomChange, [this] { otherCancels(); }, When::WhileOpen, {}, nullptr, 0, nullptr},
        {"room change, 12 moved to 25", Command::RoomChange, [this] { otherMovesTo25(); }, When::WhileOpen, {"25"}, "25", 1, &Globals::TowelsLabel},
        {"booking change, 12 cancelled", Command::BookingChange, [this] { otherCancels(); }, When::WhileOpen, {}, nullptr, 0, nullptr},
        {"booking change, 12 moved to 25", Command::BookingChange, [this] { otherMovesTo25(); }, When::WhileOpen, {"25"}, "25", 1, &Globals::TowelsLabel},
        {"cancellation, 12 holds another stay", Command::Cancel, [this] { otherReplaces(); }, When::WhileOpen, {"12"}, "12", 2, &Globals::SheetsLabel},
        {"cancellation, 12 moved to 25", Command::Cancel, [this] { otherMovesTo25(); }, When::WhileOpen, {"25"}, "25", 1, &Globals::TowelsLabel},
        {"booking change on an old board, 12 cancelled", Command::BookingChange, [this] { otherCancels(); }, When::Before, {}, nullptr, 0, nullptr},
        {"room change on an old board, 12 moved to 25", Command::RoomChange, [this] { otherMovesTo25(); }, When::Before, {"25"}, "25", 1, &Globals::TowelsLabel},
        // The room change's dialog names only the room: the stay it moves is the one the board showed.
        {"room change on an old board, 12 holds another stay", Command::RoomChange, [this] { otherReplaces(); }, When::Before, {"12"}, "12", 2, &Globals::SheetsLabel},
        // The booking change writes every value its dialog showed: one that another desk changed is not written back.
        {"booking change, 12's persons changed", Command::BookingChange, [this] { otherChangesPersons(); }, When::WhileOpen, {"12"}, "12", 1, &Globals::TowelsLabel},
        {"booking change, 12's persons and babies changed", Command::BookingChange, [this] { otherChangesGuests(); }, When::WhileOpen, {"12"}, "12", 1, &Globals::TowelsLabel},
        {"booking change, 12's double bed set", Command::BookingChange, [this] { otherSetsDoubleBed(); }, When::WhileOpen, {"12"}, "12", 1, &Globals::TowelsLabel},
        {"booking change, 12 holds another stay", Command::BookingChange, [this] { otherReplaces(); }, When::WhileOpen, {"12"}, "12", 2, &Globals::SheetsLabel},
        // The cancellation holds the stay the board shows: a room that is free now, or holds another stay, is not it.
        {"cancellation on an old board, 12 moved to 25", Command::Cancel, [this] { otherMovesTo25(); }, When::Before, {"25"}, "25", 1, &Globals::TowelsLabel},
        {"cancellation on an old board, 12 cancelled", Command::Cancel, [this] { otherCancels(); }, When::Before, {}, nullptr, 0, nullptr},
        {"cancellation on an old board, 12 holds another stay", Command::Cancel, [this] { otherReplaces(); }, When::Before, {"12"}, "12", 2, &Globals::SheetsLabel},
    };
    seed();
    startProgram();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        win->LoadRooms();
        win->RefreshGrid();
        prompter.messages.clear();
        prompter.dialogs.clear();
        prompter.dialogHandlers.clear();
        selectCell("12", today);
        const int col = win->sgrdCleaning()->Col();
        const int row = win->sgrdCleaning()->Row();

        QStringList after;   // the tables as the other desk left them
        auto other = [&] {
            c.other();
            after = dumpAll();
        };
        if (c.when == When::Before)
            other();
        const auto whileOpen = [&] {
            if (c.when == When::WhileOpen)
                other();
        };
        switch (c.command) {
        case Command::RoomChange:
            prompter.dialogHandlers.push_back([&](QDialog &d) {
                choose(child<QComboBox>(d, "dblupRooms"), "30");
                whileOpen();
                return pressOK(d);
            });
            win->actionNamed("mnRoomChange")->trigger();
            break;
        case Command::BookingChange:
            prompter.dialogHandlers.push_back([&](QDialog &d) {
                child<QSpinBox>(d, "edDays")->setValue(2);
                whileOpen();
                return pressOK(d);
            });
            win->actionNamed("mnBookingChange")->trigger();
            break;
        case Command::Cancel:
            prompter.yesNoAnswers = {true};
            prompter.whileAsking = whileOpen;
            win->actionNamed("mnCancelArrival")->trigger();
            prompter.whileAsking = nullptr;
            break;
        }

        ASSERT_FALSE(after.isEmpty());
        EXPECT_EQ(dumpAll(), after);
        EXPECT_EQ(prompter.messages, QStringList{StayChanged12});
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        // A dialog opens only on a stay that the database still held.
        EXPECT_EQ(prompter.dialogs.size(), c.when == When::WhileOpen && c.command != Command::Cancel ? 1 : 0);
        QStringList shown = boardRooms();
        shown.sort();
        EXPECT_EQ(shown, c.board);
        if (c.room) {
            EXPECT_EQ(BoardCells::textOf(win, c.room, today + c.day), *c.label);
        }
        if (c.command == Command::RoomChange && !c.board.isEmpty()) {
            EXPECT_EQ(win->sgrdCleaning()->Col(), col);
            EXPECT_EQ(win->sgrdCleaning()->Row(), row);
        }
    }
}

// The room change still moves a stay whose persons another desk changed
// meanwhile (the stay is the same), and the room moved to takes them.
TEST_P(StaleStays, RoomChangeTakesTheStayAsTheRoomHoldsIt)
{
    seed();
    startProgram();
    selectCell("12", today);
    prompter.dialogHandlers.push_back([&](QDialog &d) {
        choose(child<QComboBox>(d, "dblupRooms"), "30");
        otherChangesPersons();
        return pressOK(d);
    });
    win->actionNamed("mnRoomChange")->trigger();
    EXPECT_EQ(dump("rooms").filter("room_number=30 "),
              QStringList{QStringLiteral("room_number=30 room_pax=2 book_pax=3 book_baby=1 double_bed=0 arrival=%1 departure=%2")
                              .arg(today - 1)
                              .arg(today + 3)});
    EXPECT_EQ(cleaningOf("30"), (QStringList{cleaningRow(0, ActionCode::RoomChange), cleaningRow(1, ActionCode::Towels)}));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(boardRooms(), QStringList{"30"});
}

// The cancellation still frees a stay whose persons, babies or double bed
// another desk changed while the question was open: the board shows the stay
// by its days only, and those are the same.
TEST_P(StaleStays, CancellationFreesTheStayWhoseGuestsAnotherDeskChanged)
{
    seed();
    startProgram();
    selectCell("12", today);
    prompter.yesNoAnswers = {true};
    prompter.whileAsking = [this] {
        otherChangesGuests();
        otherSetsDoubleBed();
    };
    win->actionNamed("mnCancelArrival")->trigger();
    prompter.whileAsking = nullptr;
    EXPECT_EQ(dump("rooms").filter("room_number=12 "),
              QStringList{"room_number=12 room_pax=3 book_pax=3 book_baby=0 double_bed=0 arrival=0 departure=0"});
    EXPECT_TRUE(cleaningOf("12").isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_TRUE(boardRooms().isEmpty());
}

// The new booking's dialog listed room 30 as free; another desk books it before OK.
TEST_P(StaleStays, NewBookingOfARoomBookedMeanwhileWritesNothing)
{
    seed();
    startProgram();
    QStringList after;
    prompter.dialogHandlers.push_back([&](QDialog &d) {
        choose(child<QComboBox>(d, "dblupRooms"), "30");
        db().execute("UPDATE rooms SET arrival = :a, departure = :d, book_pax = 1 WHERE room_number = '30'",
                     {{"a", today + 1}, {"d", today + 9}});
        after = dumpAll();
        return pressOK(d);
    });
    win->actionNamed("mnArrival")->trigger();
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(dumpAll(), after);
    EXPECT_EQ(prompter.messages, QStringList{"Το δωμάτιο 30 δεν είναι πια ελεύθερο. Η κράτηση δεν έγινε."});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // The board shows the other desk's booking.
    QStringList shown = boardRooms();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"12", "30"}));
    EXPECT_EQ(win->rooms().lastDate(), today + 9);
}

// A change that keeps every value still applies: on MySQL the row's update
// counts as no row changed, which must not read as another desk's change.
TEST_P(StaleStays, ABookingChangeThatKeepsEveryValueStillApplies)
{
    seed();
    addCleaning("12", today + 3, ActionCode::Sheets);   // on the departure day
    startProgram();
    selectCell("12", today);
    const QStringList rooms = dump("rooms");
    prompter.dialogHandlers.push_back(&StaleStays::pressOK);
    win->actionNamed("mnBookingChange")->trigger();
    EXPECT_EQ(dump("rooms"), rooms);
    // The rows from the departure day on go, as with any change.
    EXPECT_EQ(cleaningOf("12"), QStringList{cleaningRow(1, ActionCode::Towels)});
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST(StaleStayTexts, InBothLanguages)
{
    EXPECT_EQ(BookingTexts::stayChangedMeanwhile("12", true), QString::fromUtf8(StayChanged12));
    EXPECT_EQ(BookingTexts::stayChangedMeanwhile("Σ1", false),
              QStringLiteral("Another desk changed or ended the booking of room Σ1 meanwhile. Nothing was changed."));
    EXPECT_EQ(BookingTexts::bookingRoomNoLongerFree("7", true),
              QStringLiteral("Το δωμάτιο 7 δεν είναι πια ελεύθερο. Η κράτηση δεν έγινε."));
    EXPECT_EQ(BookingTexts::bookingRoomNoLongerFree("7", false),
              QStringLiteral("Room 7 is no longer free. The booking was not made."));
}

INSTANTIATE_ENGINES(StaleStays);
