#include "BackupRestore.h"
#include "AppError.h"
#include "CopyFailure.h"
#include "Database.h"
#include "ExchangeLock.h"
#include "Globals.h"
#include "MySqlDump.h"
#include "MySqlSetup.h"
#include "ProgramSchema.h"
#include "RowCursor.h"
#include "SqliteCopy.h"
#include "StagedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace BackupRestore {

const char *const SqliteFileName = "tersolins.db";
const char *const DumpFileName = "tersolins.sql";

namespace {

// The first bytes of every SQLite database file.
const QByteArray SqliteHeader("SQLite format 3\0", 16);

// The database header: page size at byte 16, change counter at 24, page count
// at 28 (valid when the counter at 92 equals the change counter).
constexpr int HeaderLength = 100;

// The program's tables: a backup holds all four, and a restore brings back these alone.
const char *const Tables[] = {"rooms", "cleaning", "archive", "departures"};

// A temporary backup that no backup has written to for this long was left by one that died.
constexpr qint64 StaleAfterSecs = 10 * 60;
QDateTime staleBeforeForTests;

QString tableList(const char *suffix)
{
    QStringList names;
    for (const char *table : Tables)
        names << QLatin1String(table) + QLatin1String(suffix);
    return names.join(QStringLiteral(", "));
}

// Drops the staging tables and the tables that a swap took out; none are in use.
void dropRestoreTables(Database &loader)
{
    loader.executeRaw(QStringLiteral("DROP TABLE IF EXISTS ") + tableList(ProgramSchema::StagingSuffix) + QStringLiteral(", ")
                      + tableList(ProgramSchema::SwappedOutSuffix));
}

// Puts the staging tables in place of the four tables in one statement, so
// that every desk sees either the old tables or the restored ones.
void swapIn(Database &loader)
{
    QSet<QString> existing;
    QSqlQuery q = loader.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()"));
    while (q.next())
        existing.insert(q.value(0).toString());
    QStringList renames;
    for (const char *table : Tables) {
        const QString name = QLatin1String(table);
        if (existing.contains(name))
            renames << name + QStringLiteral(" TO ") + name + QLatin1String(ProgramSchema::SwappedOutSuffix);
        renames << name + QLatin1String(ProgramSchema::StagingSuffix) + QStringLiteral(" TO ") + name;
    }
    loader.executeRaw(QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", ")));
}

qint64 bigEndian(const QByteArray &bytes, int offset, int length)
{
    qint64 value = 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

// True when the database file's header says WAL mode (write and read version 2 at bytes 18 and 19).
bool isWalFile(const QString &file)
{
    QFile in(file);
    const QByteArray header = in.open(QIODevice::ReadOnly) ? in.read(HeaderLength) : QByteArray();
    return header.size() == HeaderLength && header[18] == 2 && header[19] == 2;
}

// A failure and its reason: the reason goes to why, the result is false.
bool fail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

// A backup file that cannot be opened: the system's reason, unless the file is
// not there, which is said by leaving why empty.
bool failUnreadable(const QString &file, const QFile &in, QString *why)
{
    std::error_code error;
    const bool missing = !std::filesystem::exists(QFileInfo(file).filesystemAbsoluteFilePath(), error) && !error;
    return missing ? fail(why, QString()) : fail(why, unreadableReason(Globals::IsGreek(), file, in.errorString()));
}

bool failNotABackup(const QString &file, QString *why)
{
    return fail(why, notABackupReason(Globals::IsGreek(), file));
}

// Why the backup could not be opened: the engine's or the system's reason
// names the file; a copy that could not be made says what failed.
QString openFailure(bool greek, const QString &file, const CopyFailure &failure)
{
    if (failure.code == CopyFailure::Code::Said || failure.code == CopyFailure::Code::Locked)
        return unreadableReason(greek, file, reasonText(greek, failure));
    return reasonText(greek, failure);
}

// Why the open backup is not one that the program made; empty when it is.
// Another program's database, also one with tables of the program's names,
// would leave the board empty and the program failing; a trigger would act
// on every later write (a view is no more the program's).
QString schemaRefusal(sqlite3 *backup, const QString &file)
{
    const bool greek = Globals::IsGreek();
    try {
        const ProgramSchema schema = ProgramSchema::ofSqlite(backup);
        const QStringList missing = schema.missing();
        if (!missing.isEmpty())
            return notProgramBackupReason(greek, file, missing);
        const QStringList extra = schema.triggersAndViews();
        return extra.isEmpty() ? QString() : triggersAndViewsReason(greek, file, extra);
    } catch (const DbError &e) {
        return unreadableReason(greek, file, e.message());
    }
}

}

