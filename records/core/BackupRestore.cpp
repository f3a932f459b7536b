#include "BackupRestore.h"
#include "AppError.h"
#include "Database.h"
#include "MySqlDump.h"
#include "MySqlSetup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace BackupRestore {

const char *const SqliteFileName = "tersolins.db";
const char *const DumpFileName = "tersolins.sql";

namespace {

// The first bytes of every SQLite database file.
const QByteArray SqliteHeader("SQLite format 3\0", 16);

constexpr qint64 ChunkSize = 1 << 16;

// The database header: page size at byte 16, change counter at 24, page count
// at 28 (valid when the counter at 92 equals the change counter).
constexpr int HeaderLength = 100;

qint64 bigEndian(const QByteArray &bytes, int offset, int length)
{
    qint64 value = 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

}

QString backupPath(const QString &folder, const QString &fileName)
{
    QString path = folder;
    if (!path.endsWith(QDir::separator()) && !path.endsWith(QLatin1Char('/')))
        path += QDir::separator();
    return path + fileName;
}

bool CopyDatabaseFile(const QString &source, const QString &dest)
{
    QFile in(source);
    if (!in.exists())
        return false;
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(source, in.errorString()));

    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    qint64 left = in.size();
    while (left > 0) {
        const QByteArray chunk = in.read(qMin(left, ChunkSize));
        // Leaving without commit discards the temporary file.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        left -= chunk.size();
    }
    return out.commit();
}

void Connection::open(Database &conn) const
{
    conn.open(engine, server, user, password, database);
}

bool isSqliteBackup(const QString &file)
{
    {
        // The header first: SQLite would take an empty file for a new database,
        // and reads a cut-short one as far as it goes.
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray header = in.read(HeaderLength);
        if (header.size() != HeaderLength || !header.startsWith(SqliteHeader))
            return false;
        const qint64 pageSize = bigEndian(header, 16, 2) == 1 ? 65536 : bigEndian(header, 16, 2);
        const bool pageCountValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
        const qint64 pages = bigEndian(header, 28, 4);
        if (pageSize < 512 || in.size() % pageSize != 0 || (pageCountValid && pages > 0 && in.size() != pages * pageSize))
            return false;
    }
    // Then SQLite itself, reading only, so that a damaged or cut-short copy is found.
    const QString name = QStringLiteral("BackupCheck");
    bool whole = false;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        check.setDatabaseName(file);
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (check.open()) {
            QSqlQuery q(check);
            whole = q.exec(QStringLiteral("PRAGMA quick_check")) && q.next()
                && q.value(0).toString() == QLatin1String("ok") && !q.next();
        }
        check.close();
    }
    QSqlDatabase::removeDatabase(name);
    return whole;
}

bool readDump(const QString &file, const QString &database, QString &script)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = in.readAll();
    if (in.error() != QFileDevice::NoError || !MySqlDump::isComplete(text))
        return false;
    script = QString::fromUtf8(text);
    // The dump selects its database itself: one of another name would leave this one empty.
    static const QRegularExpression useLine(QStringLiteral("^USE `([^`]*)`;\\s*$"), QRegularExpression::MultilineOption);
    for (auto it = useLine.globalMatch(script); it.hasNext();) {
        if (it.next().captured(1) != database)
            return false;
    }
    return true;
}

bool restoreSqlite(Database &conn, const Connection &params, const QString &backupFile)
{
    // The file is replaced only while no connection holds it.
    conn.close();
    bool copied = false;
    try {
        copied = CopyDatabaseFile(backupFile, QLatin1String(SqliteFileName));
    } catch (const AppError &) {
        params.open(conn);
        throw;
    }
    params.open(conn);
    return copied;
}

void restoreMySql(Database &conn, const Connection &params, const QString &dumpScript)
{
    // The name is joined into the statements' text.
    if (!MySqlSetup::isValidName(params.database, false))
        throw AppError(MySqlSetup::invalidNameMessage(params.database, true));
    conn.close();
    try {
        // Without a default database, so that a database that a failed restore left missing can be made anew.
        Connection server = params;
        server.database.clear();
        server.open(conn);
        conn.runScript(QStringLiteral("DROP DATABASE IF EXISTS ") + params.database + QStringLiteral(";\n")
                       + QStringLiteral("CREATE DATABASE ") + params.database + QStringLiteral(";\n")
                       + QStringLiteral("USE ") + params.database + QStringLiteral(";\n"));
        conn.runScript(dumpScript);
    } catch (...) {
        // Nothing more is written into a database that is only partly restored.
        conn.close();
        throw;
    }
    // A new session: the dump's session settings do not stay.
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
