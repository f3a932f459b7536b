#pragma once
#include "Database.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <memory>

// Inserts many rows into one table through multi-row INSERT statements, each
// prepared once and run per batch of rows: one round trip to a MySQL server per
// batch instead of three per row. Runs inside the caller's transaction; a
// failing batch throws DbError.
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

    Database &m_db;
    QString m_table;
    QStringList m_columns;
    int m_batchRows;
    QVariantList m_waiting;              // the values of the rows not yet inserted, row after row
    std::unique_ptr<QSqlQuery> m_full;   // prepared for a whole batch, on its first use
};
