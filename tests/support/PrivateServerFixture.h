#pragma once
// The whole program on a MariaDB server of the test's own (PrivateMariaDb),
// for tests that restart or freeze the server or drop its connections.
#include "BookingsFixture.h"
#include "PrivateMariaDb.h"

class PrivateServerTest : public BookingsTest {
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

    PrivateMariaDb server;
};

// The whole program on one server of the suite's own, started before the
// suite's first test with the given options beside the tests' own (a server
// set otherwise than the shared one, or one whose counters no other test
// moves), and stopped after its last.
class SuiteServerTest : public BookingsTest {
protected:
    static void startSuiteServer(const QStringList &serverOptions = {})
    {
        suiteServer = new PrivateMariaDb;
        suiteServerUp = suiteServer->start(serverOptions);
        suiteServer->use();
    }
    static void stopSuiteServer()
    {
        delete suiteServer;
        suiteServer = nullptr;
    }
    void SetUp() override
    {
        BookingsTest::SetUp();
        ASSERT_TRUE(suiteServerUp) << "the suite's own MariaDB did not start";
    }

    static inline PrivateMariaDb *suiteServer = nullptr;
    static inline bool suiteServerUp = false;
};
