// The main window's start-up, connection and language work.
#include "Varduna.h"
#include "AppError.h"
#include "BackupRestore.h"
#include "BoardGrid.h"
#include "ConnectionSettings.h"
#include "DateValue.h"
#include "Departures.h"
#include "FirstStart.h"
#include "Globals.h"
#include "IniFile.h"
#include "Prompts.h"
#include "SettingsTexts.h"
#include "ui_Varduna.h"

#include <QAction>
#include <QMenu>

namespace {

QString settingsFile()
{
    return QLatin1String(Globals::SettingsFileName);
}

// The SQLite database that the settings name, whichever engine is in use: the
// start-up clean-up never takes it.
QString sqliteDatabaseFile()
{
    try {
        return ConnectionSettings::readDatabase(IniFile(settingsFile()), QStringLiteral("SQLite"));
    } catch (const AppError &) {
        return QString();
    }
}

}

bool TfrmCleaning::FormCreate()
{
    // A colour that cannot be read is reported once and takes its default; the
    // rest of the settings and the database open as usual.
    const QString unreadable = Globals::LoadSettings();
    if (!unreadable.isEmpty())
        Prompts::get().showError(unreadable);
    // What a backup killed half-way left: above all a password in an option file.
    BackupRestore::removeLeftovers(Globals::BackupFolder, sqliteDatabaseFile());

    if (Globals::Engine.isEmpty()) {
        switch (FirstStart::run(this)) {
        case FirstStart::Outcome::Cancelled:
            return false;
        case FirstStart::Outcome::NotSaved:
            SetLanguage();
            return true;
        case FirstStart::Outcome::Saved:
            break;
        }
    }

    // A database that cannot be opened is reported; the window still opens so
    // that the user can switch the engine or mend the settings.
    runGuarded([this] { ConnectDatabase(); });
    SetLanguage();
    return true;
}

void TfrmCleaning::ConnectDatabase()
{
    {
        IniFile ini(settingsFile());
        Globals::Engine = ConnectionSettings::readEngine(ini);
        ConnectionSettings::read(ini, Globals::Engine).toGlobals();
    }
    try {
        m_conn.open(Globals::Engine, Globals::DbServer, Globals::DbUserName, Globals::DbPassword, Globals::DbName);
        Departures::purgeBefore(m_conn, DateValue::today() - 1);
    } catch (const AppError &) {
        // SQLite opens any file; its first statements show that it is no database
        // of this program. Closed, it is reported here once and not again when
        // the window is shown.
        m_conn.close();
        throw;
    }
    LoadRooms();
    RefreshGrid();
    setEngineCaption();
}

void TfrmCleaning::setEngineCaption()
{
    const bool local = Globals::Engine == QLatin1String("SQLite");
    if (Globals::IsGreek())
        setWindowTitle(local ? QStringLiteral("Varduna - Τοπικό") : QStringLiteral("Varduna - Δίκτυο"));
    else
        setWindowTitle(local ? QStringLiteral("Varduna - Local") : QStringLiteral("Varduna - Network"));
}

void TfrmCleaning::mnDatabaseChangeClick(QAction *)
{
    const QString newEngine = Globals::Engine == QLatin1String("SQLite") ? QStringLiteral("MySQL") : QStringLiteral("SQLite");
    {
        IniFile ini(settingsFile());
        if (newEngine == QLatin1String("MySQL") && !ConnectionSettings::isComplete(ini, newEngine)) {
            Prompts::get().showMessage(SettingsTexts::noOtherDatabase());
            return;
        }
        ConnectionSettings::writeEngine(ini, newEngine);
    }
    m_conn.close();
    ConnectDatabase();
}

void TfrmCleaning::SetLanguage()
{
    // The language is switched from the board page's File menu: its menu is the one shown.
    installMenusForPage(false);
    Globals::ApplyLanguageTexts();
    setCaptions();
}

void TfrmCleaning::setCaptions()
{
    const bool greek = Globals::IsGreek();
    setWindowTitle(QStringLiteral("Varduna"));
    ui->PageControl1->setTabText(ui->PageControl1->indexOf(ui->TabNotes), greek ? QStringLiteral("Σημειώσεις") : QStringLiteral("Notes"));
    ui->PageControl1->setTabText(ui->PageControl1->indexOf(ui->tabTersolins), greek ? QStringLiteral("Καθαρίσματα") : QStringLiteral("Tersolins"));
}

void TfrmCleaning::mnLanguageClick(QAction *Sender)
{
    Globals::Language = Sender->data().toInt() == LanguageTag::Greek ? QStringLiteral("Greek") : QStringLiteral("English");
    Globals::SaveLanguage();
    SetLanguage();
    RefreshGrid();
}