QString backupPath(const QString &folder, const QString &fileName)
{
    QString path = folder;
    if (!path.endsWith(QDir::separator()) && !path.endsWith(QLatin1Char('/')))
        path += QDir::separator();
    return path + fileName;
}

void Connection::open(Database &conn) const
{
    conn.open(engine, server, user, password, database);
}

QString restoreCopyFolder(const QString &databaseFile)
{
    return databaseFile.isEmpty() ? QDir::currentPath() : QFileInfo(databaseFile).absolutePath();
}

bool isSqliteBackup(const QString &file, QString *why, const QString &copyFolder)
{
    {
        // The header first: SQLite would take an empty file for a new database,
        // and reads a cut-short one as far as it goes.
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return failUnreadable(file, in, why);
        const QByteArray header = in.read(HeaderLength);
        if (in.error() != QFileDevice::NoError)
            return fail(why, unreadableReason(Globals::IsGreek(), file, in.errorString()));
        if (header.size() != HeaderLength || !header.startsWith(SqliteHeader))
            return failNotABackup(file, why);
        const qint64 pageSize = bigEndian(header, 16, 2) == 1 ? 65536 : bigEndian(header, 16, 2);
        const bool pageCountValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
        const qint64 pages = bigEndian(header, 28, 4);
        if (pageSize < 512 || in.size() % pageSize != 0 || (pageCountValid && pages > 0 && in.size() != pages * pageSize))
            return failNotABackup(file, why);
    }
    // Then SQLite itself, reading only, so that a damaged or cut-short copy is found.
    SqliteCopy::Handle check(file, SqliteCopy::Access::Untouched, copyFolder);
    if (!check.get())
        return fail(why, openFailure(Globals::IsGreek(), file, check.error()));
    if (!SqliteCopy::isWhole(check.get()))
        return failNotABackup(file, why);
    const QString refused = schemaRefusal(check.get(), file);
    return refused.isEmpty() || fail(why, refused);
}

bool readDump(const QString &file, const QString &database, QString &script, QString *why)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return failUnreadable(file, in, why);
    const QByteArray text = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return fail(why, unreadableReason(Globals::IsGreek(), file, in.errorString()));
    if (!MySqlDump::isComplete(text))
        return failNotABackup(file, why);
    script = QString::fromUtf8(text);
    // The dump selects its database itself: one of another name would leave this one empty.
    static const QRegularExpression useLine(QStringLiteral("^USE `([^`]*)`;\\s*$"), QRegularExpression::MultilineOption);
    for (auto it = useLine.globalMatch(script); it.hasNext();) {
        if (it.next().captured(1) != database)
            return failNotABackup(file, why);
    }
    if (stagedDump(script).isEmpty())
        return failNotABackup(file, why);
    return true;
}

