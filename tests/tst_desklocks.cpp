// Writes on MySQL while another desk holds the rows or tables they need in an
// open transaction: the server gives the write up before the client's read
// time-out, nothing of it is written and the board keeps showing the database.
// A write whose connection is lost meanwhile is reported as of unknown outcome
// and the board is read again from the database once the connection is back.
#include "ActionCode.h"
#include "AppError.h"
#include "CleaningTable.h"
#include "LockWaits.h"
#include "PrivateServerFixture.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

const char *const Locked = "Άλλη θέση εργασίας αλλάζει αυτή τη στιγμή αυτές τις εγγραφές· δεν γράφτηκε τίποτα. Δοκιμάστε ξανά σε λίγο.";
const char *const LockedEnglish = "Another desk is changing these rows; nothing was written. Try again in a moment.";
const char *const Unknown = "Η σύνδεση με τη βάση δεδομένων χάθηκε την ώρα που γραφόταν μια αλλαγή: δεν είναι "
                            "γνωστό αν αποθηκεύτηκε. Ο πίνακας διαβάζεται ξανά από τη βάση μόλις επανέλθει η σύνδεση.";

}

class DeskLocks : public BookingsTest {
protected:
    void SetUp() override
    {
        // The program's statements give a lock up after a second.
        Database::setMySqlTimeout(3);
        BookingsTest::SetUp();
        // Rooms 101 and 102 arrived together; 101 has towels tomorrow, 102 sheets.
        bookRoom("101", today - 1, today + 4);
        bookRoom("102", today - 1, today + 4);
        addCleaning("101", today + 1, ActionCode::Towels);
        addCleaning("102", today + 1, ActionCode::Sheets);
        TestMariaDb::open(desk, mysqlDbName);
    }
    void TearDown() override
    {
        desk.close();
        BookingsTest::TearDown();
        Database::setMySqlTimeout(20);
    }

    // The other desk's open transaction holds the rows that `where` picks.
    void deskHolds(const char *table, const QString &where)
    {
        desk.transaction();
        desk.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ") + where
                  + QStringLiteral(" FOR UPDATE"));
    }
    void trigger(const char *item, const QString &room, double day)
    {
        selectCell(room, day);
        win->actionNamed(item)->trigger();
    }
    // Each day of the rooms' stay as the board shows it and as a board built
    // from the database now shows it.
    QStringList shown(const QStringList &rooms)
    {
        QStringList cells;
        for (const QString &room : rooms)
            for (double day = today; day < today + 4; ++day)
                cells << room + QLatin1Char(':') + BoardCells::textOf(win, room, day);
        return cells;
    }
    QStringList stored(const QStringList &rooms)
    {
        win->LoadRooms();
        win->RefreshGrid();
        return shown(rooms);
    }

    // Triggers `item` on a room's day while the other desk holds a table (the
    // cleaning table unless told), and has an administrator end the program's
    // connection while the write waits for the table.
    void killedWhileWaiting(const char *item, const QString &room, double day, const char *table = "cleaning")
    {
        const qlonglong program = connectionId(win->UniConn());
        ASSERT_NE(program, 0);
        desk.executeRaw(QStringLiteral("LOCK TABLES %1 READ").arg(QLatin1String(table)));
        std::thread admin = onLockWait(mysqlDbName, program, [program](Database &watcher) {
            watcher.executeRaw(QStringLiteral("KILL CONNECTION ") + QString::number(program));
        });
        trigger(item, room, day);
        admin.join();
        desk.executeRaw(QStringLiteral("UNLOCK TABLES"));
    }

    Database desk{QStringLiteral("desk")};
};

