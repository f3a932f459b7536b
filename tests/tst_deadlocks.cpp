// Two desks whose transactions wait on each other: InnoDB gives one of them up
// as a deadlock's victim and rolls it back, and the program runs its side again
// from the start, without a word to the user, before any error is shown.
#include "ActionCode.h"
#include "AppError.h"
#include "CleaningTable.h"
#include "LockWaits.h"
#include "PrivateServerFixture.h"
#include "Transaction.h"

#include <QTest>
#include <atomic>
#include <functional>
#include <iterator>
#include <thread>

namespace {

// The server's number of a deadlock's victim, and of a lock wait given up.
constexpr int Deadlock = 1213;
constexpr int LockWaitTimeout = 1205;

}

// On a server of the suite's own, whose count of deadlocks is the suite's alone.
class Deadlocks : public SuiteServerTest {
protected:
    static void SetUpTestSuite() { startSuiteServer(); }
    static void TearDownTestSuite() { stopSuiteServer(); }

    // The deadlocks the server has found since it started.
    int deadlocksSoFar() { return scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                                        "WHERE VARIABLE_NAME = 'INNODB_DEADLOCKS'"))
                               .toInt(); }

    // The other desk's transaction has written more than the program's will
    // (rows of the history), so that InnoDB, which gives up the transaction
    // that has done less, picks the program's as the victim.
    static void writeMuch(Database &desk)
    {
        for (int i = 0; i < 50; ++i)
            desk.execute(QStringLiteral("INSERT INTO archive ( room_number, cleaning_action, cleaning_date ) "
                                        "VALUES ( 'other', 1, :day )"),
                         {{"day", i}});
    }
};

using DeadlockRunner = BookingsTest;

