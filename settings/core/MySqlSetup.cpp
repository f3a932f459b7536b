#include "MySqlSetup.h"
#include "AppError.h"
#include "Database.h"
#include "Globals.h"
#include "IniFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <iterator>
#include <sodium.h>

namespace MySqlSetup {

const char *const DefaultPasswordSection = "Setup";
const char *const DefaultPasswordKey = "DefaultPassword";

namespace {

// The tables that the schema script makes: a database holding all four is one of this program's.
const char *const ProgramTables[] = {"rooms", "cleaning", "archive", "departures"};

bool isEnglishLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString account(const QString &name)
{
    return QLatin1Char('\'') + name + QStringLiteral("'@'%'");
}

}

bool isValidName(const QString &name, bool allowDigits)
{
    for (QChar c : name) {
        if (!isEnglishLetter(c) && c != QLatin1Char('_') && !(allowDigits && isDigit(c)))
            return false;
    }
    return true;
}

QString invalidNameMessage(const QString &name, bool english)
{
    return (english ? QStringLiteral("Invalid character in ") : QStringLiteral("Άκυρος χαρακτήρας στο ")) + name;
}

bool isServerDatabase(const QString &name)
{
    static const char *const own[] = {"mysql", "information_schema", "performance_schema", "sys"};
    return std::any_of(std::begin(own), std::end(own), [&](const char *db) {
        return name.compare(QLatin1String(db), Qt::CaseInsensitive) == 0;
    });
}

QString serverDatabaseMessage(const QString &name, bool english)
{
    return english ? QStringLiteral("The database %1 belongs to the MySQL server itself. Choose another name.").arg(name)
                   : QStringLiteral("Η βάση δεδομένων %1 ανήκει στον ίδιο τον διακομιστή MySQL. Διαλέξτε άλλο όνομα.").arg(name);
}

namespace {

// The tables of the server's own database mysql that this server has: the
// grant tables differ between MariaDB and MySQL and between versions.
QSet<QString> grantTables(Database &admin)
{
    QSet<QString> names;
    QSqlQuery q = admin.exec(QStringLiteral("SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"),
                             {{"db", QStringLiteral("mysql")}});
    while (q.next())
        names.insert(q.value(0).toString());
    return names;
}

bool anyRow(Database &admin, const QString &sql, const QString &account)
{
    return admin.exec(sql, {{"user", account}}).next();
}

// The databases that a grant on a database reaches, added to `databases`: the
// name with its escapes removed and, where an unescaped "_" stands for any one
// character, every existing database that it matches (compared without regard
// to capitals, so rather one too many). False for an unescaped "%", any run of
// characters: such a grant reaches names beyond any list, later ones too.
bool addGrantedDatabases(Database &admin, const QString &pattern, QSet<QString> &databases)
{
    QString name;
    bool anyCharacter = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            name += pattern[++i];
            continue;
        }
        if (c == QLatin1Char('%'))
            return false;
        anyCharacter = anyCharacter || c == QLatin1Char('_');
        name += c;
    }
    databases.insert(name);
    if (anyCharacter) {
        // LIKE reads the wildcards and the backslash as a grant does.
        QSqlQuery q = admin.exec(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE :pattern"),
                                 {{"pattern", pattern}});
        while (q.next())
            databases.insert(q.value(0).toString());
    }
    return true;
}

// The rights of the accounts of one name, on every host.
struct Rights {
    // Rights that no list of databases describes: global or dynamic privileges,
    // granted roles, proxy rights, a grant on a database name with "%".
    bool wider = false;
    // The databases that grants on databases, tables, columns and routines reach.
    QSet<QString> databases;
};

