#include "SqliteCopy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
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

// The file as a URI that opens it immutable: the engine then reads the file
// alone and writes nothing beside it.
QByteArray immutableUri(const QString &file)
{
    QString path = QFileInfo(file).absoluteFilePath();
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));   // a drive letter: file:///C:/...
    return "file://" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
}

}

Handle::Handle(const QString &file, Access access)
{
    int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    QByteArray name = QFile::encodeName(file);
    // A WAL file beside the backup may hold committed data, which an immutable open would not read.
    if (access == Access::Untouched && !QFileInfo::exists(file + QStringLiteral("-wal"))) {
        name = immutableUri(file);
        flags |= SQLITE_OPEN_URI;
    }
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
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

QStringList tables(sqlite3 *db)
{
    QStringList names;
    sqlite3_stmt *statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr) != SQLITE_OK)
        return names;
    while (sqlite3_step(statement) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return names;
}

namespace {

// Runs a journal_mode pragma and gives its answer, the mode in force.
QString journalPragma(sqlite3 *db, const QByteArray &pragma)
{
    sqlite3_stmt *statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, pragma.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return QString();
    QString mode;
    if (sqlite3_step(statement) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))).toLower();
    sqlite3_finalize(statement);
    return mode;
}

}

QString journalMode(sqlite3 *db)
{
    return journalPragma(db, "PRAGMA journal_mode");
}

bool setJournalMode(sqlite3 *db, const char *mode)
{
    return journalPragma(db, QByteArray("PRAGMA journal_mode = ") + mode) == QLatin1String(mode);
}

}
