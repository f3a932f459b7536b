#include "MySqlSetup.h"
#include "AppError.h"
#include "Database.h"
#include "Globals.h"
#include "IniFile.h"
#include "ProgramSchema.h"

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

// Whether the database is one of the program's: its four tables with their
// columns, and no other table but those that a killed restore of it left.
bool isProgramDatabase(Database &admin, const QString &database)
{
    const ProgramSchema schema = ProgramSchema::ofMySql(admin, database);
    return schema.holdsProgramTables() && schema.foreignTables().isEmpty();
}

// The tables that are not the program's in the database of that name, or in
// any database whose name differs from it in capitals alone (a server that
// takes names without regard to capitals would drop that one).
QStringList foreignTables(Database &admin, const QString &database)
{
    QStringList names;
    QSqlQuery q = admin.exec(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"));
    while (q.next())
        if (q.value(0).toString().compare(database, Qt::CaseInsensitive) == 0)
            names << q.value(0).toString();
    QStringList foreign;
    for (const QString &name : names)
        foreign << ProgramSchema::ofMySql(admin, name).foreignTables();
    return foreign;
}

// The longest account name that the server takes: the length of the grant
// table's user column (MySQL 5.6: 16, MySQL 8: 32, MariaDB 10.11: 128).
int longestAccountName(Database &admin)
{
    QSqlQuery q = admin.exec(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                            "WHERE TABLE_SCHEMA = :db AND TABLE_NAME = :tbl AND COLUMN_NAME = :col"),
                             {{"db", QStringLiteral("mysql")}, {"tbl", QStringLiteral("user")}, {"col", QStringLiteral("User")}});
    return q.next() && q.value(0).toInt() > 0 ? q.value(0).toInt() : 16;
}

// The name and host of the administrator's account, from CURRENT_USER() ("name@host").
std::pair<QString, QString> currentAccount(Database &admin)
{
    QSqlQuery q = admin.exec(QStringLiteral("SELECT CURRENT_USER()"));
    const QString who = q.next() ? q.value(0).toString() : QString();
    const int at = who.lastIndexOf(QLatin1Char('@'));
    return {who.left(at), who.mid(at + 1)};
}

// Whether the server lists a table of information_schema (ENABLED_ROLES is
// missing on servers without roles).
bool hasInformationTable(Database &admin, const QString &table)
{
    return admin
        .exec(QStringLiteral("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'information_schema' "
                             "AND TABLE_NAME = :tbl"),
              {{"tbl", table}})
        .next();
}

// Whether the administrator may create accounts and grant them rights: the
// global CREATE USER right and the right to grant, as the server applies them
// to the session: the account's own global rights (information_schema), and
// those of every role that the session has enabled (the default role at login
// and the roles granted to it, ENABLED_ROLES), which the server lists with the
// accounts (mysql.user; MariaDB keeps a role under an empty host).
bool mayGrant(Database &admin)
{
    const auto [name, host] = currentAccount(admin);
    QSqlQuery q = admin.exec(QStringLiteral("SELECT PRIVILEGE_TYPE, IS_GRANTABLE FROM information_schema.USER_PRIVILEGES "
                                            "WHERE GRANTEE = :grantee"),
                             {{"grantee", QStringLiteral("'%1'@'%2'").arg(name, host)}});
    bool createUser = false;
    bool grant = false;
    while (q.next()) {
        createUser = createUser || q.value(0).toString() == QLatin1String("CREATE USER");
        grant = grant || q.value(1).toString() == QLatin1String("YES");
    }
    if ((createUser && grant) || !hasInformationTable(admin, QStringLiteral("ENABLED_ROLES")))
        return createUser && grant;
    QSqlQuery roles = admin.exec(QStringLiteral("SELECT * FROM information_schema.ENABLED_ROLES"));
    while (roles.next()) {
        // MariaDB answers one row of NULL where no role is enabled.
        const QVariant role = roles.value(QStringLiteral("ROLE_NAME"));
        if (role.isNull())
            continue;
        const int hostField = roles.record().indexOf(QStringLiteral("ROLE_HOST"));
        const QString roleHost = hostField >= 0 ? roles.value(hostField).toString() : QStringLiteral("");
        QSqlQuery rights = admin.exec(QStringLiteral("SELECT Create_user_priv, Grant_priv FROM mysql.user "
                                                     "WHERE User = :user AND Host = :host"),
                                      {{"user", role.toString()}, {"host", roleHost}});
        while (rights.next()) {
            createUser = createUser || rights.value(0).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
            grant = grant || rights.value(1).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
        }
    }
    return createUser && grant;
}

// The hosts of the existing accounts of that name.
QStringList accountHosts(Database &admin, const QString &account)
{
    QStringList hosts;
    QSqlQuery q = admin.exec(QStringLiteral("SELECT Host FROM mysql.user WHERE User = :user"), {{"user", account}});
    while (q.next())
        hosts << q.value(0).toString();
    return hosts;
}

