#include "Database.h"
#include "AppError.h"
#include "Globals.h"
#include "ProgramSchema.h"
#include "RowCursor.h"
#include "SettingsTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <iterator>

namespace {

std::atomic<int> mySqlTimeoutSeconds{20};

// The codes of a connection that is gone: the client's "server has gone away"
// and "lost connection" (also after a time-out), and the server's last word
// on a connection that it ends (shutdown, killed).
bool isLostConnection(const QSqlError &error)
{
    static const QStringList codes{QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                   QStringLiteral("1053"), QStringLiteral("1927")};
    return codes.contains(error.nativeErrorCode());
}

// The server gave a statement up after waiting for a lock that another
// connection holds (rows or a table), or chose it as a deadlock's victim: the
// statement has written nothing.
bool isLockWait(const QSqlError &error)
{
    static const QStringList codes{QStringLiteral("1205"), QStringLiteral("1213")};
    return codes.contains(error.nativeErrorCode());
}

QString errorText(const QSqlError &error)
{
    QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Database error") : text;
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
    m_lost = false;
    m_inTransaction = false;
    m_outcomeUnknown = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(driver, m_name);
        if (driver == QLatin1String("QSQLITE")) {
            if (dbName.trimmed().isEmpty())
                throw DbError(SettingsTexts::noDatabaseFileName(Globals::IsGreek()));
            d.setDatabaseName(dbName);
        } else {
            const ServerAddress address = parseServer(server);
            if (address.port > 0)
                d.setPort(address.port);
            d.setHostName(address.host);
            d.setUserName(user);
            d.setPassword(password);
            d.setDatabaseName(dbName);
            // Also the set-up's administrator connection: an unreachable or frozen
            // server is reported within seconds rather than holding the window.
            const QString seconds = QString::number(mySqlTimeout());
            d.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%1;"
                                               "MYSQL_OPT_WRITE_TIMEOUT=%1")
                                    .arg(seconds));
        }
        if (!d.open()) {
            const QSqlError error = d.lastError();
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(errorText(error), errorNumber(error));
        }
    }
    if (isMySql())
        startSession();
    else
        ensureSqliteSchema();
}

void Database::startSession()
{
    runRaw(QStringLiteral("SET NAMES utf8mb4"), Effect::Reads);
    // Strict on every table, whatever the server's own mode: a value too long
    // for its column (or of the wrong type) fails the statement with the
    // server's reason instead of being cut with a warning. The other flags of
    // a server's mode (quoting, grouping) are left out, so that every
    // statement means on each server what it says.
    runRaw(QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'"), Effect::Reads);
    // A change that finds no row of a day and inserts one reads the day with
    // a lock (SELECT ... FOR UPDATE), which holds the place of the missing row
    // only at REPEATABLE READ, InnoDB's default: on a server set to READ
    // COMMITTED two desks could both find the day empty and insert it twice.
    runRaw(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"), Effect::Reads);
    const int wait = mySqlLockWait();
    const SqlParam waits[] = {{"row_wait", wait}, {"table_wait", wait}};
    run(QStringLiteral("SET SESSION innodb_lock_wait_timeout = :row_wait, lock_wait_timeout = :table_wait"),
        std::begin(waits), std::end(waits), Effect::Reads);
}

void Database::ensureSqliteSchema()
{
    // A file without any table (a new or empty one) gets the four tables. A
    // file that holds tables must hold all four with the program's columns:
    // another application's database, with tables of those names or of others
    // alone, or a part of the program's, is not opened, and nothing is written
    // to it. Further tables beside the program's four are left alone.
    const auto check = [this](const ProgramSchema &schema) {
        const QStringList missing = schema.missing();
        if (!missing.isEmpty()) {
            const QString file = QFileInfo(db().databaseName()).absoluteFilePath();
            close();
            throw DbError(SettingsTexts::notProgramDatabaseFile(Globals::IsGreek(), file, missing));
        }
    };
    // Tables once there stay: a file that has them is read without a write
    // lock (also one the user may only read).
    if (const ProgramSchema schema = ProgramSchema::ofSqlite(sqliteHandle(*this)); !schema.isEmpty()) {
        check(schema);
        return;
    }
    // Another copy opening the same new file may be making the tables now:
    // the write lock first, then the look again, so that the second copy
    // finds the first one's tables instead of making them twice.
    writeTransaction();
    try {
        const ProgramSchema schema = ProgramSchema::ofSqlite(sqliteHandle(*this));
        if (schema.isEmpty())
            runScript(sqliteSchemaScript());
        commit();
        if (!schema.isEmpty())
            check(schema);
    } catch (...) {
        if (isOpen())
            rollback();
        throw;
    }
}

void Database::close()
{
    m_lost = false;
    m_inTransaction = false;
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
    return run(sql, params.begin(), params.end(), Effect::Reads);
}

QSqlQuery Database::exec(const QString &sql, const QVector<SqlParam> &params)
{
    return run(sql, params.constData(), params.constData() + params.size(), Effect::Reads);
}

QSqlQuery Database::prepare(const QString &sql)
{
    reconnectIfLost();
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected"));
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        // Preparing changes nothing on the server, so a connection found lost
        // here may be opened again and the statement prepared once more.
        const QSqlError error = q.lastError();
        if (!isMySql() || !isLostConnection(error) || m_inTransaction)
            fail(error);
        q = QSqlQuery();
        reconnect();
        q = QSqlQuery(db());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            fail(q.lastError());
    }
    return q;
}

QVariant Database::boundValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QStringLiteral("");
    return value;
}

