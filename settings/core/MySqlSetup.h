#pragma once
#include <QString>
#include <QStringList>

class Database;

// Creating the program's account and database on a MySQL server, as an
// administrator. Names are joined into the statements' text (MySQL takes no
// parameters for them), so each one passes isValidName first.
namespace MySqlSetup {

// The name check: an empty name passes; otherwise every character must be an
// English letter or "_", or, when allowDigits, a digit.
bool isValidName(const QString &name, bool allowDigits);
// The report of a name, or a server, that fails its check.
QString invalidNameMessage(const QString &name, bool english);

// The server's own databases (mysql, information_schema, performance_schema,
// sys), in any mix of capitals: the set-up never drops or creates one of them.
bool isServerDatabase(const QString &name);
// The refusal of such a name.
QString serverDatabaseMessage(const QString &name, bool english);

// Why the set-up, which replaces the account, may not take an existing
// account of that name (on any host) to set up `database`: the refusal in the
// chosen language, or an empty text when it may. Refused are rights beyond any
// list of databases (global privileges, a grant on a database name with "%",
// granted roles, proxy rights: another administrator) and rights on any
// database (grants on databases, tables, columns, routines; a database name
// with "_" reaches every one that it matches) that is not one of this
// program's (its four tables with their columns and no other table but a
// killed restore's, see ProgramSchema::foreignTables; for `database`, which
// the set-up drops, no table but those), as another
// application's account. The program's own account, also one set up for
// another of its databases, may be taken; so may an account without any
// rights, which reaches no data (a set-up that failed after creating it). The
// grant tables are read as data on the administrator's connection.
QString accountRefusal(Database &admin, const QString &account, const QString &database, bool english);
// The refusals: another administrator's account, and another application's
// account with the databases of that application that it reaches.
QString widerRightsMessage(const QString &account, bool english);
QString otherApplicationMessage(const QString &account, const QStringList &databases, bool english);

// A host name or an IP address (letters, digits, ".", "-", ":"), optionally
// followed by ":port". An empty server passes (the client's default host).
bool isValidServer(const QString &server);

// Where an administrator may preset the password offered for new accounts:
// key DefaultPassword of section Setup in the settings file.
extern const char *const DefaultPasswordSection;   // "Setup"
extern const char *const DefaultPasswordKey;       // "DefaultPassword"

// The password offered for a new account: the preset one when the settings
// file has it, otherwise a fresh random one.
QString proposedPassword();
// Random lower-case English letters.
QString randomPassword(int length = 9);

// The statements that replace the database with an empty one and select it.
QStringList databaseStatements(const QString &database);

// The statements that give the account (reachable from any host) its password
// and rights on its own database only, in two parts: `before` runs before the
// database is replaced, `after` once it is whole. An existing account of any
// host "%" keeps its old password until `after`: it is first granted the new
// database (which fails, changing nothing, where the administrator may not
// grant it), then given the new password and its rights anew. A new one is
// created in `before`. The accounts of the name on other hosts (`hosts`, as
// the server lists them) are dropped last: a login from such a host would
// find them and not the new one. In the grant "_" and "%" of the database
// name are escaped: unescaped they are wildcards, and "hotel_a" would also
// reach "hotelXa".
struct AccountSteps {
    QStringList before;
    QStringList after;
};
AccountSteps accountSteps(const QString &account, const QString &password, const QString &database, const QStringList &hosts);

// The longest database name that MySQL takes.
constexpr int LongestDatabaseName = 64;

// Why the set-up may not run with these names, checked before anything
// changes: a server database, a name longer than the server takes, an
// administrator who may not create accounts or grant rights (by the account's
// own rights or those of the roles that the session has enabled), a database of
// that name (in any capitals) holding tables that are not the program's
// (ProgramSchema), an accountRefusal. Empty when it may.
QString refusal(Database &admin, const QString &account, const QString &database, bool english);
// The refusals, and the reports of a set-up that stopped part-way.
QString foreignDatabaseMessage(const QString &database, const QStringList &tables, bool english);
QString nameTooLongMessage(const QString &name, int longest, bool english);
QString noGrantRightMessage(const QString &admin, bool english);
// What a set-up that stopped part-way left.
struct LeftState {
    enum State {
        Unchanged,
        Incomplete,
        Made,
        OldPassword,
        NewPassword,
        NotCreated
    };
    State account;
    State database;
};
QString stoppedMessage(const QString &reason, const QString &account, const QString &database, const LeftState &left,
                       bool english);
QString loginFailedMessage(const QString &account, const QString &database, const QString &reason, bool english);

// Replaces the database with the schema script's tables and sets up the
// account, on the administrator's connection. The names and the script are
// checked before anything changes (AppError with the refusal). Each statement
// commits by itself, in the order of accountSteps: a failure throws AppError
// saying what it left. The set-up ends by logging in as the program will (the
// administrator's server and port, the new account, its database) and throws
// when that fails.
void create(Database &admin, const QString &account, const QString &password, const QString &database,
            const QString &schemaFile, bool english = true);

}