// The server of the administrator's connection, as the settings give it.
QString serverOf(Database &admin)
{
    const QSqlDatabase d = admin.db();
    return d.port() > 0 ? d.hostName() + QLatin1Char(':') + QString::number(d.port()) : d.hostName();
}

}

QString accountRefusal(Database &admin, const QString &account, const QString &database, bool english)
{
    const Rights rights = readRights(admin, account);
    if (rights.wider)
        return widerRightsMessage(account, english);
    // The database set up is dropped: it may hold the program's tables alone.
    // Any other must be one of the program's.
    const Qt::CaseSensitivity cs = ProgramSchema::databaseNameCase(admin);
    QStringList others;
    for (const QString &name : rights.databases)
        if (name.compare(database, cs) == 0 ? !foreignTables(admin, name).isEmpty() : !isProgramDatabase(admin, name))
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

namespace {

QString grantPattern(const QString &database)
{
    QString pattern = database;
    return pattern.replace(QLatin1Char('_'), QStringLiteral("\\_")).replace(QLatin1Char('%'), QStringLiteral("\\%"));
}

}

QStringList databaseStatements(const QString &database)
{
    return {
        QStringLiteral("DROP DATABASE IF EXISTS ") + database,
        QStringLiteral("CREATE DATABASE ") + database,
        QStringLiteral("USE ") + database,
    };
}

AccountSteps accountSteps(const QString &accountName, const QString &password, const QString &database, const QStringList &hosts)
{
    const QString who = account(accountName);
    const QString grant = QStringLiteral("GRANT ALL PRIVILEGES ON `") + grantPattern(database) + QStringLiteral("`.* TO ") + who;
    const QString identified = QStringLiteral(" IDENTIFIED BY '") + password + QLatin1Char('\'');
    AccountSteps steps;
    if (hosts.contains(QStringLiteral("%"))) {
        steps.before = QStringList{grant};
        steps.after = QStringList{QStringLiteral("ALTER USER ") + who + identified,
                                  QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM ") + who, grant};
    } else {
        steps.before = QStringList{QStringLiteral("CREATE USER ") + who + identified, grant};
    }
    for (QString host : hosts)
        if (host != QLatin1String("%"))
            steps.after << QStringLiteral("DROP USER '") + accountName + QStringLiteral("'@`")
                    + host.replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
    return steps;
}

QString refusal(Database &admin, const QString &accountName, const QString &database, bool english)
{
    if (isServerDatabase(database))
        return serverDatabaseMessage(database, english);
    if (database.size() > LongestDatabaseName)
        return nameTooLongMessage(database, LongestDatabaseName, english);
    const int longestAccount = longestAccountName(admin);
    if (accountName.size() > longestAccount)
        return nameTooLongMessage(accountName, longestAccount, english);
    if (!mayGrant(admin))
        return noGrantRightMessage(currentAccount(admin).first, english);
    const QStringList foreign = foreignTables(admin, database);
    if (!foreign.isEmpty())
        return foreignDatabaseMessage(database, foreign, english);
    return accountRefusal(admin, accountName, database, english);
}

void create(Database &admin, const QString &accountName, const QString &password, const QString &database,
            const QString &schemaFile, bool english)
{
    if (!isValidName(accountName, false) || !isValidName(password, true) || !isValidName(database, false))
        throw AppError(QStringLiteral("Invalid character in a name"));
    // Checked again here, for any caller: the database is dropped, the account replaced.
    const QString refused = refusal(admin, accountName, database, english);
    if (!refused.isEmpty())
        throw AppError(refused);
    QFile file(schemaFile);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot read \"%1\": %2").arg(schemaFile, file.errorString()));
    const QString script = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read \"%1\": %2").arg(schemaFile, file.errorString()));

    // Each statement commits by itself. The order keeps the old account able
    // to log in until the last steps: its rights on the new database first
    // (which also proves the right to grant them), then the database, then
    // the new password, and the accounts of the name on other hosts, which
    // would take the logins from this machine, last.
    const QStringList hosts = accountHosts(admin, accountName);
    const bool existed = hosts.contains(QStringLiteral("%"));
    const AccountSteps steps = accountSteps(accountName, password, database, hosts);
    LeftState left{existed ? LeftState::OldPassword : LeftState::NotCreated, LeftState::Unchanged};
    bool created = false;
    try {
        for (const QString &statement : steps.before) {
            admin.executeRaw(statement);
            created = created || statement.startsWith(QLatin1String("CREATE USER"));
        }
        left.database = LeftState::Incomplete;
        for (const QString &statement : databaseStatements(database))
            admin.executeRaw(statement);
        admin.runScript(script);
        left.database = LeftState::Made;
        for (const QString &statement : steps.after) {
            admin.executeRaw(statement);
            if (statement.startsWith(QLatin1String("ALTER USER")))
                left.account = LeftState::NewPassword;
        }
    } catch (const AppError &e) {
        if (created && left.database != LeftState::Made) {
            // The account that this set-up made, with rights on a database that is not whole.
            try {
                admin.executeRaw(QStringLiteral("DROP USER ") + account(accountName));
            } catch (const AppError &) {
                left.account = LeftState::NewPassword;
            }
        } else if (created) {
            left.account = LeftState::NewPassword;
        }
        throw AppError(stoppedMessage(e.message(), accountName, database, left, english));
    }
    // The way the program will log in: the same server and port, the new account, its database.
    Database login(QStringLiteral("MySqlSetup-login"));
    try {
        login.open(QStringLiteral("MySQL"), serverOf(admin), accountName, password, database);
    } catch (const DbError &e) {
        throw AppError(loginFailedMessage(accountName, database, e.message(), english));
    }
}

