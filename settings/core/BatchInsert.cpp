#include "BatchInsert.h"
#include "AppError.h"

#include <QSqlError>

BatchInsert::BatchInsert(Database &db, const char *fixedTableName, const QStringList &fixedColumns, int batchRows)
    : m_db(db), m_table(QLatin1String(fixedTableName)), m_columns(fixedColumns)
{
    // SQLite before 3.32 takes at most 999 parameters in one statement.
    m_batchRows = qBound(1, batchRows, 999 / qMax(1, int(m_columns.size())));
    m_waiting.reserve(m_batchRows * m_columns.size());
}

BatchInsert::~BatchInsert() = default;

QString BatchInsert::statement(int rows) const
{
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
    for (int i = 0; i < m_columns.size(); ++i)
        m_waiting << row.value(i);
    if (m_waiting.size() < m_batchRows * m_columns.size())
        return;
    if (!m_full) {
        m_full = std::make_unique<QSqlQuery>(m_db.db());
        if (!m_full->prepare(statement(m_batchRows)))
            throw DbError(m_full->lastError().text());
    }
    run(*m_full);
}

void BatchInsert::finish()
{
    if (m_waiting.isEmpty())
        return;
    QSqlQuery rest(m_db.db());
    if (!rest.prepare(statement(m_waiting.size() / m_columns.size())))
        throw DbError(rest.lastError().text());
    run(rest);
}

void BatchInsert::run(QSqlQuery &query)
{
    for (int i = 0; i < m_waiting.size(); ++i) {
        const QVariant &value = m_waiting.at(i);
        // A null text would be bound as NULL; the tables hold empty texts instead.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.bindValue(i, QStringLiteral(""));
        else
            query.bindValue(i, value);
    }
    if (!query.exec())
        throw DbError(query.lastError().text().trimmed());
    m_waiting.clear();
}