QString stagedDump(const QString &dumpScript)
{
    // Only the statement forms that the dump tool writes for tables and their rows.
    static const QRegularExpression tableStatement(
        QStringLiteral("^(DROP TABLE IF EXISTS |CREATE TABLE |LOCK TABLES |INSERT INTO |/\\*!40000 ALTER TABLE )`([^`]+)`(.*)$"));
    static const QRegularExpression sessionStatement(QStringLiteral("^(SET |/\\*!\\d+ SET |UNLOCK TABLES;)"));
    static const QRegularExpression databaseStatement(QStringLiteral("^(CREATE DATABASE |USE )"));
    QSet<QString> created;
    QStringList staged;
    for (const QString &statement : Database::splitScript(dumpScript)) {
        QStringList lines = statement.split(QLatin1Char('\n'));
        // A comment line of its own, such as the tool's first line, which the server would skip anyway.
        while (!lines.isEmpty() && lines.first().trimmed().startsWith(QLatin1String("/*"))
               && lines.first().trimmed().endsWith(QLatin1String("*/")))
            lines.removeFirst();
        if (lines.isEmpty())
            continue;
        QString &first = lines.first();
        const QRegularExpressionMatch table = tableStatement.match(first);
        if (table.hasMatch()) {
            const QString name = table.captured(2);
            const bool ours = std::any_of(std::begin(Tables), std::end(Tables),
                                          [&](const char *t) { return name == QLatin1String(t); });
            if (!ours)
                continue;
            if (table.captured(1) == QLatin1String("CREATE TABLE "))
                created.insert(name);
            first = table.captured(1) + QLatin1Char('`') + name + QLatin1String(ProgramSchema::StagingSuffix) + QLatin1Char('`')
                + table.captured(3);
        } else if (databaseStatement.match(first).hasMatch()) {
            continue;
        } else if (sessionStatement.match(first).hasMatch()) {
            // The dump sets its own SQL mode (NO_AUTO_VALUE_ON_ZERO alone), which
            // would replace the session's strict one for the whole load: a value
            // too long for its column would be cut with a warning. Strict again
            // after it, with the dump's flags kept.
            const QString session = lines.join(QLatin1Char('\n'));
            staged << session;
            if (session.contains(QLatin1String("SQL_MODE"), Qt::CaseInsensitive))
                staged << QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                                         "'STRICT_ALL_TABLES', 'NO_ENGINE_SUBSTITUTION');");
            continue;
        } else {
            return QString();
        }
        staged << lines.join(QLatin1Char('\n'));
    }
    if (created.size() != int(std::size(Tables)))
        return QString();
    return staged.join(QLatin1Char('\n'));
}

QString openDatabaseFile(Database &conn)
{
    if (!conn.isOpen() || conn.isMySql())
        return QString();
    return QFileInfo(conn.db().databaseName()).absoluteFilePath();
}

bool isSameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    if (a.isEmpty() || b.isEmpty())
        return false;
    // The files themselves (device and inode), which a second mount of the
    // same share, a bind mount or a hard link do not hide as path texts do.
    const auto equivalent = [](const QString &x, const QString &y) {
        std::error_code error;
        return std::filesystem::equivalent(QFileInfo(x).filesystemAbsoluteFilePath(),
                                           QFileInfo(y).filesystemAbsoluteFilePath(), error)
            && !error;
    };
    if (QFileInfo::exists(a) && QFileInfo::exists(b))
        return equivalent(a, b);
    // A file not yet written: the same name in the same folder.
    const QFileInfo fa(a), fb(b);
    return fa.fileName().compare(fb.fileName(), cs) == 0 && equivalent(fa.absolutePath(), fb.absolutePath());
}

bool backupSqlite(Database &conn, const QString &backupFile, QString *why)
{
    const bool greek = Globals::IsGreek();
    sqlite3 *live = sqliteHandle(conn);
    if (!live)
        return fail(why, notConnectedReason(greek));
    // A connection whose file has been moved or deleted beneath it holds no database that a start would find.
    const QString databaseFile = openDatabaseFile(conn);
    if (!QFileInfo::exists(databaseFile))
        return fail(why, databaseMissingReason(greek, databaseFile));
    // A copy that fails on a full disk leaves the engine's journal of the
    // temporary behind (for a rollback at the next open): it goes after the
    // temporary itself.
    struct JournalGone {
        QString database;
        ~JournalGone()
        {
            if (!database.isEmpty())
                QFile::remove(database + QStringLiteral("-journal"));
        }
    } journal;
    const QString folder = QFileInfo(backupFile).absolutePath();
    QTemporaryFile temp(TempName::pattern(folder, TempName::Backup));
    if (!temp.open())
        return fail(why, folderUnwritableReason(greek, folder, temp.errorString()));
    journal.database = temp.fileName();
    // Readable by others as a copied file was, so that another desk's account can restore it.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                        | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    temp.close();
    {
        SqliteCopy::Handle copy(temp.fileName(), SqliteCopy::Access::ReadWrite);
        if (!copy.get())
            return fail(why, unwritableReason(greek, backupFile, reasonText(greek, copy.error())));
        CopyFailure reason;
        if (!SqliteCopy::copy(live, copy.get(), reason))
            return fail(why, reasonText(greek, reason));
        if (!SqliteCopy::isWhole(copy.get()))
            return fail(why, copyNotWholeReason(greek));
    }
    // Replaces an earlier backup in one step, so that there is always a whole one.
    std::error_code error;
    std::filesystem::rename(QFileInfo(temp.fileName()).filesystemFilePath(), QFileInfo(backupFile).filesystemFilePath(),
                            error);
    if (error)
        return fail(why, unwritableReason(greek, backupFile, qt_error_string(error.value())));
    temp.setAutoRemove(false);
    journal.database.clear();
    return true;
}

