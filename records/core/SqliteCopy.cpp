#include "SqliteCopy.h"
#include "StagedFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <initializer_list>
#include <sqlite3.h>

namespace SqliteCopy {

namespace {

// As long as the program waits for a server that does not answer.
constexpr int DefaultLockWaitMs = 20000;
std::atomic<int> lockWaitMs{DefaultLockWaitMs};
constexpr int RetryPauseMs = 20;

// Why the engine gave up with code. The connections are those whose files
// took part, the written one first: where a file could not be opened, read or
// written, the system's reason that the engine kept for the connection says
// why. A full disk is what the engine reports as SQLITE_FULL.
CopyFailure failure(int code, std::initializer_list<sqlite3 *> handles)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return CopyFailure::of(CopyFailure::Code::Locked);
    case SQLITE_FULL:
        return CopyFailure::said(qt_error_string(ENOSPC));
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        for (sqlite3 *db : handles) {
            if (db && sqlite3_system_errno(db) != 0)
                return CopyFailure::said(qt_error_string(sqlite3_system_errno(db)));
        }
        break;
    default:
        break;
    }
    return CopyFailure::said(QString::fromUtf8(sqlite3_errstr(code)));
}

// Copies the whole of the file from into the open file to.
CopyFailure copyBytes(const QString &from, QFile &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return CopyFailure::of(CopyFailure::Code::Unreadable, from, in.errorString());
    constexpr qint64 Chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(Chunk);
        if (in.error() != QFileDevice::NoError)
            return CopyFailure::of(CopyFailure::Code::Unreadable, from, in.errorString());
        if (to.write(bytes) != bytes.size())
            return CopyFailure::of(CopyFailure::Code::Unwritable, to.fileName(), to.errorString());
    }
    if (!to.flush())
        return CopyFailure::of(CopyFailure::Code::Unwritable, to.fileName(), to.errorString());
    return CopyFailure();
}

// The files that the engine makes beside a database, after its path.
const char *const Companions[] = {"-wal", "-shm", "-journal"};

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

Handle::Handle(const QString &file, Access access, const QString &copyFolder)
{
    int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    QByteArray name = QFile::encodeName(file);
    // A WAL file beside the backup may hold committed data, which an immutable
    // open would not read; an open that reads it makes a shared-memory file
    // beside it. The copy takes both and is read alone.
    if (access == Access::Untouched && QFileInfo::exists(file + QStringLiteral("-wal")))
        access = Access::Copy;
    if (access == Access::Copy) {
        if (!makeCopy(file, copyFolder.isEmpty() ? QDir::currentPath() : copyFolder))
            return;
        name = QFile::encodeName(m_copy);
        flags = SQLITE_OPEN_READWRITE;
    } else if (access == Access::Untouched) {
        name = immutableUri(file);
        flags |= SQLITE_OPEN_URI;
    }
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_error = failure(rc, {m_db});
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, lockWaitMs);
}

Handle::~Handle()
{
    sqlite3_close(m_db);
    if (m_copy.isEmpty())
        return;
    for (const char *companion : Companions)
        QFile::remove(m_copy + QLatin1String(companion));
    QFile::remove(m_copy);
}

bool Handle::makeCopy(const QString &file, const QString &folder)
{
    QTemporaryFile main(TempName::pattern(folder, TempName::Restore));
    if (!main.open()) {
        m_error = CopyFailure::of(CopyFailure::Code::FolderUnwritable, folder, main.errorString());
        return false;
    }
    // From here the handle removes the copy and what the engine makes beside it.
    main.setAutoRemove(false);
    m_copy = main.fileName();
    m_error = copyBytes(file, main);
    main.close();
    const QString wal = file + QStringLiteral("-wal");
    if (m_error.isNone() && QFileInfo::exists(wal)) {
        QFile walCopy(m_copy + QStringLiteral("-wal"));
        if (!walCopy.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            m_error = CopyFailure::of(CopyFailure::Code::Unwritable, walCopy.fileName(), walCopy.errorString());
        else
            m_error = copyBytes(wal, walCopy);
    }
    return m_error.isNone();
}

bool copy(sqlite3 *source, sqlite3 *dest, CopyFailure &why)
{
    if (!source || !dest) {
        why = CopyFailure::of(CopyFailure::Code::NotConnected);
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup) {
        why = failure(sqlite3_errcode(dest), {dest});
        return false;
    }
    // All pages in one step: the source is read under one lock, so another
    // desk's write cannot fall between two halves of the copy.
    const QDeadlineTimer deadline(lockWaitMs);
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
        why = failure(rc != SQLITE_DONE ? rc : finished, {dest, source});
        return false;
    }
    return true;
}

void setLockWait(int ms)
{
    lockWaitMs = ms;
}

CopyFailure lastError(sqlite3 *db)
{
    return failure(db ? sqlite3_errcode(db) : SQLITE_MISUSE, {db});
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

// Runs a pragma and gives its answer (for journal_mode the mode in force), lower case.
QString pragmaValue(sqlite3 *db, const QByteArray &pragma)
{
    sqlite3_stmt *statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, pragma.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return QString();
    QString value;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))).toLower();
    sqlite3_finalize(statement);
    return value;
}

}

QString journalMode(sqlite3 *db)
{
    return pragmaValue(db, "PRAGMA journal_mode");
}

bool setJournalMode(sqlite3 *db, const char *mode)
{
    return pragmaValue(db, QByteArray("PRAGMA journal_mode = ") + mode) == QLatin1String(mode);
}

int pageSize(sqlite3 *db)
{
    return pragmaValue(db, "PRAGMA page_size").toInt();
}

}
