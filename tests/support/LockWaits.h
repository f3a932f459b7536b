#pragma once
// Two desks on one MySQL database: a second desk acts once the program's
// statement waits on the server for a lock that the second desk holds.
#include "Database.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <chrono>
#include <functional>
#include <thread>

// Whether the connection `id` waits for a lock now (on rows, or on a table),
// as `watcher` sees it; false when it did not within about ten seconds. The
// server fills INNODB_TRX anew only when it was not read for a tenth of a
// second: a faster poll would keep reading the first answer, and a first
// poll soon after an earlier one (a case before) would read that one's.
inline bool awaitLockWait(Database &watcher, qlonglong id)
{
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        QSqlQuery waiting = watcher.exec(
            QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :id AND "
                           "( STATE = 'Waiting for table metadata lock' OR ID IN ( SELECT trx_mysql_thread_id "
                           "FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT' ) )"),
            {{"id", id}});
        if (waiting.next() && waiting.value(0).toInt() > 0)
            return true;
    }
    return false;
}

// Runs `then` in a thread of its own, on a connection of its own, as soon as
// the connection `id` waits for a lock.
inline std::thread onLockWait(const QString &dbName, qlonglong id, const std::function<void(Database &)> &then)
{
    return std::thread([dbName, id, then] {
        Database watcher(QStringLiteral("watcher"));
        TestMariaDb::open(watcher, dbName);
        if (awaitLockWait(watcher, id))
            then(watcher);
    });
}

// The server's id of a connection.
inline qlonglong connectionId(Database &conn)
{
    QSqlQuery id = conn.exec(QStringLiteral("SELECT CONNECTION_ID()"));
    return id.next() ? id.value(0).toLongLong() : 0;
}
