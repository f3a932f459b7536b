// The main window's backup and restore of the database.
#include "Varduna.h"
#include "BackupRestore.h"
#include "Globals.h"
#include "MySqlDump.h"
#include "MySqlSetup.h"
#include "Prompts.h"

#include <QAction>

namespace {

bool isSqlite()
{
    return Globals::Engine == QLatin1String("SQLite");
}

// A backup file that is there and cannot be read is named with the system's reason.
QString failedMessage(bool greek, const QString &file, const QString &unreadable)
{
    return unreadable.isEmpty() ? BackupRestore::restoreTexts(greek).failed
                                : BackupRestore::unreadableMessage(greek, file, unreadable);
}

}

void TfrmCleaning::mnBackupClick(QAction *)
{
    const BackupRestore::BackupTexts texts = BackupRestore::backupTexts(Globals::IsGreek());
    if (Globals::BackupFolder.isEmpty()) {
        Prompts::get().showMessage(texts.noFolder);
        return;
    }
    if (isSqlite()) {
        const QString backup = BackupRestore::backupPath(Globals::BackupFolder, QLatin1String(BackupRestore::SqliteFileName));
        if (BackupRestore::isSameFile(BackupRestore::openDatabaseFile(UniConn()), backup)) {
            Prompts::get().showMessage(BackupRestore::sameFileMessage(Globals::IsGreek()));
            return;
        }
        const bool copied = BackupRestore::backupSqlite(UniConn(), backup);
        Prompts::get().showMessage(copied ? texts.finished : texts.failed);
        return;
    }
    MySqlDump dump(Globals::DbServer, Globals::DbUserName, Globals::DbPassword, Globals::DbName);
    if (!dump.run(BackupRestore::backupPath(Globals::BackupFolder, QLatin1String(BackupRestore::DumpFileName))))
        Prompts::get().showMessage(texts.failed);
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
        QString unreadable;
        if (!BackupRestore::isSqliteBackup(backup, &unreadable)) {
            Prompts::get().showMessage(failedMessage(greek, backup, unreadable));
            return;
        }
        const bool copied = BackupRestore::restoreSqlite(UniConn(), backup);
        Prompts::get().showMessage(copied ? texts.finished : texts.failed);
    } else {
        if (!MySqlSetup::isValidName(Globals::DbName, false)) {
            Prompts::get().showMessage(MySqlSetup::invalidNameMessage(Globals::DbName, !greek));
            return;
        }
        const QString dump = BackupRestore::backupPath(Globals::BackupFolder, QLatin1String(BackupRestore::DumpFileName));
        QString script;
        QString unreadable;
        if (!BackupRestore::readDump(dump, Globals::DbName, script, &unreadable)) {
            Prompts::get().showMessage(failedMessage(greek, dump, unreadable));
            return;
        }
        const BackupRestore::Connection params{Globals::Engine, Globals::DbServer, Globals::DbUserName,
                                               Globals::DbPassword, Globals::DbName};
        BackupRestore::restoreMySql(UniConn(), params, script);
    }
    LoadRooms();
    RefreshGrid();
}
