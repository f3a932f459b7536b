/*
 * Tests departure processing: the question and messages it shows in English and Greek, which
 * booked rooms are due, and what processing writes. A room is due when its departure is today or
 * earlier and differs from its arrival; processing moves each due stay's cleaning rows, with an
 * arrival and a departure row, into archive, adds a departures row and clears the room's dates.
 * Fixture helpers book rooms and add cleaning rows before startProgram, and the tests compare
 * table dumps taken before and after the menu action. The last test runs Departures::dueRooms and
 * Departures::process directly from two threads with separate connections.
 */
#include "ActionCode.h"
#include "BookingsFixture.h"
#include "BookingTexts.h"
#include "Departures.h"
#include "RoomTable.h"
#include "Transaction.h"

#include <algorithm>
#include <atomic>
#include <thread>

class DeparturesTest : public BookingsTest {};

TEST(DepartureTexts, QuestionInBothLanguages)
{
    // Room list and "Proceed?" are joined by "\n\r"; the count is printed as given, even as 1.
    EXPECT_EQ(BookingTexts::departuresQuestion(3, "9, 10, 101", false),
              QStringLiteral("There are 3 Departures\n\r9, 10, 101\n\rProceed?"));
    EXPECT_EQ(BookingTexts::departuresQuestion(1, "7", true),
              QStringLiteral("Υπάρχουν 1 αναχωρήσεις\n\r7\n\rΝα προχωρήσω;"));
}