TEST_P(DeskLocks, aBoardActionOnHeldRowsWritesNothingAndWorksOnceTheyAreFree)
{
    startProgram();
    const QStringList tables = dumpAll();
    const QStringList board = shown({"101", "102"});

    // A single action, and a group action whose first room is free but whose
    // second is held: neither writes anything. The row is held by its key, so
    // that only it is held (a scan would hold them all).
    deskHolds("cleaning", QStringLiteral("action_id = ") + scalar(QStringLiteral("SELECT action_id FROM cleaning WHERE room_number = '102'")).toString());
    trigger("mnCleaning", "102", today + 1);
    trigger("mnGroupChanges", "101", today + 1);
    EXPECT_EQ(prompter.errors, QStringList(2, QString::fromUtf8(Locked)));
    EXPECT_EQ(dumpAll(), tables);
    EXPECT_EQ(shown({"101", "102"}), board);
    EXPECT_EQ(stored({"101", "102"}), board);

    desk.rollback();
    trigger("mnGroupChanges", "101", today + 1);
    EXPECT_EQ(prompter.errors.size(), 2) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(cleaningOf("101"), QStringList{cleaningRow(1, ActionCode::TowelsSheets)});
    EXPECT_EQ(cleaningOf("102"), QStringList{cleaningRow(1, ActionCode::TowelsSheets)});
    EXPECT_EQ(BoardCells::textOf(win, "102", today + 1), QStringLiteral("Π/Σ"));
}

// Another desk inserts a day's row and has not committed it yet (a group
// action holds its rows until its last room). This desk's action or note on
// that day waits for the insert and then changes its row: the day never gets
// a second row, also in a table without the index on room and day.
TEST_P(DeskLocks, aDayAnotherDeskIsInsertingIsWaitedForAndChangedNotDoubled)
{
    // A lock wait long enough for the other desk to commit first.
    Database::setMySqlTimeout(20);
    struct Case {
        const char *item;
        const char *room;
        bool index;
        const char *day;    // the day of 102 as stored
        const char *cell;   // and as the board shows it
    };
    const Case cases[] = {
        {"mnCleaning", "102", true, "2:0:", "Κ"},
        {"popNotesInsert", "102", true, "2:2:note", "*Σ"},
        {"mnGroupClean", "101", true, "2:0:", "Κ"},
        {"mnTowels", "102", false, "2:1:", "Π"},
    };
    startProgram();
    const qlonglong program = connectionId(win->UniConn());
    ASSERT_NE(program, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        db().execute(QStringLiteral("DELETE FROM cleaning WHERE cleaning_date = :d"), {{"d", today + 2}});
        if (!c.index)
            db().executeRaw(QStringLiteral("ALTER TABLE cleaning DROP INDEX cleaning_room_day"));
        win->RefreshGrid();

        std::atomic<bool> inserted{false};
        std::atomic<bool> waited{false};
        std::thread other([&] {
            try {
                Database otherDesk(QStringLiteral("other"));
                TestMariaDb::open(otherDesk, mysqlDbName);
                otherDesk.transaction();
                BoardCells::addRow(otherDesk, "102", today + 2, ActionCode::Sheets);
                inserted = true;
                waited = awaitLockWait(otherDesk, program);
                otherDesk.commit();
            } catch (const DbError &e) {
                ADD_FAILURE() << e.what();
                inserted = true;
            }
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return inserted.load(); }, 10000));
        prompter.inputAnswers = {QStringLiteral("note")};   // for the note box
        trigger(c.item, QLatin1String(c.room), today + 2);
        other.join();

        EXPECT_TRUE(waited);
        EXPECT_EQ(cleaningOf("102"), (QStringList{cleaningRow(1, ActionCode::Sheets), QLatin1String(c.day)}));
        EXPECT_EQ(BoardCells::textOf(win, "102", today + 2), QString::fromUtf8(c.cell));
        EXPECT_EQ(stored({"101", "102"}), shown({"101", "102"}));
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// A board action while another desk's renumbering of its room is not yet
// committed: the action's locking read of the room waits for the commit, then
// finds the stay gone from the number the board showed, and writes nothing.
TEST_P(DeskLocks, aBoardActionWaitsForARenumberingOfItsRoomAndThenWritesNothing)
{
    Database::setMySqlTimeout(20);
    startProgram();
    const qlonglong program = connectionId(win->UniConn());
    ASSERT_NE(program, 0);
    std::atomic<bool> renumbered{false};
    std::atomic<bool> waited{false};
    std::thread other([&] {
        try {
            Database otherDesk(QStringLiteral("other"));
            TestMariaDb::open(otherDesk, mysqlDbName);
            otherDesk.transaction();
            otherDesk.execute(QStringLiteral("UPDATE rooms SET room_number = '105' WHERE room_number = '102'"));
            otherDesk.execute(QStringLiteral("UPDATE cleaning SET room_number = '105' WHERE room_number = '102'"));
            renumbered = true;
            waited = awaitLockWait(otherDesk, program);
            otherDesk.commit();
        } catch (const DbError &e) {
            ADD_FAILURE() << e.what();
            renumbered = true;
        }
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return renumbered.load(); }, 10000));
    trigger("mnCleaning", "102", today + 2);
    other.join();

    EXPECT_TRUE(waited);
    EXPECT_TRUE(cleaningOf("102").isEmpty()) << cleaningOf("102").join(' ').toStdString();
    EXPECT_EQ(cleaningOf("105"), QStringList{cleaningRow(1, ActionCode::Sheets)});
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Άλλη θέση εργασίας άλλαξε ή τερμάτισε στο μεταξύ την "
                                                            "κράτηση του δωματίου 102. Δεν έγινε καμία αλλαγή.")});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(boardRooms(), (QStringList{"101", "105"}));
}

