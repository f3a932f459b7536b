#include "SqliteCopy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <sqlite3.h>

namespace SqliteCopy {

namespace {

// As long as the program waits for a server that does not answer.
constexpr int LockWaitMs = 20000;
constexpr int RetryPauseMs = 20;

QString engineError(sqlite3 *db, int code)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
}

}

Handle::Handle(const QString &file, bool readOnly)
{
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_error = engineError(m_db, rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, LockWaitMs);
}

Handle::~Handle()
{
    sqlite3_close(m_db);
}

bool copy(sqlite3 *source, sqlite3 *dest, QString &why)
{
    if (!source || !dest) {
        why = QStringLiteral("The database is not connected");
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup) {
        why = engineError(dest, SQLITE_ERROR);
        return false;
    }
    // All pages in one step: the source is read under one lock, so another
    // desk's write cannot fall between two halves of the copy.
    const QDeadlineTimer deadline(LockWaitMs);
    int rc;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !deadline.hasExpired())
            sqlite3_sleep(RetryPauseMs);
        else
            break;
    } while (true);
    // finish rolls back whatever the destination took in when the copy did not end.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) {
        why = QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finished));
        return false;
    }
    return true;
}

bool isWhole(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    // One row "ok" for a whole database; otherwise a row per fault.
    bool whole = sqlite3_step(statement) == SQLITE_ROW
        && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "ok") == 0
        && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return whole;
}

}