TEST_P(DeparturesTest, NothingDueOnlySaysSo)
{
    addRoom("9");
    // Room 13 departs tomorrow, so nothing is due and only the message is shown.
    bookRoom("12", today, today);   // departure on its arrival day: never due
    bookRoom("13", today - 1, today + 1);
    startProgram();
    const QStringList before = dumpAll();
    win->actionNamed("mnDeparture")->trigger();
    EXPECT_EQ(prompter.messages, QStringList{"Δέν υπάρχουν αναχωρήσεις σήμερα."});
    EXPECT_TRUE(prompter.questions.isEmpty());
    // Comparing full dumps proves that the action wrote nothing at all.
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(DeparturesTest, QuestionListsTheDueRoomsInNaturalOrder)
{
    prepareDatabase("English");
    // Due: 101 and 10 leave today, 9 left two days ago; 20 leaves tomorrow. The list 9, 10, 101 is
    // numeric order, not text order, which would be 10, 101, 9.
    bookRoom("101", today - 3, today);
    bookRoom("9", today - 5, today - 2);
    bookRoom("10", today - 1, today);
    bookRoom("20", today - 1, today + 1);
    startProgram();
    // In this file the English menu uses the actions ending in 1, and the Greek output comes from
    // those without it.
    EXPECT_EQ(win->actionNamed("mnDeparture1")->shortcut(), QKeySequence(Qt::Key_F3));
    const QStringList before = dumpAll();
    win->actionNamed("mnDeparture1")->trigger();   // answered No
    EXPECT_EQ(prompter.questions, QStringList{"Departures|There are 3 Departures\n\r9, 10, 101\n\rProceed?"});
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(DeparturesTest, ProcessingArchivesTheStaysAndFreesTheRooms)
{
    bookRoom("9", today - 5, today - 2, 3, 2, 1, 1);   // not processed on its day
    bookRoom("10", today - 1, today, 2, 2);            // no cleaning rows
    bookRoom("20", today - 1, today + 1);              // not due
    addCleaning("9", today - 4, ActionCode::Cleaning, "gone with the stay");
    addCleaning("9", today - 3, ActionCode::NoteOnly, "note only");
    addCleaning("20", today, ActionCode::Towels);
    startProgram();
    // All three booked rooms are on the board before processing.
    ASSERT_EQ(boardRooms().size(), 3);
    prompter.yesNoAnswers = {true};
    win->actionNamed("mnDeparture")->trigger();
    EXPECT_EQ(prompter.questions, QStringList{"Αναχωρήσεις|Υπάρχουν 2 αναχωρήσεις\n\r9, 10\n\rΝα προχωρήσω;"});

    const auto archived = [](const char *room, int code, double day) {
        return QStringLiteral("room_number=%1 cleaning_action=%2 cleaning_date=%3").arg(QLatin1String(room)).arg(code).arg(day);
    };
    // Archive holds six rows: for room 10 its arrival and departure, and for room 9 its two
    // cleaning rows, the note-only one included, then its arrival and departure.
    EXPECT_EQ(dump("archive"), (QStringList{archived("10", ActionCode::Arrival, today - 1), archived("10", ActionCode::Departure, today), archived("9", ActionCode::Cleaning, today - 4), archived("9", ActionCode::NoteOnly, today - 3), archived("9", ActionCode::Arrival, today - 5), archived("9", ActionCode::Departure, today - 2)}));
    EXPECT_EQ(dump("departures"), (QStringList{QStringLiteral("room_number=10 departure=%1").arg(today), QStringLiteral("room_number=9 departure=%1").arg(today - 2)}));
    // Both processed rooms are back to arrival=0 departure=0, while room 20 keeps its dates.
    EXPECT_EQ(dump("rooms"), (QStringList{"room_number=10 room_pax=2 book_pax=2 book_baby=0 double_bed=0 arrival=0 departure=0", QStringLiteral("room_number=20 room_pax=2 book_pax=2 book_baby=0 double_bed=0 arrival=%1 departure=%2").arg(today - 1).arg(today + 1), "room_number=9 room_pax=3 book_pax=3 book_baby=0 double_bed=0 arrival=0 departure=0"}));
    EXPECT_TRUE(cleaningOf("9").isEmpty());
    EXPECT_EQ(cleaningOf("20"), QStringList{cleaningRow(0, ActionCode::Towels)});
    // The board is reloaded after processing, so only the room not yet due stays on it.
    EXPECT_EQ(boardRooms(), QStringList{"20"});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(DeparturesTest, AFailureAtTheLastRoomLeavesEveryTableAsItWas)
{
    bookRoom("101", today - 3, today);
    bookRoom("9", today - 5, today - 2);
    bookRoom("10", today - 1, today);
    addCleaning("9", today - 4, ActionCode::Cleaning);
    addCleaning("101", today - 1, ActionCode::Towels, "n");
    // Room 101 is the last in natural order, so rooms 9 and 10 have already been processed when
    // the insert fails.
    failOn("INSERT", "departures", "NEW.room_number = '101'");
    startProgram();
    const QStringList before = dumpAll();
    prompter.yesNoAnswers = {true};
    win->actionNamed("mnDeparture")->trigger();
    // All rooms run in one transaction: the failure at the last room rolls back the archive,
    // departures and rooms writes of the rooms before it.
    EXPECT_EQ(dumpAll(), before);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains("planned failure")) << prompter.errors[0].toStdString();
    EXPECT_EQ(boardRooms().size(), 3);
}

// Due rooms whose dates are no days (text in the column on SQLite, day counts
// that no date holds on both) are left as they are and named; the others are
// processed.
TEST_P(DeparturesTest, RoomsWithDatesNoDayCanHoldAreNamedAndTheOthersProcessed)
{
    bookRoom("9", today - 2, today);
    addCleaning("9", today - 1, ActionCode::Cleaning);
    QStringList bad{"B1", "B2"};
    // Day counts no date can hold, one for the arrival and one for the departure.
    bookRoom("B1", 3e9, today);
    bookRoom("B2", today - 2, -1e18);
    if (engine() == DbEngine::SQLite) {
        bad << "N1";
        bookRoom("N1", today - 2, today);
        // On SQLite the column can hold text, so a third room gets an arrival that is no number.
        db().execute("UPDATE rooms SET arrival = :a WHERE room_number = 'N1'", {{"a", QStringLiteral("NaN")}});
    }
    for (const QString &room : bad)
        addCleaning(room, today - 1, ActionCode::Towels);
    startProgram();
    // Loading the rooms at start-up already names the unreadable rooms, once.
    ASSERT_EQ(prompter.messages, QStringList{RoomTable::unreadableMessage(bad, true)});
    QStringList badRows;
    for (const QString &row : dumpAll())
        if (row.contains(QRegularExpression("room_number=(B1|B2|N1) ")))
            badRows << row;

    prompter.yesNoAnswers = {true};
    win->actionNamed("mnDeparture")->trigger();
    // Only room 9 is counted and asked about; the bad rooms are left out of the question.
    EXPECT_EQ(prompter.questions, QStringList{"Αναχωρήσεις|Υπάρχουν 1 αναχωρήσεις\n\r9\n\rΝα προχωρήσω;"});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(prompter.messages.mid(1), QStringList{RoomTable::unreadableDeparturesMessage(bad, true)});
    // Room 9's one cleaning row plus its arrival and departure rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive WHERE room_number = '9'").toInt(), 3);
    EXPECT_EQ(dump("departures"), QStringList{QStringLiteral("room_number=9 departure=%1").arg(today)});
    QStringList badRowsAfter;
    for (const QString &row : dumpAll())
        if (row.contains(QRegularExpression("room_number=(B1|B2|N1) ")))
            badRowsAfter << row;
    EXPECT_EQ(badRowsAfter, badRows);

    // With only those left due, they are named and nothing is asked.
    win->actionNamed("mnDeparture")->trigger();
    // With only bad rooms due, no second question is asked.
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.messages.mid(2), QStringList{RoomTable::unreadableDeparturesMessage(bad, true)});
    // The second run archived nothing more.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive").toInt(), 3);
}

TEST(DepartureTexts, RoomsLeftForTheirDatesInBothLanguages)
{
    EXPECT_EQ(RoomTable::unreadableDeparturesMessage({"7", "Σουίτα"}, false),
              QStringLiteral("Invalid arrival or departure date in room(s) :  7  Σουίτα\nThe room(s) were not checked out."));
    EXPECT_EQ(RoomTable::unreadableDeparturesMessage({"7"}, true),
              QStringLiteral("Μη έγκυρη ημερομηνία άφιξης ή αναχώρησης στο(α) δωμάτιο(α) :  7\n"
                             "Η αναχώρηση του(ων) δωματίου(ων) δεν έγινε."));
}

TEST_P(DeparturesTest, twoDesksProcessingAtOnceArchiveEveryStayOnce)
{
    const int rooms = 200;
    // All 200 bookings are written in one transaction before any desk starts.
    inTransaction(db(), [&] {
        for (int i = 0; i < rooms; ++i) {
            const QString room = QString::number(100 + i);
            bookRoom(room, today - 2, today);
            addCleaning(room, today - 1, ActionCode::Cleaning);
        }
    });

    // Two desks, each with a connection of its own in a thread of its own,
    // start the processing together: the one that comes second waits for the
    // first one's commit and then finds nothing left.
    struct Desk {
        // -1 marks a desk that never reached its processing call.
        int processed = -1;
        std::string error;
    };
    Desk desks[2];
    // Each thread counts itself in after opening its connection and spins until both have, so that
    // both call dueRooms at about the same time.
    std::atomic<int> ready{0};
    const auto work = [&](int i) {
        Database desk(QStringLiteral("desk-%1").arg(i));
        try {
            if (engine() == DbEngine::SQLite)
                openSqlite(desk);
            else
                TestMariaDb::open(desk, mysqlDbName);
        } catch (const std::exception &e) {
            desks[i].error = e.what();
        }
        ++ready;
        while (ready < 2)
            std::this_thread::yield();
        try {
            // Each desk processes the list it read itself; the second must still archive nothing,
            // even if its list still names the rooms.
            if (desks[i].error.empty())
                desks[i].processed = Departures::process(desk, today, Departures::dueRooms(desk, today).rooms).processed;
        } catch (const std::exception &e) {
            desks[i].error = e.what();
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();

    EXPECT_EQ(desks[0].error, "");
    EXPECT_EQ(desks[1].error, "");
    // One desk processed every room and the other none, not a split.
    EXPECT_EQ(std::min(desks[0].processed, desks[1].processed), 0);
    EXPECT_EQ(std::max(desks[0].processed, desks[1].processed), rooms);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM departures").toInt(), rooms);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT room_number) FROM departures").toInt(), rooms);
    // Three archive rows per stay: its cleaning row, its arrival and its departure.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive").toInt(), 3 * rooms);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM archive WHERE cleaning_action = %1").arg(ActionCode::Departure))
                  .toInt(),
              rooms);
    // Every room has its arrival cleared, whichever desk did it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rooms WHERE arrival <> 0").toInt(), 0);
}

INSTANTIATE_ENGINES(DeparturesTest);
