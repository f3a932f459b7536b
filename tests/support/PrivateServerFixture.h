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