void setStaleBefore(const QDateTime &time)
{
    staleBeforeForTests = time;
}

void removeLeftovers(const QString &backupFolder, const QString &databaseFile)
{
    MySqlDump::removeStaleOptionFiles();
    const QDateTime staleBefore = staleBeforeForTests.isValid() ? staleBeforeForTests.toUTC() : QDateTime::currentDateTimeUtc().addSecs(-StaleAfterSecs);
    // The backup folder, the working folder of the export's files, the
    // database's folder, where a restore stages its copy of a WAL backup, and
    // the key's folder, where a copy killed while it made the key left its
    // temporary (at worst a second name of the key file, which stays).
    QStringList folders{QDir::currentPath(), MySqlDump::optionFolder()};
    if (!backupFolder.isEmpty())
        folders << backupFolder;
    if (!databaseFile.isEmpty())
        folders << restoreCopyFolder(databaseFile);
    for (const QString &folder : folders) {
        // An export under way, or one that did not end, keeps what it kept of
        // the old files until an export ends.
        const bool exportMarked = QFileInfo::exists(ExchangeLock::markerPath(folder));
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            // Another desk's backup into a shared folder may be under way: its file is still being written.
            // The age is that of the name, not of the contents: a second name of an old file (the
            // export's kept file) carries the old file's modification time, while the change time
            // is that of the name's making, as of the last write.
            // The database in use keeps its journal, WAL and shared memory: without a hot journal a
            // write killed half-way would stay half-written.
            if (TempName::isLeftover(file.fileName()) && file.metadataChangeTime().toUTC() < staleBefore
                && !(exportMarked && file.fileName().startsWith(TempName::prefix(TempName::Export)))
                && !isSameFile(file.absoluteFilePath(), databaseFile)
                && !isSameFile(TempName::sqliteMainFile(file.absoluteFilePath()), databaseFile))
                QFile::remove(file.absoluteFilePath());
        }
    }
}

bool restoreSqlite(Database &conn, const QString &backupFile, QString *why)
{
    const bool greek = Globals::IsGreek();
    // The engine locks and journals the open database while it copies into it,
    // which a copy of the file beneath the connections would not.
    sqlite3 *live = sqliteHandle(conn);
    if (!live)
        return fail(why, notConnectedReason(greek));
    // The copy takes the backup's journal mode with its first page: a backup in
    // WAL mode would switch the open database to WAL, which a database on a
    // network share must not use. Such a backup is read through a copy of its
    // own, turned to the old mode first.
    const bool liveWal = SqliteCopy::journalMode(live) == QLatin1String("wal");
    const bool toRollback = !liveWal && (isWalFile(backupFile) || QFileInfo::exists(backupFile + QStringLiteral("-wal")));
    SqliteCopy::Handle backup(backupFile, toRollback ? SqliteCopy::Access::Copy : SqliteCopy::Access::Untouched,
                              restoreCopyFolder(openDatabaseFile(conn)));
    if (!backup.get()) {
        if (!QFileInfo::exists(backupFile))
            return fail(why, QString());
        return fail(why, openFailure(greek, backupFile, backup.error()));
    }
    if (toRollback && !SqliteCopy::setJournalMode(backup.get(), "delete"))
        return fail(why, reasonText(greek, SqliteCopy::lastError(backup.get())));
    // What is copied is checked again: the file may have been replaced since isSqliteBackup read it.
    const QString refused = schemaRefusal(backup.get(), backupFile);
    if (!refused.isEmpty())
        return fail(why, refused);
    // The engine refuses such a copy saying only that the database is read-only.
    const int backupPageSize = SqliteCopy::pageSize(backup.get());
    if (liveWal && backupPageSize != SqliteCopy::pageSize(live))
        return fail(why, pageSizeReason(greek, backupPageSize, SqliteCopy::pageSize(live)));
    CopyFailure reason;
    return SqliteCopy::copy(backup.get(), live, reason) || fail(why, reasonText(greek, reason));
}

