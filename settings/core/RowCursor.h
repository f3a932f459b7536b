#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

class Database;
struct sqlite3;

// Reads the rows of a fixed SELECT (no parameters) one after the other. On an
// SQLite database it reads through the engine's own interface, which is several
// times faster than the generic query for the tens of thousands of rows that
// the board reads at each build; on MySQL it uses the generic query.
// A failure throws DbError, as every statement does.
class RowCursor {
public:
    RowCursor(Database &db, const char *sql);
    ~RowCursor();
    RowCursor(const RowCursor &) = delete;
    RowCursor &operator=(const RowCursor &) = delete;

    // Steps to the next row; false after the last one.
    bool next();
    int integer(int column) const;
    double real(int column) const;
    // The column's text as UTF-8, valid until the next step.
    QByteArray utf8(int column) const;
    // The column's length in bytes of UTF-8 (0 for an empty text).
    int byteLength(int column) const;
    // Ends the statement before the last row (also done by the destructor).
    void close();

    class Source;
private:
    std::unique_ptr<Source> m_source;
};

// The engine's own handle of an open SQLite connection, when the driver is the
// one this program links against; nullptr otherwise.
sqlite3 *sqliteHandle(Database &db);
