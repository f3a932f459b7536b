/*
 * Reads the rows of a parameterless SELECT through one of two sources, chosen when the cursor is
 * built. SqliteSource steps a prepared sqlite3 statement when sqliteHandle finds the driver's
 * native handle; otherwise QuerySource walks the QSqlQuery that Database::exec returns. RowCursor
 * forwards every call to the source it owns. The column readers read the current row, so they
 * belong after a next() that returned true. Engine errors become DbError, either in a source's
 * constructor or in its next().
 */
#include "RowCursor.h"
#include "AppError.h"
#include "Database.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

class RowCursor::Source {
public:
    virtual ~Source() = default;
    virtual bool next() = 0;
    virtual int integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QByteArray utf8(int column) const = 0;
    virtual int byteLength(int column) const = 0;
};

namespace {

class SqliteSource : public RowCursor::Source {
public:
    SqliteSource(sqlite3 *handle, const char *sql)
        : m_handle(handle)
    {
        if (sqlite3_prepare_v2(handle, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~SqliteSource() override { sqlite3_finalize(m_statement); }

    bool next() override
    {
        // SQLITE_ROW means a row is ready and SQLITE_DONE means the end; any other code is an
        // error, thrown with the connection's last message.
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    int integer(int column) const override { return sqlite3_column_int(m_statement, column); }
    double real(int column) const override { return sqlite3_column_double(m_statement, column); }
    QByteArray utf8(int column) const override
    {
        // A NULL column gives a null pointer and zero bytes, so it reads as an empty array.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        // No copy: the bytes stay valid until the next step.
        return QByteArray::fromRawData(text ? text : "", sqlite3_column_bytes(m_statement, column));
    }
    int byteLength(int column) const override
    {
        // For an integer 12345 the length is 5.
        sqlite3_column_text(m_statement, column);   // a number counts by its text form
        return sqlite3_column_bytes(m_statement, column);
    }

private:
    [[noreturn]] void fail() const
    {
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    }
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
};

class QuerySource : public RowCursor::Source {
public:
    QuerySource(Database &db, const char *sql)
        : m_query(db.exec(QString::fromUtf8(sql)))
    {
    }
    bool next() override
    {
        // QSqlQuery::next returns false both at the end and on a failure; only lastError tells
        // them apart.
        if (m_query.next())
            return true;
        if (m_query.lastError().isValid())
            throw DbError(m_query.lastError().text());
        return false;
    }
    int integer(int column) const override { return m_query.value(column).toInt(); }
    double real(int column) const override { return m_query.value(column).toDouble(); }
    QByteArray utf8(int column) const override { return m_query.value(column).toString().toUtf8(); }
    // The text is measured after conversion, so "Άλφα" counts 8 bytes, not 4.
    int byteLength(int column) const override { return utf8(column).size(); }

private:
    QSqlQuery m_query;
};

}

sqlite3 *sqliteHandle(Database &db)
{
    if (db.isMySql() || !db.isOpen())
        return nullptr;
    const QVariant handle = db.db().driver()->handle();
    // The driver wraps the connection in a QVariant whose data points at the stored sqlite3
    // pointer, hence the dereference below.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

RowCursor::RowCursor(Database &db, const char *sql)
{
    if (sqlite3 *handle = sqliteHandle(db))
        m_source = std::make_unique<SqliteSource>(handle, sql);
    else
        m_source = std::make_unique<QuerySource>(db, sql);
}

RowCursor::~RowCursor() = default;

// After close() the source is gone, so next() returns false.
bool RowCursor::next() { return m_source && m_source->next(); }
int RowCursor::integer(int column) const { return m_source->integer(column); }
double RowCursor::real(int column) const { return m_source->real(column); }
QByteArray RowCursor::utf8(int column) const { return m_source->utf8(column); }
int RowCursor::byteLength(int column) const { return m_source->byteLength(column); }
void RowCursor::close() { m_source.reset(); }
