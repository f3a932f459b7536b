#pragma once
#include <QString>

struct sqlite3;

// Whole-database copies through SQLite's online backup interface: the engine
// reads a consistent state of the source while other desks write, and writes
// the destination in one journalled transaction, so that a copy that fails or
// is killed half-way leaves the destination as it was.
namespace SqliteCopy {

// A connection of the engine's own, closed with the object.
class Handle {
public:
    // Opens file for reading and writing (created when missing), or for reading only.
    Handle(const QString &file, bool readOnly);
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    sqlite3 *get() const { return m_db; }
    // Why the file could not be opened; empty when it is open.
    QString error() const { return m_error; }
private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

// Copies the whole main database of source over the main database of dest.
// Locks that other desks hold are waited for, up to about 20 seconds. False
// with the reason in why when the copy failed; dest is then unchanged.
bool copy(sqlite3 *source, sqlite3 *dest, QString &why);

// True when PRAGMA integrity_check finds the database whole.
bool isWhole(sqlite3 *db);

}