void restoreMySql(Database &conn, const Connection &params, const QString &dumpScript)
{
    // The name is joined into the statements' text.
    if (!MySqlSetup::isValidName(params.database, false))
        throw AppError(MySqlSetup::invalidNameMessage(params.database, true));
    const QString staged = stagedDump(dumpScript);
    if (staged.isEmpty())
        throw AppError(QStringLiteral("The dump does not hold the tables of this program"));
    {
        // A connection of its own: the dump's session settings and table locks stay in it.
        Database loader(QStringLiteral("BackupRestore-load"));
        {
            // Without a default database first, so that a database that is gone can be made anew.
            Connection server = params;
            server.database.clear();
            server.open(loader);
            loader.executeRaw(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + params.database);
        }
        // Then on the database itself, which a connection opened again after a loss selects as well.
        params.open(loader);
        dropRestoreTables(loader);
        // The tables in use are as they were; the half-loaded copy goes (a
        // killed restore's goes at the next one). Empty when it went.
        const auto cleanUp = [&loader]() -> QString {
            try {
                loader.executeRaw(QStringLiteral("UNLOCK TABLES"));
                dropRestoreTables(loader);
            } catch (const AppError &e) {
                return e.message();
            }
            return QString();
        };
        try {
            loader.runScript(staged);
            // A dump whose tables have the program's names but other columns.
            QStringList missing = ProgramSchema::ofMySql(loader, params.database).missing(QLatin1String(ProgramSchema::StagingSuffix));
            if (!missing.isEmpty()) {
                missing.replaceInStrings(QLatin1String(ProgramSchema::StagingSuffix), QString());
                const bool greek = Globals::IsGreek();
                throw AppError(restoreFailedMessage(greek, notProgramBackupReason(greek, QLatin1String(DumpFileName), missing)));
            }
            swapIn(loader);
        } catch (const AppError &e) {
            const QString left = cleanUp();
            if (left.isEmpty())
                throw;
            throw DbError(e.message() + QLatin1Char('\n') + stagingLeftMessage(Globals::IsGreek()).arg(left));
        } catch (...) {
            cleanUp();
            throw;
        }
        // The data are restored: old tables that cannot be dropped now are dropped by the next restore.
        cleanUp();
    }
    params.open(conn);
}

BackupTexts backupTexts(bool greek)
{
    if (greek)
        return {QStringLiteral("Ορίσετε πρώτα φάκελο για τα αντιγραφα ασφαλείας!"), QStringLiteral("Η αντιγραφή τελείωσε!"),
                QStringLiteral("Υπάρχει κάποιο λάθος!")};
    return {QStringLiteral("Choose a backup folder first!"), QStringLiteral("Backup finished!"),
            QStringLiteral("Backup failed!")};
}

QString stagingLeftMessage(bool greek)
{
    if (greek)
        return QStringLiteral("Οι πίνακες που είχε φορτώσει η επαναφορά δεν διαγράφηκαν: %1\nΘα διαγραφούν με την επόμενη επαναφορά.");
    return QStringLiteral("The tables that the restore had loaded could not be removed: %1\nThe next restore removes them.");
}

QString backupFailedMessage(bool greek, const QString &reason)
{
    const QString failed = backupTexts(greek).failed;
    return reason.isEmpty() ? failed : QStringLiteral("%1 ( %2 )").arg(failed, reason);
}

