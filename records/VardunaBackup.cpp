// The main window's backup and restore of the database.
#include "Varduna.h"
#include "BackupRestore.h"
#include "Globals.h"
#include "MySqlDump.h"
#include "MySqlSetup.h"
#include "Prompts.h"

#include <QAction>

namespace {

// Only this exact engine name takes the SQLite file path; any other name is dumped and restored as
// MySQL.
bool isSqlite()
{
    return Globals::Engine == QLatin1String("SQLite");
}

}

// The SQLite database is copied by the engine into the fixed file name in the backup folder; any
// other engine is dumped by MySqlDump. An empty backup folder stops both.
void TfrmCleaning::mnBackupClick(QAction *)
{
    const BackupRestore::BackupTexts texts = BackupRestore::backupTexts(Globals::IsGreek());
    if (Globals::BackupFolder.isEmpty()) {
        Prompts::get().showMessage(texts.noFolder);
        return;
    }
    if (isSqlite()) {
        const QString backup = BackupRestore::backupPath(Globals::BackupFolder, QLatin1String(BackupRestore::SqliteFileName));
        // A backup folder that holds the database itself would otherwise have its live file
        // overwritten.
        if (BackupRestore::isSameFile(BackupRestore::openDatabaseFile(UniConn()), backup)) {
            Prompts::get().showMessage(BackupRestore::sameFileMessage(Globals::IsGreek()));
            return;
        }
        QString why;
        const bool copied = BackupRestore::backupSqlite(UniConn(), backup, &why);
        // One message either way; why holds the reason when the copy failed.
        Prompts::get().showMessage(copied ? texts.finished : BackupRestore::backupFailedMessage(Globals::IsGreek(), why));
        return;
    }
    MySqlDump dump(Globals::DbServer, Globals::DbUserName, Globals::DbPassword, Globals::DbName);
    // Only a failure is reported; a dump that succeeds shows nothing.
    if (!dump.run(BackupRestore::backupPath(Globals::BackupFolder, QLatin1String(BackupRestore::DumpFileName)))) {
        const bool greek = Globals::IsGreek();
        Prompts::get().showMessage(BackupRestore::backupFailedMessage(greek, BackupRestore::reasonText(greek, dump.error())));
    }
}

void TfrmCleaning::mnRestoreClick(QAction *)
{
    const bool greek = Globals::IsGreek();
    const BackupRestore::RestoreTexts texts = BackupRestore::restoreTexts(greek);
    if (Globals::BackupFolder.isEmpty()) {
        Prompts::get().showMessage(texts.noFolder);
        return;
    }
    if (!Prompts::get().askYesNo(texts.caption, texts.question, Prompter::Kind::Warning))
        return;

    // Every check comes before anything is written: a refused restore changes nothing.
    if (isSqlite()) {
        const QString backup = BackupRestore::backupPath(Globals::BackupFolder, QLatin1String(BackupRestore::SqliteFileName));
        if (BackupRestore::isSameFile(BackupRestore::openDatabaseFile(UniConn()), backup)) {
            Prompts::get().showMessage(BackupRestore::sameFileMessage(greek));
            return;
        }
        QString why;
        // The whole backup is checked before restoreSqlite writes; a copy it needs is staged in
        // the database's folder.
        if (!BackupRestore::isSqliteBackup(backup, &why, BackupRestore::restoreCopyFolder(BackupRestore::openDatabaseFile(UniConn())))) {
            Prompts::get().showMessage(BackupRestore::restoreFailedMessage(greek, why));
            return;
        }
        const bool copied = BackupRestore::restoreSqlite(UniConn(), backup, &why);
        Prompts::get().showMessage(copied ? texts.finished : BackupRestore::restoreFailedMessage(greek, why));
    } else {
        // The name is checked before the dump file is read.
        if (!MySqlSetup::isValidName(Globals::DbName, false)) {
            Prompts::get().showMessage(MySqlSetup::invalidNameMessage(Globals::DbName, !greek));
            return;
        }
        const QString dump = BackupRestore::backupPath(Globals::BackupFolder, QLatin1String(BackupRestore::DumpFileName));
        QString script;
        QString why;
        // readDump refuses a dump that is not complete or that names another database.
        if (!BackupRestore::readDump(dump, Globals::DbName, script, &why)) {
            Prompts::get().showMessage(BackupRestore::restoreFailedMessage(greek, why));
            return;
        }
        const BackupRestore::Connection params{Globals::Engine, Globals::DbServer, Globals::DbUserName,
                                               Globals::DbPassword, Globals::DbName};
        // Failures here throw to the caller, and no finished message is shown.
        BackupRestore::restoreMySql(UniConn(), params, script);
    }
    // Also reached after an SQLite restore that failed with a message, so the rooms and grid are
    // read again either way.
    LoadRooms();
    RefreshGrid();
}
