#include "MySqlSetup.h"
#include "AppError.h"
#include "Database.h"
#include "Globals.h"
#include "IniFile.h"

#include <QFile>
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