Rights readRights(Database &admin, const QString &account)
{
    Rights rights;
    const QSet<QString> tables = grantTables(admin);
    // Global privileges: a "Y" in any privilege column of mysql.user; on
    // MariaDB also every bit of the access mask, newer privileges included.
    QSqlQuery user = admin.exec(QStringLiteral("SELECT * FROM mysql.user WHERE User = :user"), {{"user", account}});
    while (user.next()) {
        const QSqlRecord row = user.record();
        for (int i = 0; i < row.count(); ++i)
            if (row.fieldName(i).endsWith(QLatin1String("_priv"), Qt::CaseInsensitive)
                && user.value(i).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
                rights.wider = true;
    }
    if (tables.contains(QStringLiteral("global_priv"))) {
        QSqlQuery priv = admin.exec(QStringLiteral("SELECT Priv FROM mysql.global_priv WHERE User = :user"), {{"user", account}});
        while (priv.next()) {
            const QJsonObject o = QJsonDocument::fromJson(priv.value(0).toString().toUtf8()).object();
            if (o.value(QLatin1String("access")).toDouble() != 0)
                rights.wider = true;
        }
    }
    // Dynamic privileges (MySQL), granted roles, proxy rights.
    const struct {
        const char *table;
        const char *sql;
    } others[] = {
        {"global_grants", "SELECT 1 FROM mysql.global_grants WHERE USER = :user"},
        {"roles_mapping", "SELECT 1 FROM mysql.roles_mapping WHERE User = :user"},
        {"role_edges", "SELECT 1 FROM mysql.role_edges WHERE TO_USER = :user"},
        {"proxies_priv", "SELECT 1 FROM mysql.proxies_priv WHERE User = :user"},
    };
    for (const auto &o : others)
        if (tables.contains(QLatin1String(o.table)) && anyRow(admin, QLatin1String(o.sql), account))
            rights.wider = true;
    QSqlQuery db = admin.exec(QStringLiteral("SELECT Db FROM mysql.db WHERE User = :user"), {{"user", account}});
    while (db.next())
        if (!addGrantedDatabases(admin, db.value(0).toString(), rights.databases))
            rights.wider = true;
    for (const char *table : {"tables_priv", "columns_priv", "procs_priv"}) {
        if (!tables.contains(QLatin1String(table)))
            continue;
        QSqlQuery q = admin.exec(QStringLiteral("SELECT Db FROM mysql.") + QLatin1String(table) + QStringLiteral(" WHERE User = :user"),
                                 {{"user", account}});
        while (q.next())
            rights.databases.insert(q.value(0).toString());
    }
    return rights;
}

// Whether the database holds the program's four tables.
bool isProgramDatabase(Database &admin, const QString &database)
{
    // Names are compared exactly: information_schema may compare them without
    // regard to capitals, the server's databases and tables need not.
    QSet<QString> found;
    QSqlQuery q = admin.exec(QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"),
                             {{"db", database}});
    while (q.next())
        if (q.value(0).toString() == database)
            found.insert(q.value(1).toString());
    return std::all_of(std::begin(ProgramTables), std::end(ProgramTables),
                       [&](const char *table) { return found.contains(QLatin1String(table)); });
}

}

QString accountRefusal(Database &admin, const QString &account, const QString &database, bool english)
{
    const Rights rights = readRights(admin, account);
    if (rights.wider)
        return widerRightsMessage(account, english);
    QStringList others;
    for (const QString &name : rights.databases)
        if (name != database && !isProgramDatabase(admin, name))
            others << name;
    if (others.isEmpty())
        return QString();
    others.sort();
    return otherApplicationMessage(account, others, english);
}

QString widerRightsMessage(const QString &account, bool english)
{
    return english ? QStringLiteral("The account %1 already exists with rights beyond one database (an administrator's "
                                    "account). The set-up would replace it. Choose another name.")
                         .arg(account)
                   : QStringLiteral("Ο λογαριασμός %1 υπάρχει ήδη με δικαιώματα πέρα από μία βάση δεδομένων (λογαριασμός "
                                    "διαχειριστή). Η δημιουργία θα τον αντικαθιστούσε. Διαλέξτε άλλο όνομα.")
                         .arg(account);
}

