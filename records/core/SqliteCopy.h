#pragma once
#include "CopyFailure.h"

#include <QString>
#include <QStringList>

struct sqlite3;

// Whole-database copies through SQLite's online backup interface: the engine
// reads a consistent state of the source while other desks write, and writes
// the destination in one journalled transaction, so that a copy that fails or
// is killed half-way leaves the destination as it was.
namespace SqliteCopy {

// How a Handle opens its file.
enum class Access {
    ReadWrite,   // created when missing
    ReadOnly,
    // Reads a file that no one writes (a backup) without writing anything
    // beside it: no locks, no journal, no shared-memory or WAL file. A WAL
    // file that is there already is read as well, through a Copy.
    Untouched,
    // Reads and may change a copy of the file and of its WAL file, made in
    // the handle's copy folder under the program's temporary name
    // (TempName::Restore), readable by the user alone. The copy goes with the
    // handle; one that a killed program left is the start-up clean-up's.
    Copy
};

// A connection of the engine's own, closed with the object.
class Handle {
public:
    // copyFolder: where a Copy is made (a restore: beside the open database,
    // see BackupRestore::restoreCopyFolder); the working folder when none is given.
    Handle(const QString &file, Access access, const QString &copyFolder = QString());
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    sqlite3 *get() const { return m_db; }
    // Why the file could not be opened or copied; none when it is open.
    CopyFailure error() const { return m_error; }
private:
    bool makeCopy(const QString &file, const QString &folder);

    sqlite3 *m_db = nullptr;
    CopyFailure m_error;
    QString m_copy;
};

// Copies the whole main database of source over the main database of dest.
// Locks that other desks hold are waited for, up to about 20 seconds. False
// with the reason in why when the copy failed; dest is then unchanged. The
// reason is that another desk holds the database locked, or the system's
// reason for a read or write that failed (a full disk among them), or else
// the engine's.
bool copy(sqlite3 *source, sqlite3 *dest, CopyFailure &why);
// For tests: how long copy() waits for another desk's lock, in milliseconds
// (20 seconds unless set).
void setLockWait(int ms);

// The reason of the last failure on db, as copy() gives it.
CopyFailure lastError(sqlite3 *db);

// True when PRAGMA integrity_check finds the database whole.
bool isWhole(sqlite3 *db);

// The names of the tables of the main database.
QStringList tables(sqlite3 *db);

// The journal mode of the main database ("delete", "wal", ...); empty when it cannot be read.
QString journalMode(sqlite3 *db);
// Sets the journal mode; false when the engine refuses it.
bool setJournalMode(sqlite3 *db, const char *mode);
// The size of the main database's pages in bytes; 0 when it cannot be read.
int pageSize(sqlite3 *db);

}
