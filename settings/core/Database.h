#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <utility>

// One named parameter of a statement: ":room_number" -> value.
using SqlParam = std::pair<const char *, QVariant>;
using SqlParams = std::initializer_list<SqlParam>;

class DbError;

// A MySQL server as the settings give it: "host" or "host:port". Several
// colons are an IPv6 address without a port; port 0 means the default port.
struct ServerAddress {
    QString host;
    int port = 0;
};
ServerAddress parseServer(const QString &server);

// A database connection, SQLite file or MySQL database. Every statement runs
// with bound parameters; a failure throws DbError with the database's message.
class Database {
public:
    explicit Database(const QString &connectionName);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // engine "SQLite": dbName is the file (relative to the current directory);
    // a new or empty file gets the four tables, and a file that holds some of
    // them but not all four with the program's columns is refused unchanged
    // (DbError, the connection closed). engine "MySQL": server is
    // "host" or "host:port".
    void open(const QString &engine, const QString &server, const QString &user,
              const QString &password, const QString &dbName);
    void close();
    bool isOpen() const;
    QString engine() const { return m_engine; }
    bool isMySql() const { return m_engine == QLatin1String("MySQL"); }
    QSqlDatabase db() const;
    QString connectionName() const { return m_name; }

    // Prepares, binds and executes; the query is positioned before the first row.
    QSqlQuery exec(const QString &sql, SqlParams params = {});
    // The same with a parameter list built while the program runs (a list of rooms).
    QSqlQuery exec(const QString &sql, const QVector<SqlParam> &params);
    // Runs a statement that returns no rows; returns the number of rows affected.
    int execute(const QString &sql, SqlParams params = {});
    // The same with a parameter list built while the program runs (rows read from a file).
    int execute(const QString &sql, const QVector<SqlParam> &params);
    // Runs a statement text as it stands (no parameters): for fixed DDL only.
    void executeRaw(const QString &sql);
    // A statement prepared once and run many times with new values (the
    // import's batches): prepare() gives it ready for binding, and
    // executePrepared() runs it with the values bound since, as a write. A
    // failure is reported as every other statement's (another desk's lock, a
    // lost connection); returns the number of rows affected.
    QSqlQuery prepare(const QString &sql);
    int executePrepared(QSqlQuery &query);
    // The value bound for a parameter: a null text would be bound as NULL,
    // and the tables hold empty texts instead.
    static QVariant boundValue(const QVariant &value);

    void transaction();
    // A transaction that holds the database's write lock from its start (SQLite:
    // BEGIN IMMEDIATE), so that a second desk doing the same work waits for it
    // and then reads what the first one left, instead of both working from the
    // same old rows. On MySQL the same as transaction(): there the rows are
    // locked by the reading statement (SELECT ... FOR UPDATE).
    void writeTransaction();
    void commit();
    void rollback();

    // InnoDB ends one of two transactions that wait on each other (a
    // deadlock, as two desks locking one gap of an index and then inserting
    // into it) and rolls the whole of it back: such a transaction is run again
    // from its start (inTransaction), this many times in all, and a statement
    // outside a transaction likewise.
    static constexpr int DeadlockTries = 4;
    // The server's error number of a deadlock's victim.
    static constexpr int DeadlockVictim = 1213;
    static bool isDeadlockVictim(const DbError &error);
    // A short pause of random length before another try, so that the two
    // desks do not meet again in step.
    static void pauseAfterDeadlock();

    // For tests: the connect, read and write time-out of every MySQL connection
    // opened after the call, in seconds (20 unless set): a server that stops
    // answering gives an error within about this time instead of holding the window.
    static void setMySqlTimeout(int seconds);
    static int mySqlTimeout();
    // How long a statement of a MySQL connection waits for rows (InnoDB's row
    // locks) or a table (metadata locks, as a restore's RENAME TABLE takes) that
    // another desk holds: half the read time-out, so that the server gives the
    // statement up first, with nothing of it written (DbLockedError), instead
    // of the client giving up while the server goes on to run it later.
    static int mySqlLockWait();

    // Set by a write whose connection was lost while it ran (DbOutcomeUnknownError)
    // until forgetUnknownOutcome(): whatever shows the data should read it again
    // once the connection is back.
    bool writeOutcomeUnknown() const { return m_outcomeUnknown; }
    void forgetUnknownOutcome() { m_outcomeUnknown = false; }
    // True while a lost MySQL connection has not been opened again.
    bool isLost() const { return m_lost; }
    // Opens a lost connection again now (outside a transaction); false when it
    // stays lost. Reports nothing: the next statement tries again and reports.
    bool reopenIfLost();

    // Runs a script of statements separated by ";" at line ends (schema files, dumps).
    void runScript(const QString &scriptText);
    // The statements of such a script, each with its lines; blank lines and
    // "--" comment lines are left out.
    static QStringList splitScript(const QString &scriptText);

    // How a table is emptied. Fast: DELETE FROM on SQLite, TRUNCATE TABLE on
    // MySQL, which commits at once and cannot be rolled back. Undoable: DELETE
    // FROM on both engines, so that a rollback of the open transaction gives
    // the rows back.
    enum class Emptying {
        Fast,
        Undoable
    };
    void emptyTable(const char *fixedTableName, Emptying how = Emptying::Fast);

private:
    // Whether a statement may change data: a lost connection while a write ran
    // outside a transaction leaves its outcome unknown.
    enum class Effect {
        Reads,
        Writes
    };
    void ensureSqliteSchema();
    // The character set, the SQL mode and the lock waits of a new MySQL session.
    void startSession();
    QSqlQuery run(const QString &sql, const SqlParam *first, const SqlParam *last, Effect effect);
    void runPrepared(QSqlQuery &query, Effect effect);
    void runRaw(const QString &sql, Effect effect);
    // After a lost connection to the MySQL server (a restart, a time-out) the
    // next statement opens the connection again with the same parameters, once,
    // before it runs; never inside a transaction, whose earlier work is gone.
    void reconnectIfLost();
    void reconnect();
    [[noreturn]] void fail(const QSqlError &error, Effect effect = Effect::Reads);
    // The MySQL client's or server's number of a failure; 0 on SQLite.
    int errorNumber(const QSqlError &error) const;
    // After a failed try of a statement: returns when the statement may be
    // sent again (see DeadlockTries), otherwise fails.
    void retryOrFail(const QSqlError &error, Effect effect, int tries);

    QString m_name;
    QString m_engine;
    bool m_lost = false;
    bool m_inTransaction = false;
    bool m_outcomeUnknown = false;
};

// The four tables for a new SQLite file.
QString sqliteSchemaScript();
