#include "Database.h"
#include "AppError.h"

#include <QFile>
#include <QSqlError>
#include <QStringList>

namespace {

QString errorText(const QSqlError &error)
{
    QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Database error") : text;
}

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            statements << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

}

static void initSchemaResource()
{
    // The schema lives in the static core library; its resource must be registered by hand.
    Q_INIT_RESOURCE(schema);
}

QString sqliteSchemaScript()
{
    initSchemaResource();
    QFile file(QStringLiteral(":/sql/sqlite.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

ServerAddress parseServer(const QString &server)
{
    ServerAddress address{server, 0};
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && server.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int port = server.mid(colon + 1).toInt(&ok);
        if (ok)
            address.port = port;
        address.host = server.left(colon);
    }
    return address;
}

Database::Database(const QString &connectionName)
    : m_name(connectionName)
{
}

Database::~Database()
{
    close();
}

QSqlDatabase Database::db() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && db().isOpen();
}

void Database::open(const QString &engine, const QString &server, const QString &user,
                    const QString &password, const QString &dbName)
{
    close();
    QString driver;
    if (engine == QLatin1String("SQLite"))
        driver = QStringLiteral("QSQLITE");
    else if (engine == QLatin1String("MySQL"))
        driver = QStringLiteral("QMYSQL");
    else
        throw DbError(QStringLiteral("Unknown database provider \"%1\"").arg(engine));

    m_engine = engine;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(driver, m_name);
        if (driver == QLatin1String("QSQLITE")) {
            if (dbName.trimmed().isEmpty())
                throw DbError(QStringLiteral("No database file name is set"));
            d.setDatabaseName(dbName);
        } else {
            const ServerAddress address = parseServer(server);
            if (address.port > 0)
                d.setPort(address.port);
            d.setHostName(address.host);
            d.setUserName(user);
            d.setPassword(password);
            d.setDatabaseName(dbName);
            // Also the set-up's administrator connection: an unreachable server is
            // reported within seconds rather than holding the window for minutes.
            d.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=20"));
        }
        if (!d.open()) {
            const QString message = errorText(d.lastError());
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(message);
        }
    }
    if (isMySql())
        executeRaw(QStringLiteral("SET NAMES utf8mb4"));
    else
        ensureSqliteSchema();
}

void Database::ensureSqliteSchema()
{
    // A new or empty file gets the tables; a file that holds any of them is left alone.
    QSqlQuery q = exec(QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
        "('rooms', 'cleaning', 'archive', 'departures')"));
    if (q.next() && q.value(0).toInt() == 0) {
        transaction();
        try {
            runScript(sqliteSchemaScript());
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase d = QSqlDatabase::database(m_name, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery Database::exec(const QString &sql, SqlParams params)
{
    return run(sql, params.begin(), params.end());
}

QSqlQuery Database::run(const QString &sql, const SqlParam *first, const SqlParam *last)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected"));
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()));
    for (; first != last; ++first) {
        const SqlParam &p = *first;
        // A null text would be bound as NULL; the tables hold empty texts instead.
        if (p.second.typeId() == QMetaType::QString && p.second.toString().isNull())
            q.bindValue(QLatin1Char(':') + QLatin1String(p.first), QStringLiteral(""));
        else
            q.bindValue(QLatin1Char(':') + QLatin1String(p.first), p.second);
    }
    if (!q.exec())
        throw DbError(errorText(q.lastError()));
    return q;
}

int Database::execute(const QString &sql, SqlParams params)
{
    QSqlQuery q = exec(sql, params);
    return q.numRowsAffected();
}

int Database::execute(const QString &sql, const QVector<SqlParam> &params)
{
    QSqlQuery q = run(sql, params.constData(), params.constData() + params.size());
    return q.numRowsAffected();
}

void Database::executeRaw(const QString &sql)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected"));
    QSqlQuery q(db());
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()));
}

void Database::transaction()
{
    if (!isOpen() || !db().transaction())
        throw DbError(errorText(db().lastError()));
}

void Database::commit()
{
    QSqlDatabase d = db();
    if (!d.commit())
        throw DbError(errorText(d.lastError()));
}

void Database::rollback()
{
    if (isOpen())
        db().rollback();
}

void Database::runScript(const QString &scriptText)
{
    for (const QString &statement : splitScript(scriptText))
        executeRaw(statement);
}

void Database::emptyTable(const char *fixedTableName, Emptying how)
{
    const QString table = QLatin1String(fixedTableName);
    const bool truncate = isMySql() && how == Emptying::Fast;
    executeRaw((truncate ? QStringLiteral("TRUNCATE TABLE ") : QStringLiteral("DELETE FROM ")) + table);
}
