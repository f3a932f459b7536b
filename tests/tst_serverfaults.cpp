// The MySQL connection when its server restarts, stops answering or drops the
// connection, on a server of the test's own (the shared one serves other tests).
#include "ActionCode.h"
#include "AppError.h"
#include "PrivateServerFixture.h"

#include <QAction>

namespace {

const char *const NoDepartures = "Δέν υπάρχουν αναχωρήσεις σήμερα.";

}

class ServerFaultTest : public PrivateServerTest {
protected:
    void departuresAction() { win->actionNamed("mnDeparture")->trigger(); }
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
