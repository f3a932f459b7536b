#pragma once
#include <QString>

class Database;

// Backup and restore of the database in the backup folder. Under SQLite the
// backup is a copy of the database file and the restore copies it back; under
// MySQL the dump tool writes a dump that the restore runs back as a script
// into a database dropped and created anew.
namespace BackupRestore {

extern const char *const SqliteFileName;   // "tersolins.db", in the current directory and the backup folder
extern const char *const DumpFileName;     // "tersolins.sql", in the backup folder

// The folder, one path separator (none when the folder ends with one), the file name.
QString backupPath(const QString &folder, const QString &fileName);

// Copies the whole of source, as many bytes as it holds when the copy starts,
// into dest. The copy goes into a temporary file beside dest, which replaces
// dest only when it is whole, so that a failed copy leaves dest as it was.
// False when source does not exist or the copy failed; an existing source that
// cannot be opened throws AppError.
bool CopyDatabaseFile(const QString &source, const QString &dest);

// The parameters that the connection was opened with.
struct Connection {
    QString engine;
    QString server;
    QString user;
    QString password;
    QString database;
    void open(Database &conn) const;
};

// True when the file can be read and is a whole, sound SQLite database: a restore refuses
// any other before it touches the database.
bool isSqliteBackup(const QString &file);
// Reads a whole dump of the database; false when it is missing, unreadable,
// cut short or selects a database of another name.
bool readDump(const QString &file, const QString &database, QString &script);

// Closes the connection, copies the backup over "tersolins.db" in the current
// directory and opens the connection again, also when the copy failed, which
// leaves the file as it was. The result is the copy's.
bool restoreSqlite(Database &conn, const Connection &params, const QString &backupFile);
// Drops and creates the database anew, runs the dump in it and opens the
// connection again. The database name must pass the MySQL name check.
// A statement that fails throws DbError and leaves the connection closed.
void restoreMySql(Database &conn, const Connection &params, const QString &dumpScript);

// The texts of the two commands in the current language.
struct BackupTexts {
    QString noFolder;
    QString finished;
    QString failed;
};
BackupTexts backupTexts(bool greek);

struct RestoreTexts {
    QString noFolder;
    QString caption;
    QString question;
    QString finished;
    QString failed;
};
RestoreTexts restoreTexts(bool greek);

}