QString foreignDatabaseMessage(const QString &database, const QStringList &tables, bool english)
{
    const QString list = tables.join(QStringLiteral(", "));
    return english ? QStringLiteral("The database %1 holds tables that are not the program's (%2). The set-up would drop it. "
                                    "Choose another name.")
                         .arg(database, list)
                   : QStringLiteral("Η βάση δεδομένων %1 έχει πίνακες που δεν είναι του προγράμματος (%2). Η δημιουργία θα "
                                    "τη διέγραφε. Διαλέξτε άλλο όνομα.")
                         .arg(database, list);
}

QString nameTooLongMessage(const QString &name, int longest, bool english)
{
    return english ? QStringLiteral("The name %1 is longer than %2 characters. Choose a shorter one.").arg(name).arg(longest)
                   : QStringLiteral("Το όνομα %1 έχει περισσότερους από %2 χαρακτήρες. Διαλέξτε συντομότερο.").arg(name).arg(longest);
}

QString noGrantRightMessage(const QString &admin, bool english)
{
    return english ? QStringLiteral("The account %1 may not create accounts and grant them rights (CREATE USER and GRANT "
                                    "OPTION). Connect as an administrator who may.")
                         .arg(admin)
                   : QStringLiteral("Ο λογαριασμός %1 δεν μπορεί να δημιουργεί λογαριασμούς και να τους δίνει δικαιώματα "
                                    "(CREATE USER και GRANT OPTION). Συνδεθείτε ως διαχειριστής που μπορεί.")
                         .arg(admin);
}

QString stoppedMessage(const QString &reason, const QString &accountName, const QString &database, const LeftState &left,
                       bool english)
{
    QString databaseText;
    switch (left.database) {
    case LeftState::Unchanged:
        databaseText = english ? QStringLiteral("The database %1 was not changed.")
                               : QStringLiteral("Η βάση δεδομένων %1 δεν άλλαξε.");
        break;
    case LeftState::Incomplete:
        databaseText = english ? QStringLiteral("The database %1 was dropped and is missing or incomplete.")
                               : QStringLiteral("Η βάση δεδομένων %1 διαγράφηκε και λείπει ή είναι ελλιπής.");
        break;
    default:
        databaseText = english ? QStringLiteral("The database %1 was made.") : QStringLiteral("Η βάση δεδομένων %1 δημιουργήθηκε.");
        break;
    }
    QString accountText;
    switch (left.account) {
    case LeftState::OldPassword:
        accountText = english ? QStringLiteral("The account %1 logs in with its old password as before.")
                              : QStringLiteral("Ο λογαριασμός %1 συνδέεται με τον παλιό του κωδικό όπως πριν.");
        break;
    case LeftState::NotCreated:
        accountText = english ? QStringLiteral("The account %1 was not created.")
                              : QStringLiteral("Ο λογαριασμός %1 δεν δημιουργήθηκε.");
        break;
    default:
        accountText = english ? QStringLiteral("The account %1 logs in with the new password.")
                              : QStringLiteral("Ο λογαριασμός %1 συνδέεται με τον νέο κωδικό.");
        break;
    }
    return (english ? QStringLiteral("The set-up stopped: %1") : QStringLiteral("Η δημιουργία σταμάτησε: %1")).arg(reason)
        + QLatin1Char('\n') + databaseText.arg(database) + QLatin1Char(' ') + accountText.arg(accountName);
}

QString loginFailedMessage(const QString &accountName, const QString &database, const QString &reason, bool english)
{
    return english ? QStringLiteral("The account %1 and the database %2 were made, but the account cannot log in: %3")
                         .arg(accountName, database, reason)
                   : QStringLiteral("Ο λογαριασμός %1 και η βάση δεδομένων %2 δημιουργήθηκαν, αλλά ο λογαριασμός δεν "
                                    "μπορεί να συνδεθεί: %3")
                         .arg(accountName, database, reason);
}

}
