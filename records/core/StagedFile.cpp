/*
 * Writes a file into a temporary beside its target and puts it in the target's place by rename,
 * and can keep the old file and put it back. open() makes the temporary: an unnamed O_TMPFILE on
 * Linux when /proc/self/fd is reachable, otherwise a QTemporaryFile with a TempName pattern.
 * write() and sync() fill it and force it to disk, and commit() records its device and inode
 * before the rename. keepOld() must come before commit() for undo() to restore anything. TempName
 * gives the hidden names that every temporary here carries and that isLeftover() recognises.
 */
#include "StagedFile.h"
#include "Globals.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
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
const char *const Key = "key";
const char *const Options = "options";
const char *const Restore = "restore";

QString prefix(const char *kind)
{
    return QStringLiteral(".tersolins-tmp-") + QLatin1String(kind) + QLatin1Char('-');
}

QString noFreeName()
{
    return Globals::IsGreek() ? QStringLiteral("Δεν βρέθηκε ελεύθερο προσωρινό όνομα") : QStringLiteral("No free temporary name");
}

namespace {

// Six characters match the six X's of pattern() and the {6} that isLeftover() expects.
const int RandomLength = 6;

QString name(const char *kind, const QString &extra, const QString &random)
{
    return prefix(kind) + extra + random;
}

}

QString randomText(int length)
{
    // The array has 62 characters plus its terminating zero, so sizeof - 1 keeps the zero out of
    // the draw.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return text;
}

// Tries up to 100 random names. On Taken it draws a new name, and on Failed it stops at once with
// taken still false, so the caller reports make's own error. Only when all 100 names were taken
// does it set taken.
QString freeName(const QString &folder, const char *kind, const std::function<Naming(const QString &)> &make, bool &taken)
{
    taken = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = QDir(folder).filePath(name(kind, QString(), randomText(RandomLength)));
        switch (make(candidate)) {
        case Naming::Made:
            return candidate;
        case Naming::Taken:
            continue;
        case Naming::Failed:
            return QString();
        }
    }
    taken = true;
    return QString();
}

// QTemporaryFile replaces the trailing XXXXXX with random characters, so a name from it has the
// same shape as one from freeName().
QString pattern(const QString &folder, const char *kind, const QString &extra)
{
    return QDir(folder).filePath(name(kind, extra, QString(RandomLength, QLatin1Char('X'))));
}

namespace {
const char *const SqliteSuffixes[] = {"-journal", "-wal", "-shm"};
}

// For example "data.db-wal" gives "data.db". Only one suffix is removed, and a path with none
// comes back unchanged.
QString sqliteMainFile(const QString &path)
{
    for (const char *suffix : SqliteSuffixes)
        if (path.endsWith(QLatin1String(suffix)))
            return path.chopped(int(std::strlen(suffix)));
    return path;
}

bool isLeftover(const QString &fileName)
{
    // After the prefix there must be exactly six letters or digits, optionally followed by one
    // SQLite suffix. So ".tersolins-tmp-dump-Ab3xY9-wal" matches, while a name with extra text
    // before the random part does not. Options is not among the kinds tested.
    static const QRegularExpression random(QStringLiteral("^[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    for (const char *kind : {Backup, Dump, Export, Key, Restore}) {
        const QString start = prefix(kind);
        if (fileName.startsWith(start) && random.match(QStringView(fileName).mid(start.size())).hasMatch())
            return true;
    }
    return false;
}

}

std::filesystem::path fsPath(const QString &path)
{
    return QFileInfo(path).filesystemFilePath();
}

namespace {

#ifdef Q_OS_UNIX
FileIdentity identityOf(const struct stat &st)
{
    FileIdentity identity;
    identity.inode = quint64(st.st_ino);
    identity.size = qint64(st.st_size);
    // Seconds and nanoseconds combine into one count; 2 s and 5 ns give 2000000005.
    identity.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return identity;
}
#endif

// Writes all of bytes; a disk that fills up gives false with the system's reason.
bool writeAll(QFileDevice &out, const QByteArray &bytes, QString &why)
{
    // A write that the disk cuts short takes what fits without an error; the
    // next write of the rest then fails with the system's reason.
    qint64 written = 0;
    // A short write returns how much it took, so the loop continues from there. Only a write that
    // takes nothing (0 or -1) stops it, with the device's error text.
    while (written < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            why = out.errorString();
            return false;
        }
        written += n;
    }
    return true;
}

