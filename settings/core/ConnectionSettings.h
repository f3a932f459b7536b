#pragma once
#include <QString>

class IniFile;

// The database connection as the settings file holds it: the engine in use
// (key Engine of section Database) and, in the engine's own section ([SQLite]
// or [MySQL]), the keys Server, Username, Password and Database. The password
// is sealed in the file (PasswordProtect) and held in clear here.
class ConnectionSettings {
public:
    QString server;
    QString userName;
    QString password;
    QString database;

    // The proposal of a first start: the file "tersolins.db" for SQLite; the
    // database "tersolins" as root on localhost, without password, for MySQL.
    static ConnectionSettings defaults(const QString &engine);

    // The engine's section; throws SettingsError when a sealed password's key file is missing.
    static ConnectionSettings read(const IniFile &ini, const QString &engine);
    // Writes the engine's section, the password sealed; a password that cannot
    // be sealed (SettingsError) writes nothing.
    void write(IniFile &ini, const QString &engine) const;
    // The engine's Database key alone (for SQLite the file), the password left sealed.
    static QString readDatabase(const IniFile &ini, const QString &engine);
    // True when each of the four keys of the engine's section holds a value.
    static bool isComplete(const IniFile &ini, const QString &engine);

    // The engine in use, at most 10 bytes; empty before the first start.
    static QString readEngine(const IniFile &ini);
    static void writeEngine(IniFile &ini, const QString &engine);

    // Sets the connection globals (Globals::DbServer, DbUserName, DbPassword, DbName).
    void toGlobals() const;
};