QString restoreFailedMessage(bool greek, const QString &reason)
{
    if (reason.isEmpty())
        return restoreTexts(greek).failed;
    if (greek)
        return QStringLiteral("Υπάρχει κάποιο λάθος! ( %1 )").arg(reason);
    return QStringLiteral("There is an error! ( %1 )").arg(reason);
}

QString unreadableReason(bool greek, const QString &file, const QString &reason)
{
    if (greek)
        return QStringLiteral("Το αρχείο \"%1\" δεν διαβάζεται: %2").arg(file, reason);
    return QStringLiteral("The file \"%1\" cannot be read: %2").arg(file, reason);
}

QString unwritableReason(bool greek, const QString &file, const QString &reason)
{
    if (greek)
        return QStringLiteral("Το αρχείο \"%1\" δεν γράφεται: %2").arg(file, reason);
    return QStringLiteral("The file \"%1\" cannot be written: %2").arg(file, reason);
}

QString folderUnwritableReason(bool greek, const QString &folder, const QString &reason)
{
    if (greek)
        return QStringLiteral("Δεν γράφεται αρχείο στον φάκελο \"%1\": %2").arg(folder, reason);
    return QStringLiteral("No file can be written in the folder \"%1\": %2").arg(folder, reason);
}

QString notABackupReason(bool greek, const QString &file)
{
    if (greek)
        return QStringLiteral("Το αρχείο \"%1\" δεν είναι πλήρες αντίγραφο ασφαλείας της βάσης δεδομένων του προγράμματος").arg(file);
    return QStringLiteral("The file \"%1\" is not a whole backup of the program's database").arg(file);
}

QString notProgramBackupReason(bool greek, const QString &file, const QStringList &missing)
{
    const QString list = missing.join(QStringLiteral(", "));
    if (greek)
        return QStringLiteral("Το αρχείο \"%1\" δεν είναι αντίγραφο ασφαλείας της βάσης δεδομένων του προγράμματος (λείπουν: %2)")
            .arg(file, list);
    return QStringLiteral("The file \"%1\" is not a backup of the program's database (missing: %2)").arg(file, list);
}

QString triggersAndViewsReason(bool greek, const QString &file, const QStringList &objects)
{
    const QString list = objects.join(QStringLiteral(", "));
    if (greek)
        return QStringLiteral("Το αρχείο \"%1\" περιέχει ό,τι δεν περιέχει κανένα αντίγραφο ασφαλείας του προγράμματος (%2), "
                              "που μετά την επαναφορά θα επενεργούσε στους πίνακές του. Επαναφέρετε αντίγραφο ασφαλείας "
                              "που έκανε το πρόγραμμα")
            .arg(file, list);
    return QStringLiteral("The file \"%1\" holds what no backup of the program holds (%2), which after the restore would "
                          "act on its tables. Restore a backup that the program made")
        .arg(file, list);
}

QString databaseMissingReason(bool greek, const QString &file)
{
    if (greek)
        return QStringLiteral("Το αρχείο της βάσης δεδομένων \"%1\" δεν υπάρχει").arg(file);
    return QStringLiteral("The database file \"%1\" does not exist").arg(file);
}

QString copyNotWholeReason(bool greek)
{
    if (greek)
        return QStringLiteral("Το αντίγραφο δεν πέρασε τον έλεγχο ακεραιότητας της βάσης δεδομένων");
    return QStringLiteral("The copy did not pass the database's integrity check");
}

QString notConnectedReason(bool greek)
{
    if (greek)
        return QStringLiteral("Η βάση δεδομένων δεν είναι συνδεδεμένη");
    return QStringLiteral("The database is not connected");
}

QString lockedReason(bool greek)
{
    if (greek)
        return QStringLiteral("Η βάση δεδομένων είναι κλειδωμένη από άλλη θέση εργασίας· δοκιμάστε ξανά σε λίγο");
    return QStringLiteral("The database is locked by another desk; try again in a moment");
}

