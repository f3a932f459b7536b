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

// Why the set-up, which drops and recreates the account, may not take an
// existing account of that name (on any host) to set up `database`: the
// refusal in the chosen language, or an empty text when it may. Refused are
// rights beyond any list of databases (global privileges, a grant on a
// database name with "%", granted roles, proxy rights: another administrator)
// and rights on any database (grants on databases, tables, columns, routines;
// a database name with "_" reaches every one that it matches) that is neither
// `database` nor one of this program's, which hold its four tables (another
// application's account). The program's own account, also one set up for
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

// The statements that create the account (reachable from any host, with rights
// on its own database only) and the empty database, ending with its selection.
// In the grant "_" and "%" of the database name are escaped: unescaped they are
// wildcards, and "hotel_a" would also reach "hotelXa".
QStringList creationStatements(const QString &account, const QString &password, const QString &database);

// Runs creationStatements on the administrator's connection, then the schema
// script on the new database. The names and the script are checked before
// anything changes (a server database, and an account with an accountRefusal,
// are refused). Each
// statement commits by itself: a failure leaves the earlier ones done and throws.
void create(Database &admin, const QString &account, const QString &password,
            const QString &database, const QString &schemaFile);

}