QSqlQuery Database::run(const QString &sql, const SqlParam *first, const SqlParam *last, Effect effect)
{
    QSqlQuery q = prepare(sql);
    for (; first != last; ++first)
        q.bindValue(QLatin1Char(':') + QLatin1String(first->first), boundValue(first->second));
    runPrepared(q, effect);
    return q;
}

void Database::runPrepared(QSqlQuery &query, Effect effect)
{
    // A statement that may have reached the server is never sent again,
    // unless the server rolled it back whole as a deadlock's victim.
    for (int tries = 1; !query.exec(); ++tries)
        retryOrFail(query.lastError(), effect, tries);
}

int Database::executePrepared(QSqlQuery &query)
{
    runPrepared(query, Effect::Writes);
    return query.numRowsAffected();
}

int Database::execute(const QString &sql, SqlParams params)
{
    QSqlQuery q = run(sql, params.begin(), params.end(), Effect::Writes);
    return q.numRowsAffected();
}

int Database::execute(const QString &sql, const QVector<SqlParam> &params)
{
    QSqlQuery q = run(sql, params.constData(), params.constData() + params.size(), Effect::Writes);
    return q.numRowsAffected();
}

void Database::executeRaw(const QString &sql)
{
    runRaw(sql, Effect::Writes);
}

void Database::runRaw(const QString &sql, Effect effect)
{
    reconnectIfLost();
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not connected"));
    QSqlQuery q(db());
    for (int tries = 1; !q.exec(sql); ++tries)
        retryOrFail(q.lastError(), effect, tries);
}

void Database::retryOrFail(const QSqlError &error, Effect effect, int tries)
{
    // Inside a transaction the victim's earlier statements are gone with it:
    // the whole transaction is run again (inTransaction), not this statement.
    if (m_inTransaction || !isMySql() || errorNumber(error) != DeadlockVictim || tries >= DeadlockTries)
        fail(error, effect);
    pauseAfterDeadlock();
}

void Database::transaction()
{
    reconnectIfLost();
    if (!isOpen())
        throw DbError(errorText(db().lastError()));
    if (!db().transaction()) {
        // Starting a transaction writes nothing: on a connection found lost it
        // may be tried once more on a new one.
        const QSqlError error = db().lastError();
        if (!isMySql() || !isLostConnection(error))
            fail(error);
        reconnect();
        if (!db().transaction())
            fail(db().lastError());
    }
    m_inTransaction = true;
}

void Database::writeTransaction()
{
    if (isMySql()) {
        transaction();
        return;
    }
    // The driver's own start is a deferred BEGIN, which takes the write lock
    // only at the first change; its commit and rollback end this one as well.
    executeRaw(QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
}

void Database::commit()
{
    m_inTransaction = false;
    QSqlDatabase d = db();
    if (!d.commit())
        fail(d.lastError(), Effect::Writes);
}

void Database::rollback()
{
    m_inTransaction = false;
    if (isOpen())
        db().rollback();
}

int Database::errorNumber(const QSqlError &error) const
{
    return isMySql() ? error.nativeErrorCode().toInt() : 0;
}

bool Database::isDeadlockVictim(const DbError &error)
{
    return error.serverError() == DeadlockVictim;
}

void Database::pauseAfterDeadlock()
{
    QThread::msleep(QRandomGenerator::global()->bounded(10, 60));
}

void Database::setMySqlTimeout(int seconds)
{
    mySqlTimeoutSeconds = seconds;
}

int Database::mySqlTimeout()
{
    return mySqlTimeoutSeconds;
}

int Database::mySqlLockWait()
{
    return qMax(1, mySqlTimeout() / 2);
}

void Database::fail(const QSqlError &error, Effect effect)
{
    if (isMySql() && isLostConnection(error)) {
        m_lost = true;
        // Inside a transaction the server rolls the whole of it back with the
        // lost connection; a write on its own (or a commit) may have been
        // stored before the connection went, or may still be, by a server
        // that goes on with it.
        if (m_inTransaction)
            throw DbError(SettingsTexts::changeLostWithConnection(Globals::IsGreek()), errorNumber(error));
        if (effect == Effect::Writes) {
            m_outcomeUnknown = true;
            throw DbOutcomeUnknownError(SettingsTexts::writeOutcomeUnknown(Globals::IsGreek()), errorNumber(error));
        }
    }
    if (isMySql() && isLockWait(error))
        throw DbLockedError(SettingsTexts::lockedByAnotherDesk(Globals::IsGreek()), errorNumber(error));
    throw DbError(errorText(error), errorNumber(error));
}

void Database::reconnectIfLost()
{
    if (m_lost && !m_inTransaction)
        reconnect();
}

bool Database::reopenIfLost()
{
    try {
        reconnectIfLost();
    } catch (const DbError &) {
        return false;
    }
    return !m_lost && isOpen();
}

void Database::reconnect()
{
    // The connection keeps its parameters: close and open it again. A failure
    // leaves it marked lost, so that the next action tries once more.
    m_lost = true;
    QSqlDatabase d = db();
    d.close();
    if (!d.open())
        throw DbError(errorText(d.lastError()), errorNumber(d.lastError()));
    m_lost = false;
    startSession();
}

QStringList Database::splitScript(const QString &script)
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
