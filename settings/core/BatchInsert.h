#pragma once
#include "Database.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Inserts many rows into one table, in the way that is fastest on the engine.
// On MySQL through multi-row INSERT statements, each prepared once and run per
// batch of rows: one round trip to the server per batch instead of three per
// row. On SQLite through one single-row INSERT prepared once on the engine's
// own interface and run per row: there a multi-row statement inside a
// transaction keeps a statement journal that spills into temporary files, and
// the generic query costs more per row than the insert itself. Runs inside the
// caller's transaction; a failing row or batch throws DbError, on MySQL as
// every statement of the connection does (DbLockedError for a lock that
// another desk held too long, the connection's texts for a lost connection).
class BatchInsert {
public:
    // The table and column names are the program's own constants, joined into the statement.
    BatchInsert(Database &db, const char *fixedTableName, const QStringList &fixedColumns, int batchRows = 200);
    ~BatchInsert();
    BatchInsert(const BatchInsert &) = delete;
    BatchInsert &operator=(const BatchInsert &) = delete;

    // One row, its values in the order of the columns.
    void add(const QVariantList &row);
    // Inserts the rows still waiting; call it before the transaction commits.
    void finish();

private:
    QString statement(int rows) const;
    void run(QSqlQuery &query);
    void insertRow(const QVariantList &row);
    [[noreturn]] void failSqlite() const;

    Database &m_db;
    QString m_table;
    QStringList m_columns;
    int m_batchRows;
    QVariantList m_waiting;              // the values of the rows not yet inserted, row after row
    std::unique_ptr<QSqlQuery> m_full;   // prepared for a whole batch, on its first use
    sqlite3 *m_sqlite = nullptr;         // SQLite: the connection's handle
    sqlite3_stmt *m_row = nullptr;       // and the single-row statement, on its first use
};