// Flush and fsync.
bool putOnDisk(QFileDevice &out, QString &why)
{
    if (!out.flush()) {
        why = out.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    // flush only hands the bytes to the system, and fsync waits until they are on the disk, so
    // that a crash after the rename cannot leave a target with missing data.
    if (::fsync(out.handle()) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#elif defined(Q_OS_WIN)
    if (::_commit(out.handle()) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#endif
    return true;
}

}

bool FileIdentity::of(const QString &path, FileIdentity &identity)
{
#ifdef Q_OS_UNIX
    struct stat st;
    // lstat does not follow a link, so a symbolic link, a folder or a missing name all give false.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    identity = identityOf(st);
    return true;
#else
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return false;
    // Here the inode stays 0 and the time has only millisecond precision, multiplied up to
    // nanoseconds.
    identity = FileIdentity();
    identity.size = info.size();
    identity.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    return true;
#endif
}

// The absolute path fixes the target's folder, which is where every temporary and kept name is
// made.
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
    // The old file's second name, or its copy: a name that this object made.
    if (!m_kept.isEmpty() && !m_keptForUser) {
        std::error_code error;
        // The error_code form of remove keeps a failure from throwing out of the destructor.
        std::filesystem::remove(fsPath(m_kept), error);
    }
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
        // QFile takes over an already open descriptor here; the destructor closes m_fd itself.
        if (!m_unnamed.open(m_fd, QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(m_unnamed.errorString());
        return true;
    }
#endif
    m_named = std::make_unique<QTemporaryFile>(TempName::pattern(folder, m_kind));
    if (!m_named->open())
        return fail(m_named->errorString());
    // An existing target's permissions carry over to the named temporary. A new file gets read and
    // write for the owner and read for group and others.
    m_named->setPermissions(existing.exists() ? existing.permissions()
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                    | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

bool StagedFile::write(const QByteArray &bytes)
{
    // m_named exists only when the unnamed temporary could not be made, so it decides which device
    // holds the data.
    QFileDevice &out = m_named ? static_cast<QFileDevice &>(*m_named) : m_unnamed;
    return writeAll(out, bytes, m_error);
}

bool StagedFile::sync()
{
    QFileDevice &out = m_named ? static_cast<QFileDevice &>(*m_named) : m_unnamed;
    return putOnDisk(out, m_error);
}

bool StagedFile::identity(FileIdentity &identity)
{
#ifdef Q_OS_UNIX
    struct stat written;
    if (::fstat(m_named ? m_named->handle() : m_fd, &written) != 0)
        return failSystem();
    identity = identityOf(written);
    return true;
#else
    if (!m_named)
        return fail(QStringLiteral("No temporary file"));
    return FileIdentity::of(m_named->fileName(), identity) || fail(m_named->errorString());
#endif
}

// The device and inode are read from the open file before the rename. isStillCommitted() later
// compares them with what the target's name holds, so undo() acts only on this file.
bool StagedFile::commit()
{
    std::error_code error;
#ifdef Q_OS_UNIX
    // Which file this is, so that an undo removes or replaces only this one.
    struct stat written;
    if (::fstat(m_named ? m_named->handle() : m_fd, &written) != 0)
        return failSystem();
    m_device = quint64(written.st_dev);
    m_inode = quint64(written.st_ino);
#endif
    if (m_named) {
        m_named->close();
        std::filesystem::rename(QFileInfo(m_named->fileName()).filesystemFilePath(),
                                QFileInfo(m_target).filesystemFilePath(), error);
        // On failure autoremove is still on, so the named temporary goes with the object.
        if (error)
            return fail(QString::fromStdString(error.message()));
        // After the rename the temporary's name no longer exists, and turning autoremove off keeps
        // QTemporaryFile from acting on it.
        m_named->setAutoRemove(false);
        m_committed = true;
        return true;
    }
#ifdef Q_OS_UNIX
    // The file gets a name of the program's temporaries, which then replaces the target.
    const QByteArray descriptor = "/proc/self/fd/" + QByteArray::number(m_fd);
    bool taken = false;
    int linkError = 0;
    const QString linked = TempName::freeName(
        QFileInfo(m_target).absolutePath(), m_kind, [&](const QString &candidate) {
            // AT_SYMLINK_FOLLOW makes linkat follow the /proc link to the open file itself, giving
            // it a name in the target's folder. EEXIST means the name is taken and another is
            // tried.
            if (::linkat(AT_FDCWD, descriptor.constData(), AT_FDCWD, QFile::encodeName(candidate).constData(), AT_SYMLINK_FOLLOW) == 0)
                return TempName::Naming::Made;
            linkError = errno;
            return linkError == EEXIST ? TempName::Naming::Taken : TempName::Naming::Failed;
        },
        taken);
    if (linked.isEmpty())
        return fail(taken ? TempName::noFreeName() : QString::fromLocal8Bit(std::strerror(linkError)));
    // The rename replaces the target in one step. When it fails, the reason is taken from errno
    // before unlink can change errno, and the linked name is removed so that nothing is left.
    if (::rename(QFile::encodeName(linked).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const bool failed = failSystem();
        ::unlink(QFile::encodeName(linked).constData());
        return failed;
    }
    m_committed = true;
    return true;
#else
    return fail(QStringLiteral("No temporary file"));
#endif
}

bool StagedFile::keepOld()
{
#ifdef Q_OS_UNIX
    // In a folder where only a file's owner removes it (the sticky bit), a
    // second name of another user's file could not be removed again.
    struct stat file, folder;
    // For example, in a sticky folder owned by root, where the file belongs to user 1000 and the
    // program runs as 1001, canRemoveLink is false. The old file is then copied rather than
    // linked.
    if (::stat(QFile::encodeName(m_target).constData(), &file) == 0
        && ::stat(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), &folder) == 0
        && !StagedFile::canRemoveLink(file.st_uid, folder.st_uid, (folder.st_mode & S_ISVTX) != 0, ::geteuid()))
        return copyOld();
#endif
    // A second name of the old file: nothing is copied, and the file keeps
    // its owner, mode and links as they were.
    std::error_code error;
    bool taken = false;
    const QString linked = TempName::freeName(
        QFileInfo(m_target).absolutePath(), m_kind, [&](const QString &candidate) {
            std::filesystem::create_hard_link(fsPath(m_target), fsPath(candidate), error);
            if (!error)
                return TempName::Naming::Made;
            return error == std::errc::file_exists ? TempName::Naming::Taken : TempName::Naming::Failed;
        },
        taken);
    if (!linked.isEmpty()) {
        m_kept = linked;
        m_old = Old::Kept;
        return true;
    }
    // error holds the last candidate's result, so after a Failed attempt it says why linking
    // stopped.
    if (taken)
        return fail(TempName::noFreeName());
    // A missing target is not a failure: undo() will then remove the committed file instead of
    // putting one back.
    if (error == std::errc::no_such_file_or_directory) {
        m_old = Old::None;
        return true;
    }
    // A drive without hard links (FAT), an immutable file or another user's
    // file, which the system does not let this user link.
    return copyOld();
}

bool StagedFile::copyOld()
{
    QFile old(m_target);
    if (!old.open(QIODevice::ReadOnly))
        return fail(old.errorString());
    QFile copy;
    bool taken = false;
    const QString name = TempName::freeName(
        QFileInfo(m_target).absolutePath(), m_kind, [&](const QString &candidate) {
            copy.setFileName(candidate);
            // NewOnly makes the open fail on an existing name rather than overwrite it.
            // symlink_status then counts even a dangling link as Taken, and any other open failure
            // is Failed.
            if (copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return TempName::Naming::Made;
            std::error_code error;
            return std::filesystem::exists(std::filesystem::symlink_status(fsPath(candidate), error)) ? TempName::Naming::Taken
                                                                                                      : TempName::Naming::Failed;
        },
        taken);
    if (name.isEmpty())
        return fail(taken ? TempName::noFreeName() : copy.errorString());
    // Setting m_kept before the copy means a copy that fails half-way is removed with the object.
    m_kept = name;   // removed with the object from here on
    const qint64 Chunk = 1 << 20;
    while (!old.atEnd()) {
        const QByteArray bytes = old.read(Chunk);
        if (old.error() != QFileDevice::NoError)
            return fail(old.errorString());
        if (!writeAll(copy, bytes, m_error))
            return false;
    }
    if (!putOnDisk(copy, m_error))
        return false;
    // The permissions are set only after the whole copy is on disk, so undo() puts back a file
    // with the old mode.
    copy.setPermissions(old.permissions());
    m_old = Old::Kept;
    return true;
}

bool StagedFile::isStillCommitted() const
{
#ifdef Q_OS_UNIX
    struct stat now;
    // The target still counts as committed only when its name holds the same device and inode that
    // commit() recorded. The non-Unix check only asks whether a file of that name exists.
    return ::lstat(QFile::encodeName(m_target).constData(), &now) == 0 && quint64(now.st_dev) == m_device
        && quint64(now.st_ino) == m_inode;
#else
    return QFileInfo::exists(m_target);
#endif
}

bool StagedFile::undo()
{
    // Nothing was replaced yet, so there is nothing to restore and the call succeeds.
    if (!m_committed)
        return true;
    if (m_old == Old::NotLooked)
        return fail(Globals::IsGreek() ? QStringLiteral("Το παλιό αρχείο δεν κρατήθηκε") : QStringLiteral("The old file was not kept"));
    // Someone else's file now holds the target's name, so it is left alone. The kept file is moved
    // to a name the user can find, as a rename here would overwrite that other file.
    if (!isStillCommitted()) {
        if (m_old == Old::Kept)
            setKeptAside();
        return fail(Globals::IsGreek() ? QStringLiteral("Το αρχείο αντικαταστάθηκε στο μεταξύ")
                                       : QStringLiteral("The file was replaced meanwhile"));
    }
    std::error_code error;
    if (m_old == Old::None)
        std::filesystem::remove(fsPath(m_target), error);
    else
        std::filesystem::rename(fsPath(m_kept), fsPath(m_target), error);
    if (error) {
        if (m_old == Old::Kept)
            setKeptAside();
        return fail(QString::fromStdString(error.message()));
    }
    // The kept name no longer exists after the rename, and clearing it leaves the destructor
    // nothing to remove.
    m_kept.clear();
    m_committed = false;
    return true;
}

bool StagedFile::canRemoveLink(uint fileOwner, uint folderOwner, bool stickyFolder, uint user)
{
    // The administrator removes any name.
    return !stickyFolder || user == 0 || fileOwner == user || folderOwner == user;
}

void StagedFile::setKeptAside()
{
    // The flag is set first, so that even when no new name can be made the kept file stays and
    // keptFile() reports its temporary name.
    m_keptForUser = true;
#ifdef Q_OS_UNIX
    // A name beside the target that says what it is, which the start-up
    // clean-up does not take; a file of the user's is never replaced.
    for (int n = 1; n < 100; ++n) {
        // The candidates are "target.old", then "target.old-2" up to "target.old-99".
        const QString name = m_target + QStringLiteral(".old") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QByteArray from = QFile::encodeName(m_kept), to = QFile::encodeName(name);
        // link fails with EEXIST on a taken name rather than replacing it, so an existing ".old"
        // file of the user's is never overwritten. Unlinking the temporary name afterwards leaves
        // the kept file under the new name alone.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            m_kept = name;
            return;
        }
        if (errno == EEXIST)
            continue;
        // A drive without links.
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(fsPath(name), error)))
            continue;
        // Where links fail for another reason, a free name is taken by rename. The function stops
        // after this one try, and when the rename fails the file keeps its temporary name.
        if (::rename(from.constData(), to.constData()) == 0)
            m_kept = name;
        return;
    }
#endif
}