TEST_P(DeskLocks, aRoomDeletionOnAHeldRoomKeepsItsActionsAndWorksOnceItIsFree)
{
    startProgram();
    win->actionNamed("mnLangEnglish")->trigger();
    const QStringList tables = dumpAll();
    const auto deleteLastRoom = [&] {
        prompter.yesNoAnswers = {true};
        prompter.dialogHandlers.push_back([](QDialog &d) {
            d.show();
            child<QToolButton>(d, "nbLast")->click();
            child<QPushButton>(d, "btDelete")->click();
            return int(QDialog::Rejected);
        });
        win->actionNamed("mnFileRooms")->trigger();
    };

    // The room's cleaning rows go first: the held room row then makes the
    // deletion give up, and the rows come back with it.
    deskHolds("rooms", QStringLiteral("room_number = '102'"));
    deleteLastRoom();
    EXPECT_EQ(prompter.errors, QStringList{QString::fromUtf8(LockedEnglish)});
    EXPECT_EQ(dumpAll(), tables);
    EXPECT_EQ(boardRooms(), (QStringList{"101", "102"}));

    desk.commit();
    deleteLastRoom();
    EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join('\n').toStdString();
    EXPECT_TRUE(cleaningOf("102").isEmpty());
    EXPECT_EQ(boardRooms(), QStringList{"101"});
}

TEST_P(DeskLocks, aTableInUseByAnotherDeskIsNotRenamedAndWritesWaitBehindARename)
{
    startProgram();
    // The other desk's transaction has read the table: a rename of it (as a
    // restore swaps its tables in) gives up and renames nothing.
    desk.transaction();
    desk.exec(QStringLiteral("SELECT COUNT(*) FROM cleaning"));
    EXPECT_THROW(win->UniConn().executeRaw(QStringLiteral("RENAME TABLE cleaning TO cleaning_old")), DbLockedError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cleaning")).toInt(), 2);

    // A third desk's rename waits for it, and the program's write waits behind
    // the rename: it gives up with nothing written.
    std::atomic<bool> renamed{false};
    std::thread restorer([&] {
        try {
            Database third(QStringLiteral("third"));
            TestMariaDb::open(third, mysqlDbName);
            third.executeRaw(QStringLiteral("SET SESSION lock_wait_timeout = 30"));
            third.executeRaw(QStringLiteral("RENAME TABLE cleaning TO cleaning_swap, cleaning_swap TO cleaning"));
            renamed = true;
        } catch (const DbError &) {
        }
    });
    const bool renameWaits = QTest::qWaitFor(
        [&] {
            return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> "
                                         "CONNECTION_ID() AND STATE = 'Waiting for table metadata lock'"))
                       .toInt()
                == 1;
        },
        10000);
    EXPECT_TRUE(renameWaits);
    trigger("mnCleaning", "102", today + 1);
    EXPECT_EQ(prompter.errors, QStringList{QString::fromUtf8(Locked)});

    desk.rollback();
    restorer.join();
    EXPECT_TRUE(renamed);
    EXPECT_EQ(cleaningOf("102"), QStringList{cleaningRow(1, ActionCode::Sheets)});
    EXPECT_EQ(BoardCells::textOf(win, "102", today + 1), QStringLiteral("Σ"));
    trigger("mnCleaning", "102", today + 1);
    EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(cleaningOf("102"), QStringList{cleaningRow(1, ActionCode::Cleaning)});
}

