#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;
class Database;

// Whether a database's tables are this program's: each of the four tables is
// there and has at least every column that the program reads and writes,
// compared by name without regard to capitals (as both engines compare column
// names). Types, keys and further columns are not looked at. The one check
// wherever the program decides whether a database is its own: a restore's
// backup before anything changes, an existing SQLite file when it is opened,
// and the database and accounts that the MySQL set-up would replace.
class ProgramSchema {
public:
    struct Table {
        const char *name;
        QStringList columns;
    };
    // The four tables with their columns, as the schema scripts (sql/sqlite.sql,
    // sql/tersolins.sql) create them.
    static const std::vector<Table> &tables();
    // The names that a MySQL restore gives the program's tables while it
    // works (BackupRestore): each table's name followed by StagingSuffix (the
    // dump loaded beside the tables in use) or SwappedOutSuffix (the tables
    // that its swap took out). A restore killed half-way leaves them; the next
    // restore drops them, and the set-up drops them with the database.
    static const char *const StagingSuffix;      // "_restore_new"
    static const char *const SwappedOutSuffix;   // "_restore_old"

    // The tables and columns of a database, read once: the main database of an
    // SQLite connection (PRAGMA table_info, nothing written), or one database of
    // a MySQL server (information_schema, the name bound; names are compared
    // as the server compares them, see databaseNameCase). A database that
    // cannot be read throws DbError.
    static ProgramSchema ofSqlite(sqlite3 *db);
    static ProgramSchema ofMySql(Database &db, const QString &database);
    // How a MySQL server tells its databases apart: by exact name, or without
    // regard to capitals where it keeps the names in lower case or compares
    // them so (lower_case_table_names 1, the Windows default, or 2). The
    // server then answers "hotel" for a database named "Hotel".
    static Qt::CaseSensitivity databaseNameCase(Database &db);

    bool isEmpty() const { return m_columns.isEmpty(); }
    // The columns of one table, in lower case; empty when there is no such table.
    QStringList columns(const QString &table) const { return m_columns.value(table); }
    // What the database lacks of the program's tables, each table's name
    // followed by suffix ("rooms_restore_new"): a missing table by its name, a
    // missing column as "table.column". Empty when the program's tables are whole.
    QStringList missing(const QString &suffix = QString()) const;
    bool holdsProgramTables(const QString &suffix = QString()) const { return missing(suffix).isEmpty(); }
    // The tables that are not the program's: those of other names, and those
    // of its names that lack one of its columns. Empty for an empty database
    // and for one that holds nothing but the program's tables (all or some),
    // also with the tables of a killed restore: a program table's exact name
    // with StagingSuffix or SwappedOutSuffix, holding that table's columns.
    QStringList foreignTables() const;

    // What an SQLite database holds beside its tables and indexes, which the
    // program never makes: its triggers and views, as "trigger name" and
    // "view name", sorted. Restored, a trigger would act on every later write.
    // Empty for a MySQL database (not read).
    QStringList triggersAndViews() const { return m_triggersAndViews; }

private:
    // Table name -> its column names, lower-case.
    QMap<QString, QStringList> m_columns;
    QStringList m_triggersAndViews;
};
