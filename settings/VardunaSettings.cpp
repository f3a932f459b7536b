// The main window's start-up, connection and language work.
#include "Varduna.h"
#include "AppError.h"
#include "BackupRestore.h"
#include "BoardGrid.h"
#include "DateValue.h"
#include "Globals.h"
#include "IniFile.h"
#include "PasswordProtect.h"
#include "Prompts.h"
#include "SetupMySQL.h"
#include "TextUtil.h"
#include "firsttime.h"
#include "ui_Varduna.h"

#include <QAction>
#include <QMenu>

namespace {

QString settingsFile()
{
    return QLatin1String(Globals::SettingsFileName);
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
    BackupRestore::removeLeftovers(Globals::BackupFolder);

    if (Globals::Engine.isEmpty()) {
        TdlgFirstTime first(this);
        const bool ok = Prompts::get().execDialog(first) == QDialog::Accepted;
        Globals::Language = TextUtil::cutBytes(first.FLanguageChoice, 20);
        Globals::Engine = TextUtil::cutBytes(first.FEngineChoice, 10);
        if (!ok)
            return false;

        if (Globals::Engine == QLatin1String("SQLite")) {
            Globals::DbServer.clear();
            Globals::DbUserName.clear();
            Globals::DbPassword.clear();
            Globals::DbName = QStringLiteral("tersolins.db");
        } else {
            Globals::DbServer = QStringLiteral("localhost");
            Globals::DbUserName = QStringLiteral("root");
            Globals::DbPassword.clear();
            Globals::DbName = QStringLiteral("tersolins");
            TdlgSetupMySQL setup(this);
            setup.FEnglish = Globals::Language == QLatin1String("English");
            setup.FServer = Globals::DbServer;
            setup.FUserName = Globals::DbUserName;
            setup.FPassword = Globals::DbPassword;
            setup.FDatabaseName = Globals::DbName;
            Prompts::get().execDialog(setup);
            Globals::DbServer = setup.FServer;
            Globals::DbUserName = setup.FUserName;
            Globals::DbPassword = setup.FPassword;
            Globals::DbName = setup.FDatabaseName;
            if (!setup.FCreated) {
                Prompts::get().showMessage(Globals::IsGreek() ? QStringLiteral("Το αρχείο ΔΕΝ δημιουργήθηκε!")
                                                              : QStringLiteral("File was NOT created!"));
                return false;
            }
        }

        try {
            IniFile ini(settingsFile());
            ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), Globals::Language);
            ini.writeString(QStringLiteral("Database"), QStringLiteral("Engine"), Globals::Engine);
            const QString section = Globals::Engine;
            ini.writeString(section, QStringLiteral("Server"), Globals::DbServer);
            ini.writeString(section, QStringLiteral("Username"), Globals::DbUserName);
            ini.writeString(section, QStringLiteral("Password"), PasswordProtect::protect(Globals::DbPassword));
            ini.writeString(section, QStringLiteral("Database"), Globals::DbName);
        } catch (const AppError &e) {
            // Nothing reached the settings file: no success is claimed, there is no
            // database to open, and the next start asks again.
            Prompts::get().showError(e.message());
            SetLanguage();
            return true;
        }
        Prompts::get().showMessage(Globals::IsGreek() ? QStringLiteral("Το αρχείο δημιουργήθηκε επιτυχώς!")
                                                      : QStringLiteral("File was created!"));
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
        Globals::Engine = TextUtil::cutBytes(ini.readString(QStringLiteral("Database"), QStringLiteral("Engine")), 10);
        const QString section = Globals::Engine;
        Globals::DbServer = ini.readString(section, QStringLiteral("Server"));
        Globals::DbUserName = ini.readString(section, QStringLiteral("Username"));
        Globals::DbPassword = PasswordProtect::unprotect(ini.readString(section, QStringLiteral("Password")));
        Globals::DbName = ini.readString(section, QStringLiteral("Database"));
    }
    try {
        m_conn.open(Globals::Engine, Globals::DbServer, Globals::DbUserName, Globals::DbPassword, Globals::DbName);
        m_conn.execute(QStringLiteral("DELETE FROM departures WHERE departure < :departure"),
                       {{"departure", DateValue::today() - 1}});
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
        const QString section = QStringLiteral("MySQL");
        const bool incomplete = ini.readString(section, QStringLiteral("Server")).isEmpty()
            || ini.readString(section, QStringLiteral("Username")).isEmpty()
            || ini.readString(section, QStringLiteral("Password")).isEmpty()
            || ini.readString(section, QStringLiteral("Database")).isEmpty();
        if (newEngine == QLatin1String("MySQL") && incomplete) {
            Prompts::get().showMessage(QStringLiteral("Δέν υπάρχει άλλο αρχείο!"));
            return;
        }
        ini.writeString(QStringLiteral("Database"), QStringLiteral("Engine"), newEngine);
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
    IniFile ini(settingsFile());
    ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), Globals::Language);
    SetLanguage();
    RefreshGrid();
}