TEST_P(DeskLocks, aWriteWhoseConnectionIsLostIsReportedUnknownAndTheBoardReadAgain)
{
    // Long enough for the lost connection to come first.
    Database::setMySqlTimeout(20);
    startProgram();
    // Written by another desk after the board was built: the board does not show it yet.
    addCleaning("101", today + 2, ActionCode::Sheets);
    ASSERT_EQ(BoardCells::textOf(win, "101", today + 2), QString());

    // A new booking: one statement of its own, outside a transaction (the
    // board's commands write in one, whose loss is known to have written nothing).
    addRoom("30");
    prompter.dialogHandlers.push_back([&](QDialog &d) {
        choose(child<QComboBox>(d, "dblupRooms"), "30");
        child<QPushButton>(d, "btnOK")->click();
        return d.result();
    });
    killedWhileWaiting("mnArrival", "102", today + 1, "rooms");

    // The connection opened again at once: the board shows what is stored.
    EXPECT_EQ(prompter.errors, QStringList{QString::fromUtf8(Unknown)});
    EXPECT_FALSE(win->UniConn().writeOutcomeUnknown());
    EXPECT_EQ(BoardCells::textOf(win, "101", today + 2), QStringLiteral("Σ"));
    const QStringList board = shown({"101", "102"});
    EXPECT_EQ(stored({"101", "102"}), board);
}

TEST_P(DeskLocks, aChangeWhoseTransactionIsLostWithItsConnectionIsReportedNotWritten)
{
    Database::setMySqlTimeout(20);
    startProgram();
    const QStringList tables = dumpAll();
    const QStringList board = shown({"101", "102"});

    killedWhileWaiting("mnGroupChanges", "101", today + 1);
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Η σύνδεση με τη βάση δεδομένων χάθηκε· η αλλαγή δεν γράφτηκε.")});
    EXPECT_FALSE(win->UniConn().writeOutcomeUnknown());
    EXPECT_EQ(dumpAll(), tables);
    EXPECT_EQ(shown({"101", "102"}), board);
    EXPECT_EQ(stored({"101", "102"}), board);
}

// The same on a server of the test's own, which stops answering while the
// write waits there.
using FrozenServer = PrivateServerTest;

