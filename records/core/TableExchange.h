#pragma once
#include "AppError.h"
#include "Progress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <QSqlQuery>

class Database;

// A file of the import that cannot be read as it stands: the text names the
// file, the line and the field, in the current language.
class ImportError : public AppError {
public:
    using AppError::AppError;
};

// The four tables as text files in the current directory, one per table: UTF-8,
// one row per line ending in CR LF, fields joined by "," without header or
// quoting, dates in the system's short date format, flags "TRUE"/"FALSE".
// The export writes them and replaces the old files only once all four are
// written; the import reads and checks all four before it replaces the tables,
// so that a bad file changes nothing.
class TableExchange {
public:
    enum class FieldKind {
        Text,
        Number,
        Date,
        Flag
    };
    struct Field {
        const char *column;
        FieldKind kind;
    };
    struct TableFile {
        const char *table;
        const char *fileName;
        QVector<Field> fields;                // in the order of a line
        QSqlQuery (*readAll)(Database &db);   // the rows of the table, in the fields' order
    };
    // rooms, cleaning, departures, archive: the order of export and import.
    static const QVector<TableFile> &tables();

    // The rows of each table in the order of tables(), each row its fields' values.
    using Rows = QVector<QVariantList>;
    using Contents = QVector<Rows>;

    // Export: the bytes of one table's file; everyStep is called every thousand rows.
    static QByteArray exportTable(Database &db, const TableFile &file, const std::function<void()> &everyStep = {});
    // Writes the four files, holding the folder against other desks' exports
    // and imports (ExchangeLock). Every file is built, and written to a temporary file,
    // before the first old file is replaced, so that a row that cannot be written
    // or a full disk leaves the old files as they were. A failing write throws
    // AppError with the file's name and the system's reason. A file that cannot
    // be replaced puts back the old files already replaced and throws AppError
    // with notReplacedMessage.
    static void exportFiles(Database &db, Progress &progress = Progress::none());
    // For tests: one line without its line end, written by the export's own code. A ","
    // or a line break cannot travel in a text field: a line break becomes a
    // blank and a "," the low comma U+201A, which reads as a comma. A date that
    // would not read back as the same day throws AppError.
    static QString formatLine(const TableFile &file, const QVariantList &values);

    // Import: the next field of line L, which loses that field and its ",";
    // once L holds no "," the whole of L is the field and L stays as it is.
    static QString NextField(QString &L);
    // For tests: the values of one line, as the import reads them; a missing
    // field, a bad number or a bad date throws ImportError.
    static QVariantList parseLine(const TableFile &file, const QString &line);
    // Every row of a file's bytes: UTF-8, lines ending at CR LF, LF or CR, empty
    // lines skipped; everyStep is called with the rows read every thousand rows.
    static Rows parseFile(const TableFile &file, const QByteArray &bytes, const std::function<void(int)> &everyStep = {});
    // Empties the four tables and fills them with contents in one transaction,
    // many rows per statement; on any failure everything is rolled back and the
    // error goes on.
    static void replaceTables(Database &db, const Contents &contents, Progress &progress = Progress::none());
    // Reads and checks the four files of the current directory, then replaces
    // the tables with them. A file that is not a regular file is refused; the
    // files are read while no other desk exports into the folder, and are
    // refused as in use when a name holds another file after the reading than
    // before it; a set that an export which did not end left mixed is refused.
    // The progress begins once the files' bytes are in and counts every line
    // twice: when it is read and when it is written.
    static void importFiles(Database &db, Progress &progress = Progress::none());
    // For tests: called with a file's index in tables() after the import read it.
    static void setAfterReadingHook(std::function<void(int)> hook);

    // What the progress of each says it is doing, in the current language.
    static QString exportProgressText();
    static QString importProgressText();
    // The texts of the two menu items, in the current language.
    static QString exportedMessage();
    // An export that could not replace file for reason: the old files were
    // kept, or could not all be put back (each of notPutBack names a file and why).
    static QString notReplacedMessage(const QString &file, const QString &reason, const QStringList &notPutBack);
    // One file of notPutBack: its name, why, and the name under which its old
    // file stays (none where the file had no old one).
    static QString notPutBackText(const QString &file, const QString &reason, const QString &kept);
    // Another desk's export or import of the folder is under way (host: its computer, where known); names the marker.
    static QString folderInUseMessage(const QString &folder, const QString &host);
    // The import refuses the files of an export that did not end, which it
    // left mixed (or, unknown, which an earlier version left unrecorded).
    static QString mixedFilesMessage(const QString &folder, bool unknown);
    // The marker of an export or import that did not end, which this desk
    // cannot replace (reason: the system's).
    static QString markerStuckMessage(const QString &folder, const QString &host, const QString &reason);
    // Another user's marker that this user may not read (reason: the system's).
    static QString markerUnreadableMessage(const QString &folder, const QString &reason);
    // The marker's name holds something that is not a file.
    static QString markerNotAFileMessage(const QString &folder);
    // Why an export stopped before it replaced a file: another desk judged it gone and took the folder.
    static QString folderTakenReason();
    static QString importCaption();
    static QString importQuestion();
    static QString importedMessage();
    // "File was NOT imported!", with the reason in brackets after it when there is one.
    static QString notImportedMessage(const QString &reason = QString());
};
