#include "FirstStart.h"
#include "AppError.h"
#include "ConnectionSettings.h"
#include "Globals.h"
#include "IniFile.h"
#include "Prompts.h"
#include "SettingsTexts.h"
#include "SetupMySQL.h"
#include "TextUtil.h"
#include "firsttime.h"

namespace {

// Runs the MySQL set-up on the proposal of connection; false when it created nothing.
bool setUpMySql(QWidget *owner, ConnectionSettings &connection)
{
    TdlgSetupMySQL setup(owner);
    setup.FEnglish = Globals::Language == QLatin1String("English");
    setup.FServer = connection.server;
    setup.FUserName = connection.userName;
    setup.FPassword = connection.password;
    setup.FDatabaseName = connection.database;
    Prompts::get().execDialog(setup);
    connection = {setup.FServer, setup.FUserName, setup.FPassword, setup.FDatabaseName};
    return setup.FCreated;
}

}

FirstStart::Outcome FirstStart::run(QWidget *owner)
{
    TdlgFirstTime first(owner);
    const bool ok = Prompts::get().execDialog(first) == QDialog::Accepted;
    Globals::Language = TextUtil::cutBytes(first.FLanguageChoice, 20);
    Globals::Engine = TextUtil::cutBytes(first.FEngineChoice, 10);
    if (!ok)
        return Outcome::Cancelled;

    ConnectionSettings connection = ConnectionSettings::defaults(Globals::Engine);
    const bool created = Globals::Engine == QLatin1String("SQLite") || setUpMySql(owner, connection);
    connection.toGlobals();
    if (!created) {
        Prompts::get().showMessage(SettingsTexts::databaseNotCreated(Globals::IsGreek()));
        return Outcome::Cancelled;
    }

    try {
        Globals::SaveLanguage();
        IniFile ini{QLatin1String(Globals::SettingsFileName)};
        // The engine last: until it is stored the next start asks again, so a
        // connection that could not be stored whole is never taken as one. Its
        // key comes first empty, to keep the file's order of sections.
        ConnectionSettings::writeEngine(ini, QString());
        connection.write(ini, Globals::Engine);
        ConnectionSettings::writeEngine(ini, Globals::Engine);
    } catch (const AppError &e) {
        // No engine reached the settings file: no success is claimed, there is
        // no database to open, and the next start asks again.
        Prompts::get().showError(e.message());
        return Outcome::NotSaved;
    }
    Prompts::get().showMessage(SettingsTexts::databaseCreated(Globals::IsGreek()));
    return Outcome::Saved;
}
