#include "MySqlDump.h"
#include "Database.h"
#include "LocalProcess.h"
#include "PasswordProtect.h"
#include "StagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace {

// The last line the tool writes into a whole dump.
const char *const ClosingLine = "-- Dump completed";

// Enough of a dump's end to hold its closing line with the date.
constexpr qint64 TailLength = 512;

// Option files carry the id of the program that made them, so that one in use is never taken for a leftover.
const char *const OptionFileSuffix = ".cnf";

QString optionFileExtra()
{
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
}

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QFileDevice::Permissions NotOwner = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Makes the folder, or keeps it, readable by its owner alone.
bool makePrivate(const QString &folder)
{
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkdir(folder, OwnerOnly);
#ifdef Q_OS_UNIX
    return QFile::setPermissions(folder, OwnerOnly) && !(QFileInfo(folder).permissions() & NotOwner);
#else
    // The user's profile folder is private to the user there.
    return QFileInfo(folder).isDir();
#endif
}

QString lastLine(const QByteArray &text)
{
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last().trimmed());
}

}

MySqlDump::MySqlDump(const QString &server, const QString &user, const QString &password, const QString &database)
    : m_server(server), m_user(user), m_password(password), m_database(database)
{
}

QString MySqlDump::program()
{
    return QStringLiteral("mysqldump");
}

QStringList MySqlDump::arguments(const QString &optionFile, const QString &resultFile) const
{
    // The tool reads an extra option file only when it is named first.
    QStringList args{QStringLiteral("--defaults-extra-file=") + optionFile, QStringLiteral("--verbose"),
                     QStringLiteral("--single-transaction")};
    const ServerAddress address = parseServer(m_server);
    args << QStringLiteral("--host=") + address.host;
    if (address.port > 0)
        args << QStringLiteral("--port=") + QString::number(address.port);
    args << QStringLiteral("--user=") + m_user << QStringLiteral("--routines") << QStringLiteral("--databases")
         << m_database << QStringLiteral("--result-file=") + resultFile;
    return args;
}

QByteArray MySqlDump::optionFileText(const QString &password)
{
    QByteArray text("[client]\n");
    if (password.isEmpty())
        return text;
    // A quoted value: the tool reads these escapes back, and the line must stay one line.
    QString escaped;
    for (QChar c : password) {
        if (c == QLatin1Char('\\'))
            escaped += QLatin1String("\\\\");
        else if (c == QLatin1Char('"'))
            escaped += QLatin1String("\\\"");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QLatin1String("\\r");
        else
            escaped += c;
    }
    text += "password=\"" + escaped.toUtf8() + "\"\n";
    return text;
}

QString MySqlDump::optionFolder()
{
    return QFileInfo(PasswordProtect::keyFilePath()).absolutePath();
}

void MySqlDump::removeStaleOptionFiles()
{
    static const QRegularExpression name(QLatin1Char('^') + QRegularExpression::escape(TempName::prefix(TempName::Options))
                                         + QStringLiteral("(\\d+)-[A-Za-z0-9]{6}")
                                         + QRegularExpression::escape(QLatin1String(OptionFileSuffix)) + QLatin1Char('$'));
    const QDir folder(optionFolder());
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = name.match(file);
        if (match.hasMatch() && !LocalProcess::runs(match.captured(1).toLongLong()))
            QFile::remove(folder.filePath(file));
    }
}

bool MySqlDump::isComplete(const QByteArray &dumpTail)
{
    return lastLine(dumpTail).startsWith(QLatin1String(ClosingLine));
}

bool MySqlDump::fail(const CopyFailure &why)
{
    m_error = why;
    return false;
}

bool MySqlDump::run(const QString &dumpFile)
{
    m_error = CopyFailure();
    m_optionFile.clear();
    m_lastArguments.clear();
    using Code = CopyFailure::Code;

    // The tool empties its result file before it connects: it must never be the earlier backup.
    const QString backupFolder = QFileInfo(dumpFile).absolutePath();
    QTemporaryFile result(TempName::pattern(backupFolder, TempName::Dump));
    if (!result.open())
        return fail(CopyFailure::of(Code::FolderUnwritable, backupFolder, result.errorString()));
    result.close();

    // The folder is made for the user alone before the password goes into it.
    const QString folder = optionFolder();
    if (!makePrivate(folder))
        return fail(CopyFailure::of(Code::NotPrivate, folder));
    QTemporaryFile options(TempName::pattern(folder, TempName::Options, optionFileExtra()) + QLatin1String(OptionFileSuffix));
    if (!options.open())
        return fail(CopyFailure::of(Code::FolderUnwritable, folder, options.errorString()));
    options.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray optionText = optionFileText(m_password);
    const bool written = options.write(optionText) == optionText.size() && options.flush();
    options.close();
    if (!written)
        return fail(CopyFailure::of(Code::Unwritable, options.fileName(), options.errorString()));
    m_optionFile = options.fileName();
    m_lastArguments = arguments(m_optionFile, result.fileName());

    QProcess tool;
    tool.setProgram(program());
    tool.setArguments(m_lastArguments);
    tool.start();
    const bool started = tool.waitForStarted(-1);
    if (started)
        tool.waitForFinished(-1);
    // The password leaves the disk as soon as the tool has ended.
    options.remove();

    if (!started)
        return fail(CopyFailure::of(Code::ToolNotStarted, program(), tool.errorString()));
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        // The tool's own last word says why, as it wrote it.
        const QString reason = lastLine(tool.readAllStandardError());
        if (!reason.isEmpty())
            return fail(CopyFailure::said(reason));
        CopyFailure ended = CopyFailure::of(Code::ToolEnded, program());
        ended.exitCode = tool.exitCode();
        return fail(ended);
    }

    QFile dump(result.fileName());
    if (!dump.open(QIODevice::ReadOnly))
        return fail(CopyFailure::of(Code::Unreadable, dump.fileName(), dump.errorString()));
    const qint64 size = dump.size();
    if (size == 0 || !dump.seek(qMax<qint64>(0, size - TailLength)) || !isComplete(dump.readAll()))
        return fail(CopyFailure::of(Code::NoWholeDump, program()));
    dump.close();

    // Replaces an earlier backup in one step, so that there is always a whole one.
    std::error_code error;
    std::filesystem::rename(QFileInfo(result.fileName()).filesystemFilePath(),
                            QFileInfo(dumpFile).filesystemFilePath(), error);
    if (error)
        return fail(CopyFailure::of(Code::Unwritable, dumpFile, qt_error_string(error.value())));
    result.setAutoRemove(false);
    return true;
}