TEST_P(FrozenServer, aWriteCutOffByAFrozenServerIsReportedUnknownAndTheBoardIsReadOnceItIsBack)
{
    // The server gives a lock wait up after half of this: long enough for the
    // freezer to stop it first, also on a busy machine with two cores.
    Database::setMySqlTimeout(4);
    bookRoom("9", today - 2, today + 2);
    addCleaning("9", today, ActionCode::Cleaning);
    addCleaning("9", today + 1, ActionCode::Towels);
    startProgram();
    const qlonglong program = connectionId(win->UniConn());
    ASSERT_NE(program, 0);
    // Written by another desk after the board was built.
    addCleaning("9", today - 1, ActionCode::Sheets);
    BoardCells::select(win, "9", today);

    // A new booking (a statement of its own, outside a transaction) reaches
    // the server and waits there for another desk's hold of the room; the
    // server stops answering while it waits.
    addRoom("30");
    Database desk(QStringLiteral("desk"));
    TestMariaDb::open(desk, mysqlDbName);
    desk.transaction();
    desk.exec(QStringLiteral("SELECT * FROM rooms WHERE room_number = '30' FOR UPDATE"));
    std::thread freezer = onLockWait(mysqlDbName, program, [this](Database &) { server.freeze(); });
    {
        Watchdog watchdog(server, 30);
        prompter.dialogHandlers.push_back([&](QDialog &d) {
            choose(child<QComboBox>(d, "dblupRooms"), "30");
            child<QPushButton>(d, "btnOK")->click();
            return d.result();
        });
        win->actionNamed("mnArrival")->trigger();
        freezer.join();
        EXPECT_TRUE(watchdog.finish()) << "the action waited for the frozen server";
    }
    EXPECT_EQ(prompter.errors, QStringList{QString::fromUtf8(Unknown)});
    EXPECT_TRUE(win->UniConn().writeOutcomeUnknown());
    EXPECT_EQ(BoardCells::textOf(win, "9", today - 1), QString());

    // Woken, the server goes on with the booking on its own: it gives it up,
    // or runs it once the other desk lets the rows go. The next action that
    // reaches the server has the board read again, whichever it was.
    server.thaw();
    desk.rollback();
    win->actionNamed("mnDeparture")->trigger();
    EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join('\n').toStdString();
    EXPECT_FALSE(win->UniConn().writeOutcomeUnknown());
    const auto shown = [&] {
        QStringList cells;
        for (double day = today - 1; day < today + 2; ++day)
            cells << BoardCells::textOf(win, "9", day);
        return cells;
    };
    const QStringList board = shown();
    EXPECT_NE(board, (QStringList{QString(), QStringLiteral("Κ"), QStringLiteral("Π")}));
    win->LoadRooms();
    win->RefreshGrid();
    EXPECT_EQ(shown(), board);
}

// On a server set to READ COMMITTED, two desks that find a day empty at once
// still leave one row of it: the program's sessions read at REPEATABLE READ,
// where each desk's locking read holds the place of the missing row. The
// second insert then meets the first desk's hold, and InnoDB gives one of the
// two desks up (a deadlock), with nothing of it written. The program's action
// is then run again: it reads the other desk's row and changes it, or inserts
// its own where the other desk was given up.
using ReadCommittedServer = PrivateServerTest;

TEST_P(ReadCommittedServer, twoDesksFindingADayEmptyAtOnceLeaveOneRowOfIt)
{
    bookRoom("102", today - 1, today + 4);
    db().executeRaw(QStringLiteral("SET GLOBAL TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    startProgram();
    const qlonglong program = connectionId(win->UniConn());
    ASSERT_NE(program, 0);

    // The other desk reads the day as this program does and inserts its row
    // once this desk's insert waits.
    std::atomic<bool> read{false};
    std::atomic<bool> waited{false};
    bool otherWrote = false;
    std::thread other([&] {
        try {
            Database otherDesk(QStringLiteral("other"));
            TestMariaDb::open(otherDesk, mysqlDbName);
            otherDesk.transaction();
            try {
                EXPECT_TRUE(CleaningTable(otherDesk).dayNotes("102", today + 2, true).isEmpty());
                read = true;
                waited = awaitLockWait(otherDesk, program);
                BoardCells::addRow(otherDesk, "102", today + 2, ActionCode::Sheets);
                otherDesk.commit();
                otherWrote = true;
            } catch (const DbLockedError &) {
                otherDesk.rollback();
            }
        } catch (const DbError &e) {
            ADD_FAILURE() << e.what();
        }
        read = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return read.load(); }, 10000));
    BoardCells::select(win, "102", today + 2);
    win->actionNamed("mnCleaning")->trigger();
    other.join();

    EXPECT_TRUE(waited);
    // Whichever desk the server gave up, the day holds one row, the program's action.
    SCOPED_TRACE(otherWrote ? "the program was run again" : "the other desk was given up");
    EXPECT_EQ(cleaningOf("102"), QStringList{cleaningRow(2, ActionCode::Cleaning)});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(BoardCells::textOf(win, "102", today + 2), QStringLiteral("Κ"));
}

INSTANTIATE_TEST_SUITE_P(Engines, DeskLocks, ::testing::Values(DbEngine::MySQL), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, FrozenServer, ::testing::Values(DbEngine::MySQL), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, ReadCommittedServer, ::testing::Values(DbEngine::MySQL), engineName);
