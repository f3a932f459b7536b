#include "StagedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace TempName {

const char *const Backup = "backup";
const char *const Dump = "dump";
const char *const Export = "export";
const char *const Options = "options";

QString prefix(const char *kind)
{
    return QStringLiteral(".tersolins-tmp-") + QLatin1String(kind) + QLatin1Char('-');
}

namespace {

const int RandomLength = 6;

QString name(const char *kind, const QString &extra, const QString &random)
{
    return prefix(kind) + extra + random;
}

// A name of the kind's form in folder; commit() takes one that no file has yet.
QString randomName(const QString &folder, const char *kind)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < RandomLength; ++i)
        random += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return QDir(folder).filePath(name(kind, QString(), random));
}

}

QString pattern(const QString &folder, const char *kind, const QString &extra)
{
    return QDir(folder).filePath(name(kind, extra, QString(RandomLength, QLatin1Char('X'))));
}

bool isLeftover(const QString &fileName)
{
    static const QRegularExpression random(QStringLiteral("^[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    for (const char *kind : {Backup, Dump, Export}) {
        const QString start = prefix(kind);
        if (fileName.startsWith(start) && random.match(QStringView(fileName).mid(start.size())).hasMatch())
            return true;
    }
    return false;
}

}

StagedFile::StagedFile(const QString &target, const char *kind)
    : m_target(QFileInfo(target).absoluteFilePath()), m_kind(kind)
{
}

StagedFile::~StagedFile()
{
    // An unnamed temporary goes with its last descriptor; a named one with its object.
    m_unnamed.close();
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

bool StagedFile::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool StagedFile::failSystem()
{
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
}

bool StagedFile::open()
{
    const QString folder = QFileInfo(m_target).absolutePath();
    const QFileInfo existing(m_target);
#if defined(Q_OS_LINUX) && defined(O_TMPFILE)
    // A file without a name, which the system removes however the program ends.
    if (::access("/proc/self/fd", X_OK) == 0)
        m_fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        struct stat old;
        if (::stat(QFile::encodeName(m_target).constData(), &old) == 0)
            ::fchmod(m_fd, old.st_mode & 07777);
        if (!m_unnamed.open(m_fd, QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(m_unnamed.errorString());
        return true;
    }
#endif
    m_named = std::make_unique<QTemporaryFile>(TempName::pattern(folder, m_kind));
    if (!m_named->open())
        return fail(m_named->errorString());
    m_named->setPermissions(existing.exists() ? existing.permissions()
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                    | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

bool StagedFile::write(const QByteArray &bytes)
{
    QFileDevice &out = m_named ? static_cast<QFileDevice &>(*m_named) : m_unnamed;
    // A write that the disk cuts short takes what fits without an error; the
    // next write of the rest then fails with the system's reason.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return fail(out.errorString());
        written += n;
    }
    return true;
}

bool StagedFile::sync()
{
    QFileDevice &out = m_named ? static_cast<QFileDevice &>(*m_named) : m_unnamed;
    if (!out.flush())
        return fail(out.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(out.handle()) != 0)
        return failSystem();
#elif defined(Q_OS_WIN)
    if (::_commit(out.handle()) != 0)
        return failSystem();
#endif
    return true;
}

bool StagedFile::commit()
{
    std::error_code error;
    if (m_named) {
        m_named->close();
        std::filesystem::rename(QFileInfo(m_named->fileName()).filesystemFilePath(),
                                QFileInfo(m_target).filesystemFilePath(), error);
        if (error)
            return fail(QString::fromStdString(error.message()));
        m_named->setAutoRemove(false);
        return true;
    }
#ifdef Q_OS_UNIX
    // The file gets a name of the program's temporaries, which then replaces the target.
    const QByteArray descriptor = "/proc/self/fd/" + QByteArray::number(m_fd);
    const QString folder = QFileInfo(m_target).absolutePath();
    QString linked;
    for (int attempt = 0; attempt < 100 && linked.isEmpty(); ++attempt) {
        const QString candidate = TempName::randomName(folder, m_kind);
        if (::linkat(AT_FDCWD, descriptor.constData(), AT_FDCWD, QFile::encodeName(candidate).constData(), AT_SYMLINK_FOLLOW) == 0)
            linked = candidate;
        else if (errno != EEXIST)
            return failSystem();
    }
    if (linked.isEmpty())
        return fail(QStringLiteral("No free temporary name"));
    if (::rename(QFile::encodeName(linked).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const bool failed = failSystem();
        ::unlink(QFile::encodeName(linked).constData());
        return failed;
    }
    return true;
#else
    return fail(QStringLiteral("No temporary file"));
#endif
}
