/*
 * Inserts rows into one table in one of two ways. On MySQL each row's values join m_waiting until
 * a batch is full; a multi-row statement, prepared once, then binds them by position and runs
 * through the Database, and finish sends what is left with a statement sized to it. On SQLite each
 * add binds and steps one single-row statement prepared on the connection's handle, then resets
 * that statement for the next row.
 */
#include "BatchInsert.h"
#include "AppError.h"
#include "RowCursor.h"

#include <sqlite3.h>

BatchInsert::BatchInsert(Database &db, const char *fixedTableName, const QStringList &fixedColumns, int batchRows)
    : m_db(db), m_table(QLatin1String(fixedTableName)), m_columns(fixedColumns)
{
    // SQLite before 3.32 takes at most 999 parameters in one statement.
    m_batchRows = qBound(1, batchRows, 999 / qMax(1, int(m_columns.size())));
    // The bound keeps a batch under 999 parameters: with 5 columns and 200 rows asked, 999 / 5
    // gives batches of 199 rows. A non-null handle means SQLite, where every row goes alone
    // through insertRow.
    m_sqlite = sqliteHandle(db);
    if (m_sqlite)
        m_batchRows = 1;
    else
        m_waiting.reserve(m_batchRows * m_columns.size());
}

BatchInsert::~BatchInsert()
{
    // m_row stays null when no row was added on SQLite or on MySQL, and finalizing a null
    // statement does nothing.
    sqlite3_finalize(m_row);
}

QString BatchInsert::statement(int rows) const
{
    // With 3 columns and 2 rows the result reads "INSERT INTO t ( a, b, c ) VALUES ( ?, ?, ? ), (
    // ?, ?, ? )".
    QString marks = QStringLiteral("( ?");
    for (int i = 1; i < m_columns.size(); ++i)
        marks += QStringLiteral(", ?");
    marks += QStringLiteral(" )");
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << marks;
    return QStringLiteral("INSERT INTO %1 ( %2 ) VALUES %3")
        .arg(m_table, m_columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

void BatchInsert::add(const QVariantList &row)
{
    if (m_sqlite) {
        insertRow(row);
        return;
    }
    for (int i = 0; i < m_columns.size(); ++i)
        m_waiting << row.value(i);
    // A batch is full only when it holds m_batchRows times the number of columns values; a short
    // row still adds one value per column, padded with null QVariants.
    if (m_waiting.size() < m_batchRows * m_columns.size())
        return;
    // Prepared on the first full batch and reused for every later one.
    if (!m_full)
        m_full = std::make_unique<QSqlQuery>(m_db.prepare(statement(m_batchRows)));
    run(*m_full);
}

void BatchInsert::finish()
{
    if (m_waiting.isEmpty())
        return;
    // The rest is always whole rows: 450 waiting values with 3 columns give a statement for 150
    // rows.
    QSqlQuery rest = m_db.prepare(statement(m_waiting.size() / m_columns.size()));
    run(rest);
}

void BatchInsert::run(QSqlQuery &query)
{
    // Positions follow m_waiting row after row, matching the marks of statement().
    for (int i = 0; i < m_waiting.size(); ++i)
        query.bindValue(i, Database::boundValue(m_waiting.at(i)));
    // Through the connection, which tells another desk's lock and a lost connection.
    m_db.executePrepared(query);
    m_waiting.clear();
}

void BatchInsert::failSqlite() const
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_sqlite)));
}

void BatchInsert::insertRow(const QVariantList &row)
{
    // Prepared on the first row and kept until the destructor.
    if (!m_row && sqlite3_prepare_v2(m_sqlite, statement(1).toUtf8().constData(), -1, &m_row, nullptr) != SQLITE_OK)
        failSqlite();
    // Each value bound as the generic query binds it, so that the rows read back the same.
    for (int i = 0; i < m_columns.size(); ++i) {
        const QVariant value = row.value(i);
        const int column = i + 1;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_row, column, value.toInt());
            break;
        case QMetaType::UInt:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(m_row, column, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_row, column, value.toDouble());
            break;
        default:
            // A null value of any type but text (a null date, say) becomes SQL NULL; a null text
            // falls through to the empty text.
            if (value.isNull() && value.typeId() != QMetaType::QString) {
                rc = sqlite3_bind_null(m_row, column);
            } else {
                // A null text is bound as an empty one: the tables hold empty texts.
                const QString text = value.toString();
                const void *chars = text.isNull() ? static_cast<const void *>(u"") : text.utf16();
                // The length is in bytes, two per UTF-16 unit, and SQLITE_TRANSIENT makes SQLite
                // copy the text before the local string goes.
                rc = sqlite3_bind_text16(m_row, column, chars, int(text.size() * 2), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            failSqlite();
    }
    const int rc = sqlite3_step(m_row);
    // Reset before the check, so that the statement can take the next row even after this one
    // failed.
    sqlite3_reset(m_row);
    if (rc != SQLITE_DONE)
        failSqlite();
}
