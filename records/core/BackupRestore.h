#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

class Database;
struct CopyFailure;

// Backup and restore of the database in the backup folder. Under SQLite the
// backup is an online copy of the open database and the restore copies it back
// into the open connection; under MySQL the dump tool writes a dump that the
// restore loads beside the tables in use and then swaps in.
namespace BackupRestore {

extern const char *const SqliteFileName;   // "tersolins.db", the backup's name in the backup folder
extern const char *const DumpFileName;     // "tersolins.sql", in the backup folder

// The folder, one path separator (none when the folder ends with one), the file name.
QString backupPath(const QString &folder, const QString &fileName);

// The file of the open SQLite database, as an absolute path; empty when the
// connection is not open on SQLite.
QString openDatabaseFile(Database &conn);
// True when the two paths name one file: the files themselves are compared
// (device and inode), so that links, bind mounts and a share mounted twice do
// not hide it; a path whose file does not exist yet is compared by its folder
// and its name. A backup or restore between the two would write over the file
// it reads.
bool isSameFile(const QString &a, const QString &b);

// Takes an online copy of the open SQLite database into backupFile. The copy
// goes into a temporary file beside it, which replaces backupFile only when
// PRAGMA integrity_check finds it whole; otherwise an earlier backup stays,
// the result is false and why says why (a reason of the texts below).
bool backupSqlite(Database &conn, const QString &backupFile, QString *why = nullptr);

// Removes what a backup, restore or export killed half-way left behind: the
// dump tool's option files that no running program uses, and the program's
// temporary files (TempName) in the backup folder, the working folder and the
// folder of databaseFile (restoreCopyFolder) that were neither named nor written for
// a while (the file's change time). Files
// of other names are never touched, nor databaseFile (the SQLite database in
// use), whatever its name, nor its journal, WAL or shared memory, nor the
// export's temporaries in a folder that holds an export's marker
// (ExchangeLock). Never throws.
void removeLeftovers(const QString &backupFolder, const QString &databaseFile);
// For tests: the clean-up takes the temporaries changed before time (an
// invalid time: ten minutes before it runs).
void setStaleBefore(const QDateTime &time);

// The parameters that the connection was opened with.
struct Connection {
    QString engine;
    QString server;
    QString user;
    QString password;
    QString database;
    void open(Database &conn) const;
};

// Where a restore reads an SQLite backup in WAL mode, or with a WAL file
// beside it, through a copy of its own (SqliteCopy::Access::Copy): the folder
// of the database file, which the engine must write anyway (its journal),
// while the working folder may be read-only. databaseFile as openDatabaseFile
// gives it; the working folder when it is empty.
QString restoreCopyFolder(const QString &databaseFile);

// True when the file can be read and is a whole, sound SQLite database that
// holds the program's four tables with their columns and no trigger or view
// (none of the program's backups holds one): a restore refuses any other
// before it touches the database. The file is read as it is: nothing is written beside
// it. For a file that is there, why gets the reason of a refusal (it cannot be
// read, with the system's reason, or it is not a backup); for a file that is
// not there it stays empty. A backup with a WAL file is read through a copy
// in copyFolder (see restoreCopyFolder).
bool isSqliteBackup(const QString &file, QString *why = nullptr, const QString &copyFolder = QString());
// Reads a whole dump of the database; false when it is missing, unreadable,
// cut short, selects a database of another name, lacks one of the four tables
// or holds statements that a dump of the program's tables does not. why as
// for isSqliteBackup.
bool readDump(const QString &file, const QString &database, QString &script, QString *why = nullptr);

// The dump's statements for the four tables turned to their staging tables
// ("rooms" to "rooms_restore_new" and so on), without the statements that
// create or select a database and without other tables, and loaded in a strict
// SQL mode whatever mode the dump sets. Empty for a dump that readDump refuses.
QString stagedDump(const QString &dumpScript);

// Copies the backup into the open connection's database in one transaction:
// other desks see the old data or the restored data, never a mix, and a copy
// that fails or is killed half-way leaves the database as it was. The open
// database keeps its journal mode, and nothing is written beside the backup:
// a backup in WAL mode, or with a WAL file beside it, is read through a copy
// beside the open database (restoreCopyFolder). What it copies is checked as
// isSqliteBackup checks the backup's tables, triggers and views.
// The result is the copy's; why gets the reason of a failure (empty only when
// the backup file is not there).
bool restoreSqlite(Database &conn, const QString &backupFile, QString *why = nullptr);
// Loads the dump into staging tables on a connection of its own, then swaps
// them in for the four tables in one RENAME TABLE and opens conn again;
// staging tables without the program's columns are refused (AppError) before
// the swap. Until
// the swap the tables in use are untouched: a statement that fails throws
// DbError, and conn stays open on the data as they were; the staging tables
// are then dropped, also after the connection was lost, and a failure of that
// is added to the error's text. Staging tables that a killed restore left are
// dropped first. The database name must pass the MySQL name check.
void restoreMySql(Database &conn, const Connection &params, const QString &dumpScript);

// The texts of the two commands in the current language.
struct BackupTexts {
    QString noFolder;
    QString finished;
    QString failed;
};
BackupTexts backupTexts(bool greek);

// The refusal of a backup or restore that would read and write one file.
QString sameFileMessage(bool greek);
// Added to a failed MySQL restore's error when its staging tables stay; %1 is why.
QString stagingLeftMessage(bool greek);

// A failed backup or restore names its reason in brackets after the failure
// text: "Backup failed! ( reason )", "There is an error! ( reason )". A restore
// without a reason is one whose file is not there: it gets its own text,
// "There is an error! ( Maybe file is not exist )".
QString backupFailedMessage(bool greek, const QString &reason);
QString restoreFailedMessage(bool greek, const QString &reason);

// The reasons, in the current language where the program words them; the
// system's and the engine's reasons are given as they give them.
// Why a step of the engine's copy or of the dump tool failed.
QString reasonText(bool greek, const CopyFailure &failure);
// The file is there but cannot be read, for the system's reason.
QString unreadableReason(bool greek, const QString &file, const QString &reason);
// The file cannot be written, for the system's reason.
QString unwritableReason(bool greek, const QString &file, const QString &reason);
// No file can be made in the folder (it is missing, full or not writable).
QString folderUnwritableReason(bool greek, const QString &folder, const QString &reason);
// The file is there but is no whole backup of this program's database.
QString notABackupReason(bool greek, const QString &file);
// The file is a whole database, but its four tables are missing or lack some
// of the program's columns (missing names them, "rooms.room_pax").
QString notProgramBackupReason(bool greek, const QString &file, const QStringList &missing);
// The file holds the program's tables and also triggers or views, which the
// program's backups never hold (objects names them, "trigger clear_history").
QString triggersAndViewsReason(bool greek, const QString &file, const QStringList &objects);
// The database that a backup copies has no file any more.
QString databaseMissingReason(bool greek, const QString &file);
// The copy that a backup made did not pass the engine's integrity check.
QString copyNotWholeReason(bool greek);
// The program has no open connection to the database.
QString notConnectedReason(bool greek);
// Another desk holds a lock on the database for longer than the copy waits.
QString lockedReason(bool greek);
// The database is in WAL mode, which takes no backup of another page size.
QString pageSizeReason(bool greek, int backupPageSize, int databasePageSize);
// The dump tool: it cannot be started, it ended with an error code and no
// reason of its own, it wrote no whole dump, its option file's folder cannot
// be made private to the user.
QString toolNotStartedReason(bool greek, const QString &program, const QString &reason);
QString toolEndedReason(bool greek, const QString &program, int code);
QString noWholeDumpReason(bool greek, const QString &program);
QString notPrivateReason(bool greek, const QString &folder);

struct RestoreTexts {
    QString noFolder;
    QString caption;
    QString question;
    QString finished;
    QString failed;
};
RestoreTexts restoreTexts(bool greek);

}
