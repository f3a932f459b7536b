#pragma once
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
    // file that is there already is read as well.
    Untouched
};

// A connection of the engine's own, closed with the object.
class Handle {
public:
    Handle(const QString &file, Access access);
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    sqlite3 *get() const { return m_db; }
    // Why the file could not be opened (the system's reason where it gave
    // one); empty when it is open.
    QString error() const { return m_error; }
private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

// Copies the whole main database of source over the main database of dest.
// Locks that other desks hold are waited for, up to about 20 seconds. False
// with the reason in why when the copy failed; dest is then unchanged. The
// reason says that another desk holds the database locked, or gives the
// system's reason for a read or write that failed (a full disk among them),
// or else the engine's.
bool copy(sqlite3 *source, sqlite3 *dest, QString &why);
// For tests: how long copy() waits for another desk's lock, in milliseconds
// (20 seconds unless set).
void setLockWait(int ms);

// The reason of the last failure on db, in the words that copy() uses.
QString lastError(sqlite3 *db);

// True when PRAGMA integrity_check finds the database whole.
bool isWhole(sqlite3 *db);

// The names of the tables of the main database.
QStringList tables(sqlite3 *db);

// The journal mode of the main database ("delete", "wal", ...); empty when it cannot be read.
QString journalMode(sqlite3 *db);
// Sets the journal mode; false when the engine refuses it.
bool setJournalMode(sqlite3 *db, const char *mode);

}