QString pageSizeReason(bool greek, int backupPageSize, int databasePageSize)
{
    if (greek)
        return QStringLiteral("Το αντίγραφο ασφαλείας έχει σελίδες των %1 bytes και η βάση δεδομένων σελίδες των %2 bytes· "
                              "μια βάση δεδομένων σε κατάσταση WAL δεν δέχεται αντίγραφο με σελίδες άλλου μεγέθους")
            .arg(backupPageSize)
            .arg(databasePageSize);
    return QStringLiteral("The backup has pages of %1 bytes and the database pages of %2 bytes; "
                          "a database in WAL mode takes no copy with pages of another size")
        .arg(backupPageSize)
        .arg(databasePageSize);
}

QString reasonText(bool greek, const CopyFailure &failure)
{
    using Code = CopyFailure::Code;
    switch (failure.code) {
    case Code::None:
    case Code::Said:
        break;
    case Code::Locked:
        return lockedReason(greek);
    case Code::NotConnected:
        return notConnectedReason(greek);
    case Code::Unreadable:
        return unreadableReason(greek, failure.subject, failure.text);
    case Code::Unwritable:
        return unwritableReason(greek, failure.subject, failure.text);
    case Code::FolderUnwritable:
        return folderUnwritableReason(greek, failure.subject, failure.text);
    case Code::NotPrivate:
        return notPrivateReason(greek, failure.subject);
    case Code::ToolNotStarted:
        return toolNotStartedReason(greek, failure.subject, failure.text);
    case Code::ToolEnded:
        return toolEndedReason(greek, failure.subject, failure.exitCode);
    case Code::NoWholeDump:
        return noWholeDumpReason(greek, failure.subject);
    }
    return failure.text;
}

QString toolNotStartedReason(bool greek, const QString &program, const QString &reason)
{
    if (greek)
        return QStringLiteral("Το πρόγραμμα \"%1\" δεν μπορεί να ξεκινήσει: %2").arg(program, reason);
    return QStringLiteral("The program \"%1\" cannot be started: %2").arg(program, reason);
}

QString toolEndedReason(bool greek, const QString &program, int code)
{
    if (greek)
        return QStringLiteral("Το πρόγραμμα \"%1\" τερμάτισε με κωδικό %2").arg(program).arg(code);
    return QStringLiteral("The program \"%1\" ended with code %2").arg(program).arg(code);
}

QString noWholeDumpReason(bool greek, const QString &program)
{
    if (greek)
        return QStringLiteral("Το πρόγραμμα \"%1\" δεν έγραψε ολόκληρο αντίγραφο").arg(program);
    return QStringLiteral("The program \"%1\" did not write a whole dump").arg(program);
}

QString notPrivateReason(bool greek, const QString &folder)
{
    if (greek)
        return QStringLiteral("Ο φάκελος \"%1\" δεν μπορεί να γίνει προσβάσιμος μόνο από τον χρήστη").arg(folder);
    return QStringLiteral("The folder \"%1\" cannot be made private to the user").arg(folder);
}

QString sameFileMessage(bool greek)
{
    if (greek)
        return QStringLiteral("Το αντίγραφο ασφαλείας και η βάση δεδομένων είναι το ίδιο αρχείο! Ορίσετε άλλο φάκελο για τα αντίγραφα ασφαλείας.");
    return QStringLiteral("The backup and the database are the same file! Choose another backup folder.");
}

RestoreTexts restoreTexts(bool greek)
{
    if (greek)
        return {QStringLiteral("Ορίσετε πρώτα φάκελο για τα αντιγταφα ασφαλείας!"),
                QStringLiteral("Μή αναστρέψιμη λειτουργία"),
                QStringLiteral("Θέλετε να γίνει επαναφορά του αρχείου καθαρισμάτων;"),
                QStringLiteral("Η αντιγραφή τελείωσε!"),
                QStringLiteral("Υπάρχει κάποιο λάθος! ( Ίσως το αρχείο δέν υπάρχει )")};
    return {QStringLiteral("Choose a backup folder first!"), QStringLiteral("Non reversible operation"),
            QStringLiteral("Do you want to restore?"), QStringLiteral("Restore finished!"),
            QStringLiteral("There is an error! ( Maybe file is not exist )")};
}

}
