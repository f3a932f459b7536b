#pragma once
#include <QString>
#include <QStringList>

// The Greek and English texts of the settings dialogs, the about box and the
// parameters editor's warning.
namespace SettingsTexts {

// Colour dialog: the twelve labels in the order of Globals::ColorSettings.
struct ColorsTexts {
    QString title;
    QStringList labels;
    QString reset;
    QString ok;
};
ColorsTexts colors(bool greek);

struct BackupFolderTexts {
    QString title;
    QString folder;
};
BackupFolderTexts backupFolder(bool greek);

struct PrinterTexts {
    QString title;
    QString printer;
    QString printerPdf;
};
PrinterTexts printers(bool greek);

// The parameters editor: its title (one for both languages), the warning asked
// before it opens and the message of a file that cannot be read or written.
QString parametersTitle();
QString parametersCaption(bool greek);
QString parametersQuestion(bool greek);
QString parametersFileError(bool greek);
// The parameters editor's file was written by another program while it was open.
QString parametersChangedMeanwhile(bool greek);
// OK could not write the file, and why: nothing was written and the editor
// keeps the text as typed.
QString parametersNotWritten(bool greek, const QString &reason);

// The settings file: a value with a line break that is not stored, a colour
// that cannot be read (its default is used), and a sealed password whose
// per-user key file is missing.
QString lineBreakRefused(bool greek, const QString &key);
// "User.ini" could not be written, and why (the system's reason, or one below).
QString settingsNotWritten(bool greek, const QString &file, const QString &reason);
// The reasons of the program's own: another program holds the file's lock,
// the lock file cannot be made (in the file's folder), the file cannot be read.
QString settingsBeingWritten(bool greek);
QString settingsLockNotMade(bool greek, bool permission);
QString settingsUnreadable(bool greek);
// A file replaced whole (TextFile::replace): one whose rights forbid writing,
// and one that the disk did not take whole.
QString fileMayNotBeWritten(bool greek);
QString fileNotWrittenWhole(bool greek);
QString badColour(bool greek, const QString &key, const QString &value);
QString keyFileMissing(bool greek, const QString &path);
// Sealing a password: the per-user key file cannot be made, written or read
// (with the system's reason), or holds something that is no key; the
// encryption library does not start.
QString keyFileNotMade(bool greek, const QString &path, const QString &reason);
QString keyFileNotWritten(bool greek, const QString &path, const QString &reason);
QString keyFileUnreadable(bool greek, const QString &path, const QString &reason);
QString keyFileDamaged(bool greek, const QString &path);
QString encryptionNotStarted(bool greek);

// Opening SQLite: the settings name no database file.
QString noDatabaseFileName(bool greek);

// A write that another desk's lock held back (nothing written), one whose
// connection was lost while it ran (not known whether it was stored), and a
// change whose transaction was lost with its connection (nothing written).
QString lockedByAnotherDesk(bool greek);
QString writeOutcomeUnknown(bool greek);
QString changeLostWithConnection(bool greek);

// An SQLite file that holds some of the program's tables, but not all four
// with their columns: it is not opened, and nothing in it is changed. missing
// lists what it lacks ("rooms.room_pax", "departures").
QString notProgramDatabaseFile(bool greek, const QString &file, const QStringList &missing);

// The first start: the database was set up and stored, or the MySQL set-up
// ended without creating it. Changing the engine with no other database stored.
QString databaseCreated(bool greek);
QString databaseNotCreated(bool greek);
QString noOtherDatabase();

// The about box: the title and the OK button read the same in both languages.
struct AboutTexts {
    QString title;
    QString database;   // followed by the engine
    QString version;
    QString ok;
};
AboutTexts about(bool greek, const QString &engine);

}
