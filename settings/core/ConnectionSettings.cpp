/*
 * Reads and writes the connection keys of one engine's section and the Engine key of section
 * Database. The password passes through PasswordProtect both ways, and toGlobals copies a read set
 * into the connection globals that opening the database takes.
 */
#include "ConnectionSettings.h"
#include "Globals.h"
#include "IniFile.h"
#include "PasswordProtect.h"
#include "TextUtil.h"

namespace {

const QString ServerKey = QStringLiteral("Server");
const QString UserNameKey = QStringLiteral("Username");
const QString PasswordKey = QStringLiteral("Password");
const QString DatabaseKey = QStringLiteral("Database");

const QString EngineSection = QStringLiteral("Database");
const QString EngineKey = QStringLiteral("Engine");
// Applied when the engine is read; "SQLite" (6 bytes) and "MySQL" (5) fit.
const int MaxEngineBytes = 10;

}

ConnectionSettings ConnectionSettings::defaults(const QString &engine)
{
    ConnectionSettings c;
    // Any engine name other than "SQLite" gets the MySQL proposal.
    if (engine == QLatin1String("SQLite")) {
        c.database = QStringLiteral("tersolins.db");
    } else {
        c.server = QStringLiteral("localhost");
        c.userName = QStringLiteral("root");
        c.database = QStringLiteral("tersolins");
    }
    return c;
}

ConnectionSettings ConnectionSettings::read(const IniFile &ini, const QString &engine)
{
    ConnectionSettings c;
    c.server = ini.readString(engine, ServerKey);
    c.userName = ini.readString(engine, UserNameKey);
    c.password = PasswordProtect::unprotect(ini.readString(engine, PasswordKey));
    // The same key as readDatabase, which the start-up reads alone to find the SQLite file.
    c.database = readDatabase(ini, engine);
    return c;
}

QString ConnectionSettings::readDatabase(const IniFile &ini, const QString &engine)
{
    return ini.readString(engine, DatabaseKey);
}

void ConnectionSettings::write(IniFile &ini, const QString &engine) const
{
    // Sealed first: a password that cannot be sealed leaves the section as it was.
    const QString sealed = PasswordProtect::protect(password);
    ini.writeString(engine, ServerKey, server);
    ini.writeString(engine, UserNameKey, userName);
    // The server, name and database keys are written only after the password was sealed, so a
    // failure writes none of them.
    ini.writeString(engine, PasswordKey, sealed);
    ini.writeString(engine, DatabaseKey, database);
}

bool ConnectionSettings::isComplete(const IniFile &ini, const QString &engine)
{
    // The password as stored: whether it can be unsealed is the connection's concern.
    for (const QString &key : {ServerKey, UserNameKey, PasswordKey, DatabaseKey})
        if (ini.readString(engine, key).isEmpty())
            return false;
    return true;
}

QString ConnectionSettings::readEngine(const IniFile &ini)
{
    // The name is cut to 10 bytes before the caller compares it with "SQLite" or "MySQL".
    return TextUtil::cutBytes(ini.readString(EngineSection, EngineKey), MaxEngineBytes);
}

void ConnectionSettings::writeEngine(IniFile &ini, const QString &engine)
{
    // Written as given, without the cut that readEngine applies.
    ini.writeString(EngineSection, EngineKey, engine);
}

void ConnectionSettings::toGlobals() const
{
    Globals::DbServer = server;
    Globals::DbUserName = userName;
    // The password goes to the globals in clear, as read returned it.
    Globals::DbPassword = password;
    Globals::DbName = database;
}
