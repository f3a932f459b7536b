#include "ProgramSchema.h"
#include "AppError.h"
#include "Database.h"

#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>

const std::vector<ProgramSchema::Table> &ProgramSchema::tables()
{
    static const std::vector<Table> list{
        {"rooms", {"room_number", "room_pax", "book_pax", "book_baby", "double_bed", "arrival", "departure"}},
        {"cleaning", {"action_id", "room_number", "cleaning_date", "cleaning_action", "cleaning_note"}},
        {"archive", {"room_number", "cleaning_action", "cleaning_date"}},
        {"departures", {"room_number", "departure"}},
    };
    return list;
}

const char *const ProgramSchema::StagingSuffix = "_restore_new";
const char *const ProgramSchema::SwappedOutSuffix = "_restore_old";

namespace {

// Runs a statement with at most one text parameter and hands the first column
// of each row to row. A statement that fails throws DbError with the engine's
// reason (a file that is no database, another desk's lock held too long).
template <typename Row>
void sqliteRows(sqlite3 *db, const char *sql, const QByteArray &parameter, Row row)
{
    if (!db)
        throw DbError(QStringLiteral("The database is not connected"));
    sqlite3_stmt *statement = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (result == SQLITE_OK) {
        if (!parameter.isNull())
            sqlite3_bind_text(statement, 1, parameter.constData(), int(parameter.size()), SQLITE_TRANSIENT);
        while ((result = sqlite3_step(statement)) == SQLITE_ROW)
            row(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    }
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE)
        throw DbError(reason);
}

}

ProgramSchema ProgramSchema::ofSqlite(sqlite3 *db)
{
    ProgramSchema schema;
    QStringList names;
    sqliteRows(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
               QByteArray(), [&](const QString &name) { names << name; });
    for (const QString &name : names) {
        // SQLite takes table names without regard to capitals, as column names.
        QStringList &columns = schema.m_columns[name.toLower()];
        sqliteRows(db, "SELECT name FROM pragma_table_info(?1)", name.toUtf8(),
                   [&](const QString &column) { columns << column.toLower(); });
    }
    sqliteRows(db, "SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY type, name",
               QByteArray(), [&](const QString &object) { schema.m_triggersAndViews << object; });
    return schema;
}

ProgramSchema ProgramSchema::ofMySql(Database &db, const QString &database)
{
    ProgramSchema schema;
    const Qt::CaseSensitivity cs = databaseNameCase(db);
    // information_schema may compare the name without regard to capitals on
    // any server; on one that tells "Hotel" from "hotel" the rows of the other go.
    QSqlQuery q = db.exec(QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                                         "WHERE TABLE_SCHEMA = :db"),
                          {{"db", database}});
    while (q.next())
        if (q.value(0).toString().compare(database, cs) == 0)
            schema.m_columns[q.value(1).toString()] << q.value(2).toString().toLower();
    return schema;
}

Qt::CaseSensitivity ProgramSchema::databaseNameCase(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT @@lower_case_table_names"));
    return q.next() && q.value(0).toInt() != 0 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

QStringList ProgramSchema::missing(const QString &suffix) const
{
    QStringList lacking;
    for (const Table &table : tables()) {
        const QString name = QLatin1String(table.name) + suffix;
        const auto found = m_columns.constFind(name);
        if (found == m_columns.constEnd()) {
            lacking << name;
            continue;
        }
        for (const QString &column : table.columns)
            if (!found->contains(column))
                lacking << name + QLatin1Char('.') + column;
    }
    return lacking;
}

QStringList ProgramSchema::foreignTables() const
{
    // The program's table whose columns a table of that name must hold; none for another name.
    const auto ownTable = [](const QString &name) -> const Table * {
        for (const Table &table : tables()) {
            const QLatin1String own(table.name);
            if (name == own || name == own + QLatin1String(StagingSuffix) || name == own + QLatin1String(SwappedOutSuffix))
                return &table;
        }
        return nullptr;
    };
    QStringList foreign;
    for (auto it = m_columns.constBegin(); it != m_columns.constEnd(); ++it) {
        const Table *own = ownTable(it.key());
        const bool whole = own && std::all_of(own->columns.begin(), own->columns.end(), [&](const QString &column) { return it->contains(column); });
        if (!whole)
            foreign << it.key();
    }
    return foreign;
}
