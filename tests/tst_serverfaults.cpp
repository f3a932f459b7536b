// The MySQL connection when its server restarts, stops answering or drops the
// connection, on a server of the test's own (the shared one serves other tests).
#include "ActionCode.h"
#include "BookingsFixture.h"
#include "AppError.h"
#include "PrivateMariaDb.h"

#include <QAction>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const char *const NoDepartures = "Δέν υπάρχουν αναχωρήσεις σήμερα.";

// Wakes a frozen server if the work in the main thread has not returned
// within a generous bound, so that a hanging connection fails the test
// instead of blocking it.
class Watchdog {
public:
    Watchdog(PrivateMariaDb &server, int seconds)
        : m_thread([this, &server, seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                  m_fired = true;
                  server.thaw();
              }
          })
    {
    }
    ~Watchdog() { finish(); }
    // The work returned; true when it did so before the watchdog had to wake the server.
    bool finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return !m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

}

class ServerFaultTest : public BookingsTest {
protected:
    void SetUp() override
    {
        BookingsTest::SetUp();
        // Shorter time-outs than the program's keep the frozen-server case quick,
        // yet leave a busy machine time to answer the other statements.
        Database::setMySqlTimeout(8);
        ASSERT_TRUE(server.start()) << "the test's own MariaDB did not start";
        server.use();
    }
    void TearDown() override
    {
        // Woken first: the program's connections are closed before the server stops.
        server.thaw();
        BookingsTest::TearDown();
        server.release();
        server.stop();
        Database::setMySqlTimeout(20);
    }
    void departuresAction() { win->actionNamed("mnDeparture")->trigger(); }

    PrivateMariaDb server;
};

TEST_P(ServerFaultTest, afterARestartTheNextActionReconnectsAndWritesOnce)
{
    bookRoom("9", today - 2, today);
    addCleaning("9", today - 1, ActionCode::Cleaning);
    startProgram();
    ASSERT_TRUE(server.restart());

    prompter.yesNoAnswers = {true, true};
    departuresAction();
    // The first action after the restart either reports the lost connection or
    // already works on a new one; the next one works in any case.
    const qsizetype errorsAfterFirst = prompter.errors.size();
    EXPECT_LE(errorsAfterFirst, 1) << prompter.errors.join('\n').toStdString();
    departuresAction();
    EXPECT_EQ(prompter.errors.size(), errorsAfterFirst) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.messages.size(), errorsAfterFirst == 0 ? 1 : 0);

    EXPECT_EQ(dump("departures"), QStringList{QStringLiteral("room_number=9 departure=%1").arg(today)});
    EXPECT_EQ(dump("archive").size(), 3);
    EXPECT_TRUE(boardRooms().isEmpty());
}

TEST_P(ServerFaultTest, aFrozenServerGivesAnErrorAndTheProgramGoesOnWhenItWakes)
{
    Database::setMySqlTimeout(2);
    startProgram();
    server.freeze();
    {
        Watchdog watchdog(server, 30);
        departuresAction();
        EXPECT_TRUE(watchdog.finish()) << "the action waited for the frozen server";
    }
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_FALSE(prompter.errors[0].trimmed().isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());

    server.thaw();
    departuresAction();
    EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(prompter.messages, QStringList{QString::fromUtf8(NoDepartures)});
}

TEST_P(ServerFaultTest, aConnectionLostInsideATransactionIsOpenedAgainOnlyAfterItEnds)
{
    prepareDatabase();
    Database desk(QStringLiteral("desk"));
    TestMariaDb::open(desk, mysqlDbName);
    const auto dropDesk = [&] {
        QSqlQuery id = desk.exec(QStringLiteral("SELECT CONNECTION_ID()"));
        ASSERT_TRUE(id.next());
        db().executeRaw(QStringLiteral("KILL CONNECTION ") + QString::number(id.value(0).toLongLong()));
    };
    const QString insert = QStringLiteral("INSERT INTO rooms (room_number, room_pax) VALUES (:n, 2)");

    desk.transaction();
    desk.execute(insert, {{"n", QStringLiteral("1")}});
    dropDesk();
    // The transaction's first row is gone with the connection: its later
    // statements fail rather than go on, on a new connection, without it.
    EXPECT_THROW(desk.execute(insert, {{"n", QStringLiteral("2")}}), DbError);
    EXPECT_THROW(desk.execute(insert, {{"n", QStringLiteral("3")}}), DbError);
    desk.rollback();
    EXPECT_EQ(desk.execute(insert, {{"n", QStringLiteral("4")}}), 1);

    // Outside a transaction the statement after the loss reports it or runs on
    // a new connection; it never runs twice.
    dropDesk();
    int tries = 0;
    for (bool done = false; !done && tries < 2; ++tries) {
        try {
            desk.execute(insert, {{"n", QStringLiteral("5")}});
            done = true;
        } catch (const DbError &) {
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM rooms")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM rooms WHERE room_number IN ('4', '5')")).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerFaultTest, ::testing::Values(DbEngine::MySQL), engineName);