QString otherApplicationMessage(const QString &account, const QStringList &databases, bool english)
{
    const bool one = databases.size() == 1;
    QString text;
    if (english)
        text = one ? QStringLiteral("The account %1 already exists with rights on the database %2, which belongs to another "
                                    "application. The set-up would replace it. Choose another name.")
                   : QStringLiteral("The account %1 already exists with rights on the databases %2, which belong to another "
                                    "application. The set-up would replace it. Choose another name.");
    else
        text = one ? QStringLiteral("Ο λογαριασμός %1 υπάρχει ήδη με δικαιώματα στη βάση δεδομένων %2, που ανήκει σε άλλη "
                                    "εφαρμογή. Η δημιουργία θα τον αντικαθιστούσε. Διαλέξτε άλλο όνομα.")
                   : QStringLiteral("Ο λογαριασμός %1 υπάρχει ήδη με δικαιώματα στις βάσεις δεδομένων %2, που ανήκουν σε "
                                    "άλλη εφαρμογή. Η δημιουργία θα τον αντικαθιστούσε. Διαλέξτε άλλο όνομα.");
    return text.arg(account, databases.join(QStringLiteral(", ")));
}

bool isValidServer(const QString &server)
{
    QString host = server;
    const int colon = server.indexOf(QLatin1Char(':'));
    if (colon >= 0 && colon == server.lastIndexOf(QLatin1Char(':'))) {
        // "host:port"; several colons are an IPv6 address without a port.
        const QString port = server.mid(colon + 1);
        if (port.isEmpty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit))
            return false;
        const int number = port.toInt();
        if (number < 1 || number > 65535)
            return false;
        host = server.left(colon);
        if (host.isEmpty())
            return false;
    }
    return std::all_of(host.begin(), host.end(), [](QChar c) {
        return isEnglishLetter(c) || isDigit(c) || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(':');
    });
}

QString randomPassword(int length)
{
    if (sodium_init() < 0)
        throw AppError(QStringLiteral("The random number source could not be started"));
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(char('a' + randombytes_uniform(26)));
    return text;
}

QString proposedPassword()
{
    QString preset;
    try {
        IniFile ini{QLatin1String(Globals::SettingsFileName)};
        preset = ini.readString(QLatin1String(DefaultPasswordSection), QLatin1String(DefaultPasswordKey)).trimmed();
    } catch (const AppError &) {
        // An unreadable settings file only means that nothing is preset.
    }
    return preset.isEmpty() ? randomPassword() : preset;
}

QStringList creationStatements(const QString &accountName, const QString &password, const QString &database)
{
    const QString who = account(accountName);
    QString pattern = database;
    pattern.replace(QLatin1Char('_'), QStringLiteral("\\_")).replace(QLatin1Char('%'), QStringLiteral("\\%"));
    return {
        QStringLiteral("DROP USER IF EXISTS ") + who,
        QStringLiteral("CREATE USER ") + who + QStringLiteral(" IDENTIFIED BY '") + password + QLatin1Char('\''),
        QStringLiteral("GRANT ALL PRIVILEGES ON `") + pattern + QStringLiteral("`.* TO ") + who,
        QStringLiteral("DROP DATABASE IF EXISTS ") + database,
        QStringLiteral("CREATE DATABASE ") + database,
        QStringLiteral("USE ") + database,
    };
}

void create(Database &admin, const QString &accountName, const QString &password,
            const QString &database, const QString &schemaFile)
{
    if (!isValidName(accountName, false) || !isValidName(password, true) || !isValidName(database, false))
        throw AppError(QStringLiteral("Invalid character in a name"));
    if (isServerDatabase(database))
        throw AppError(serverDatabaseMessage(database, true));
    // Checked again here, for any caller: the account is dropped first.
    const QString refusal = accountRefusal(admin, accountName, database, true);
    if (!refusal.isEmpty())
        throw AppError(refusal);
    QFile file(schemaFile);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot read \"%1\": %2").arg(schemaFile, file.errorString()));
    const QString script = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read \"%1\": %2").arg(schemaFile, file.errorString()));

    for (const QString &statement : creationStatements(accountName, password, database))
        admin.executeRaw(statement);
    admin.runScript(script);
}

}