// The runner runs the work again only when the server gave its transaction up
// as a deadlock's victim, a bounded number of times, each time from its start
// in a new transaction that sees nothing of the tries before.
TEST_P(DeadlockRunner, onlyADeadlocksVictimIsRunAgainABoundedNumberOfTimes)
{
    prepareDatabase();
    struct Case {
        const char *name;
        std::function<void()> fail;
        int failures;   // tries that fail before one that gets through
        int tries;      // tries made
        bool stored;
    };
    const Case cases[] = {
        {"victim twice", [] { throw DbLockedError(QStringLiteral("deadlock"), Deadlock); }, 2, 3, true},
        {"victim every time", [] { throw DbLockedError(QStringLiteral("deadlock"), Deadlock); }, 99, 4, false},
        {"lock wait given up", [] { throw DbLockedError(QStringLiteral("wait"), LockWaitTimeout); }, 99, 1, false},
        {"another server error", [] { throw DbError(QStringLiteral("duplicate"), 1062); }, 99, 1, false},
        {"an error without a number", [] { throw DbError(QStringLiteral("sqlite")); }, 99, 1, false},
        {"not a database error", [] { throw AppError(QStringLiteral("refused")); }, 99, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().executeRaw(QStringLiteral("DELETE FROM cleaning"));
        int tries = 0;
        QList<int> seen;
        QString error;
        try {
            inWriteTransaction(db(), [&] {
                ++tries;
                seen << scalar(QStringLiteral("SELECT COUNT(*) FROM cleaning")).toInt();
                BoardCells::addRow(db(), "7", today, ActionCode::Cleaning);
                if (tries <= c.failures)
                    c.fail();
            });
        } catch (const AppError &e) {
            error = e.message();
        }
        EXPECT_EQ(tries, c.tries);
        EXPECT_EQ(seen, QList<int>(tries, 0)) << "a try saw the rows of an earlier one";
        EXPECT_EQ(error.isEmpty(), c.stored) << error.toStdString();
        EXPECT_EQ(cleaningOf("7"), c.stored ? QStringList{cleaningRow(0, ActionCode::Cleaning)} : QStringList());
    }
}

// The error of a victim that stays a victim reaches the caller as the server gave it.
TEST_P(DeadlockRunner, theLastTrysErrorGoesOnWithTheServersNumber)
{
    prepareDatabase();
    try {
        inTransaction(db(), [] { throw DbLockedError(QStringLiteral("deadlock"), Deadlock); });
        ADD_FAILURE() << "no error";
    } catch (const DbLockedError &e) {
        EXPECT_EQ(e.serverError(), Deadlock);
        EXPECT_EQ(e.message(), QStringLiteral("deadlock"));
    }
}

// Two desks act at once on empty days in one gap of the cleaning index (one
// room, or rooms next to each other): each locking read of its missing day
// holds the gap, and each insert then waits for the other's hold. The program
// is given up and runs its command again; both desks' rows are stored once.
TEST_P(Deadlocks, aCommandGivenUpAsADeadlocksVictimIsRunAgainAndStoredOnce)
{
    // Each case has rooms of its own, above those of the cases before, so
    // that its days lie in the last gap of the index, where no row of an
    // earlier case (nor one deleted and not yet purged) splits it.
    struct Case {
        const char *item;
        int stays;          // rooms k01, k02... arrived together
        const char *room;   // the program's cell, on day today + 1
        const char *otherRoom;
        int otherDay;       // the other desk's row, a day from today
        QStringList rows;   // "room|row" of the case's rooms after both desks
    };
    const auto row = [](const char *room, int day, int code, const QString &note = QString()) {
        return QLatin1String(room) + QLatin1Char('|') + cleaningRow(day, code, note);
    };
    const Case cases[] = {
        {"mnCleaning", 1, "101", "101", 2, {row("101", 1, ActionCode::Cleaning), row("101", 2, ActionCode::Sheets)}},
        {"mnCleaning", 2, "201", "202", 1, {row("201", 1, ActionCode::Cleaning), row("202", 1, ActionCode::Sheets)}},
        {"popNotesInsert", 1, "301", "301", 2, {row("301", 1, ActionCode::NoteOnly, "note"), row("301", 2, ActionCode::Sheets)}},
        {"mnGroupClean", 2, "401", "402", 2, {row("401", 1, ActionCode::Cleaning), row("402", 1, ActionCode::Cleaning), row("402", 2, ActionCode::Sheets)}},
    };
    for (int k = 0; k < int(std::size(cases)); ++k)
        for (int r = 1; r <= cases[k].stays; ++r)
            bookRoom(QStringLiteral("%1%2").arg(k + 1).arg(r, 2, 10, QLatin1Char('0')), today - 1 - k, today + 4);
    startProgram();
    const qlonglong program = connectionId(win->UniConn());
    ASSERT_NE(program, 0);
    for (int k = 0; k < int(std::size(cases)); ++k) {
        const Case &c = cases[k];
        SCOPED_TRACE(std::string(c.item) + " on " + c.room + ", the other desk on " + c.otherRoom);
        db().executeRaw(QStringLiteral("DELETE FROM archive"));
        const int before = deadlocksSoFar();

        std::atomic<bool> read{false};
        bool waited = false;
        bool otherWrote = false;
        std::thread other([&] {
            try {
                Database otherDesk(QStringLiteral("other"));
                TestMariaDb::open(otherDesk, mysqlDbName);
                otherDesk.transaction();
                try {
                    writeMuch(otherDesk);
                    const QString room = QLatin1String(c.otherRoom);
                    EXPECT_TRUE(CleaningTable(otherDesk).dayNotes(room, today + c.otherDay, true).isEmpty());
                    read = true;
                    waited = awaitLockWait(otherDesk, program);
                    BoardCells::addRow(otherDesk, room, today + c.otherDay, ActionCode::Sheets);
                    otherDesk.commit();
                    otherWrote = true;
                } catch (const DbError &e) {
                    otherDesk.rollback();
                    ADD_FAILURE() << "the other desk: " << e.what();
                }
            } catch (const DbError &e) {
                ADD_FAILURE() << e.what();
            }
            read = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return read.load(); }, 10000));
        prompter.inputAnswers = {QStringLiteral("note")};   // for the note box
        BoardCells::select(win, QLatin1String(c.room), today + 1);
        win->actionNamed(c.item)->trigger();
        other.join();

        EXPECT_TRUE(waited);
        EXPECT_TRUE(otherWrote);
        EXPECT_EQ(deadlocksSoFar(), before + 1);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        prompter.errors.clear();
        QStringList rows;
        for (int r = 1; r <= c.stays; ++r) {
            const QString room = QStringLiteral("%1%2").arg(k + 1).arg(r, 2, 10, QLatin1Char('0'));
            for (const QString &stored : cleaningOf(room))
                rows << room + QLatin1Char('|') + stored;
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM archive")).toInt(), 50);
        // The board shows what is stored.
        EXPECT_EQ(BoardCells::textOf(win, QLatin1String(c.room), today + 1),
                  QLatin1String(c.item) == QLatin1String("popNotesInsert") ? QStringLiteral("*") : QStringLiteral("Κ"));
    }
}

// A statement outside a transaction that the server gives up as a deadlock's
// victim is rolled back whole: it is sent again, and done once.
TEST_P(Deadlocks, aStatementGivenUpAsADeadlocksVictimOutsideATransactionIsSentAgain)
{
    prepareDatabase();
    bookRoom("102", today - 1, today + 4);
    addCleaning("102", today, ActionCode::Cleaning);
    addCleaning("102", today + 1, ActionCode::Towels);
    const QVariant first = scalar(QStringLiteral("SELECT MIN(action_id) FROM cleaning"));
    const QVariant second = scalar(QStringLiteral("SELECT MAX(action_id) FROM cleaning"));
    Database desk(QStringLiteral("desk"));
    TestMariaDb::open(desk, mysqlDbName);
    const qlonglong id = connectionId(desk);
    const int before = deadlocksSoFar();

    // The other desk holds the second row; the deletion takes the first and
    // waits for the second; the other desk then asks for the first.
    std::atomic<bool> held{false};
    bool otherWrote = false;
    std::thread other([&] {
        try {
            Database otherDesk(QStringLiteral("other"));
            TestMariaDb::open(otherDesk, mysqlDbName);
            otherDesk.transaction();
            writeMuch(otherDesk);
            otherDesk.exec(QStringLiteral("SELECT * FROM cleaning WHERE action_id = :id FOR UPDATE"), {{"id", second}});
            held = true;
            if (awaitLockWait(otherDesk, id)) {
                otherDesk.exec(QStringLiteral("SELECT * FROM cleaning WHERE action_id = :id FOR UPDATE"), {{"id", first}});
                otherDesk.commit();
                otherWrote = true;
            }
        } catch (const DbError &e) {
            ADD_FAILURE() << "the other desk: " << e.what();
        }
        held = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 10000));
    try {
        CleaningTable(desk).removeRoom(QStringLiteral("102"));
    } catch (const DbError &e) {
        ADD_FAILURE() << e.what();
    }
    other.join();

    EXPECT_TRUE(otherWrote);
    EXPECT_EQ(deadlocksSoFar(), before + 1);
    EXPECT_TRUE(cleaningOf("102").isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM archive")).toInt(), 50);
}

INSTANTIATE_ENGINES(DeadlockRunner);
INSTANTIATE_TEST_SUITE_P(Engines, Deadlocks, ::testing::Values(DbEngine::MySQL), engineName);
