#include "ExchangeLock.h"
#include "LocalProcess.h"
#include "StagedFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

std::atomic<qint64> waitMs{5000};
std::atomic<qint64> refreshMs{1000};

// Every marker is written with at least this many bytes, so that a refresh
// rewrites the whole of it in place and a reader never meets a shorter text.
const int MarkerSize = 4096;
const int MaxMarkerSize = 64 * 1024;
const char *const FirstLine = "tersolins exchange";
// Markers of this format record the files that their exports put in place.
const char *const Format = "2";

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

const ExchangeLock::Marker &self()
{
    static const ExchangeLock::Marker marker = ExchangeLock::Marker::own(ExchangeLock::Kind::Export);
    return marker;
}

// The tokens of the markers that the locks of this process have put in the
// folders, from before they are linked until they are given up. A marker of
// this process whose token is not here is one that a lock left behind (its
// holding failed, or it could not give it up): no lock of this process holds
// it, and it must not keep this process out until it starts again.
std::mutex tokensMutex;
QSet<QString> &ownTokens()
{
    static QSet<QString> tokens;
    return tokens;
}

bool heldHere(const QString &token)
{
    std::lock_guard<std::mutex> guard(tokensMutex);
    return ownTokens().contains(token);
}

void setHeldHere(const QString &token, bool held)
{
    if (token.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(tokensMutex);
    if (held)
        ownTokens().insert(token);
    else
        ownTokens().remove(token);
}

// A marker judged by whether its process runs: one of this machine since
// this boot, where the system tells which processes run. Two desks cloned
// from one system image share the machine id and host name, but not the boot
// id: another boot goes by the refresh, as another machine.
bool judgedByProcess(const ExchangeLock::Marker &marker)
{
#ifdef Q_OS_UNIX
    return !marker.machine.isEmpty() && marker.machine == self().machine && marker.host == self().host
        && !marker.boot.isEmpty() && marker.boot == self().boot;
#else
    Q_UNUSED(marker);
    return false;
#endif
}

// Opens a marker for reading and writing, a new file (exclusively) or the
// existing regular file (never a pipe, which would wait for a writer, nor
// through a link); where the system can, every write goes through to the
// disk. On failure error holds the system's reason.
bool openMarker(QFile &file, bool create, int &error)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(),
                          O_RDWR | O_CLOEXEC | O_SYNC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT | O_EXCL : 0), 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st;
    const bool stated = ::fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        error = stated ? EINVAL : errno;
        ::close(fd);
        return false;
    }
    // Every desk must read a marker to judge it, whatever this user's umask
    // took from the mode: one that others cannot read would keep them out.
    // A file system without modes (FAT) has nothing to mend: its failure is
    // no reason to refuse.
    if (create && (st.st_mode & 07777) != 0644)
        (void)::fchmod(fd, 0644);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
        return true;
    error = EIO;
    ::close(fd);
    return false;
#else
    if (file.open(create ? QIODevice::ReadWrite | QIODevice::NewOnly : QIODevice::ReadWrite))
        return true;
    error = file.exists() ? EEXIST : ENOENT;
    return false;
#endif
}

// Puts what was written on the disk: another machine sees a marker only once
// its file server has it.
bool toDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return true;   // opened to write through
#endif
}

// Writes text whole into a new file of the export's temporary names in
// folder; its path, or empty with the reason.
QString stageMarker(const QString &folder, const QByteArray &text, QString &why)
{
    bool taken = false;
    const QString path = TempName::freeName(
        folder, TempName::Export,
        [&](const QString &candidate) {
            QFile file(candidate);
            int error = 0;
            if (!openMarker(file, true, error)) {
                if (error == EEXIST)
                    return TempName::Naming::Taken;
                why = systemReason(error);
                return TempName::Naming::Failed;
            }
            if (file.write(text) == text.size() && toDisk(file))
                return TempName::Naming::Made;
            why = file.errorString();
            file.close();
            QFile::remove(candidate);
            return TempName::Naming::Failed;
        },
        taken);
    if (taken)
        why = TempName::noFreeName();
    return path;
}

}

const char *const ExchangeLock::FileName = ".tersolins-exchange-lock";

QString ExchangeLock::markerPath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(FileName));
}

ExchangeLock::Marker ExchangeLock::Marker::own(Kind kind)
{
    Marker marker;
    marker.kind = kind;
    marker.machine = QString::fromLatin1(QSysInfo::machineUniqueId());
    marker.host = QSysInfo::machineHostName();
    marker.boot = QString::fromLatin1(QSysInfo::bootUniqueId());
    marker.pid = QCoreApplication::applicationPid();
    marker.started = LocalProcess::startTicks(marker.pid);
    marker.token = TempName::randomText(16);
    return marker;
}

QByteArray ExchangeLock::Marker::toText() const
{
    // Blanks and line ends in a host name would break the lines.
    const auto word = [](const QString &text) {
        QString plain = text.simplified();
        plain.replace(QLatin1Char(' '), QLatin1Char('_'));
        return plain.toUtf8();
    };
    QByteArray text = QByteArray(FirstLine) + '\n';
    text += QByteArray("format ") + Format + '\n';
    text += QByteArray("kind ") + (kind == Kind::Export ? "export" : "import") + '\n';
    text += "machine " + word(machine) + '\n';
    text += "host " + word(host) + '\n';
    text += "boot " + word(boot) + '\n';
    text += "pid " + QByteArray::number(pid) + '\n';
    text += "started " + QByteArray::number(started) + '\n';
    text += "token " + word(token) + '\n';
    text += QByteArray("state ") + (unfinished ? "unfinished" : "running") + '\n';
    // The writer's time, for the desks of an earlier version, which judge by it.
    text += "refreshed " + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
    text += "count " + QByteArray::number(count) + '\n';
    for (const QString &name : kept)
        text += "kept " + word(name) + '\n';
    for (const Placed &p : placed)
        text += "placed " + word(p.run) + ' ' + word(p.name) + ' ' + QByteArray::number(p.file.inode) + ' '
            + QByteArray::number(p.file.size) + ' ' + QByteArray::number(p.file.modifiedNs) + '\n';
    if (unknownFiles)
        text += "files unknown\n";
    if (text.size() < MarkerSize)
        text += QByteArray(MarkerSize - text.size(), ' ');
    return text;
}

bool ExchangeLock::Marker::parse(const QByteArray &text, Marker &marker)
{
    const QList<QByteArray> lines = text.trimmed().split('\n');
    if (lines.isEmpty() || lines.first() != FirstLine)
        return false;
    marker = Marker();
    bool kind = false, state = false, recorded = false;
    for (const QByteArray &line : lines) {
        const int blank = line.indexOf(' ');
        const QByteArray key = line.left(blank);
        const QByteArray value = blank < 0 ? QByteArray() : line.mid(blank + 1).trimmed();
        if (key == "format")
            recorded = value.toInt() >= 2;
        else if (key == "kind") {
            kind = value == "export" || value == "import";
            marker.kind = value == "import" ? Kind::Import : Kind::Export;
        } else if (key == "machine")
            marker.machine = QString::fromUtf8(value);
        else if (key == "host")
            marker.host = QString::fromUtf8(value);
        else if (key == "boot")
            marker.boot = QString::fromUtf8(value);
        else if (key == "pid")
            marker.pid = value.toLongLong();
        else if (key == "started")
            marker.started = value.toLongLong();
        else if (key == "token")
            marker.token = QString::fromUtf8(value);
        else if (key == "state") {
            state = value == "running" || value == "unfinished";
            marker.unfinished = value == "unfinished";
        } else if (key == "count")
            marker.count = value.toLongLong();
        else if (key == "kept" && !value.isEmpty())
            marker.kept << QString::fromUtf8(value);
        else if (key == "placed") {
            const QList<QByteArray> fields = value.split(' ');
            if (fields.size() != 5)
                return false;
            Placed p;
            p.run = QString::fromUtf8(fields[0]);
            p.name = QString::fromUtf8(fields[1]);
            p.file.inode = fields[2].toULongLong();
            p.file.size = fields[3].toLongLong();
            p.file.modifiedNs = fields[4].toLongLong();
            marker.placed << p;
        } else if (key == "files" && value == "unknown")
            marker.unknownFiles = true;
    }
    // An earlier version's export recorded none of the files it put in place.
    if (!recorded && marker.kind == Kind::Export)
        marker.unknownFiles = true;
    return kind && state && !marker.token.isEmpty();
}

ExchangeLock::Verdict ExchangeLock::judge(const QByteArray &text, bool changedWhileWatched, bool watchedForTheWait)
{
    Marker marker;
    const bool parsed = Marker::parse(text, marker);
    if (parsed && marker.unfinished)
        return Verdict::Gone;
    if (parsed && judgedByProcess(marker)) {
        // This process's own marker is live only while one of its locks holds it.
        if (marker.pid == self().pid && marker.started == self().started)
            return heldHere(marker.token) ? Verdict::Live : Verdict::Gone;
        return LocalProcess::runs(marker.pid, marker.started) ? Verdict::Live : Verdict::Gone;
    }
    // Another machine or boot, or a text that is not a whole marker (which
    // its desk wrote before anything else): refreshed while watched, or gone.
    if (changedWhileWatched)
        return Verdict::Live;
    return watchedForTheWait ? Verdict::Gone : Verdict::Watch;
}

ExchangeLock::Files ExchangeLock::judgeFiles(const Marker &marker, const QString &folder)
{
    // Per export: how many of its files are in place, of how many.
    QHash<QString, std::pair<int, int>> runs;
    for (const Placed &p : marker.placed) {
        FileIdentity now;
        const bool here = QFileInfo(p.name).fileName() == p.name && FileIdentity::of(QDir(folder).filePath(p.name), now)
            && now == p.file;
        auto &count = runs[p.run];
        count.first += here ? 1 : 0;
        ++count.second;
    }
    // All the files of one export in place: the folder holds that export,
    // whatever an earlier version's export left before it.
    for (const auto &count : std::as_const(runs))
        if (count.first == count.second)
            return Files::Whole;
    if (marker.unknownFiles)
        return Files::Unknown;
    for (const auto &count : std::as_const(runs))
        if (count.first > 0 && count.first < count.second)
            return Files::Mixed;
    return Files::Whole;
}

void ExchangeLock::setTimes(std::chrono::milliseconds wait, std::chrono::milliseconds refresh)
{
    waitMs = wait.count();
    refreshMs = refresh.count();
}

void ExchangeLock::resetTimes()
{
    setTimes(std::chrono::seconds(5), std::chrono::seconds(1));
}

ExchangeLock::ExchangeLock(const QString &folder, Kind kind)
    : m_folder(QFileInfo(folder).absoluteFilePath()), m_path(markerPath(m_folder)), m_kind(kind)
{
}

ExchangeLock::~ExchangeLock()
{
    release();
}

ExchangeLock::Found ExchangeLock::look(QByteArray &text) const
{
#ifdef Q_OS_UNIX
    // Looked at before it is opened, and opened without waiting and without
    // following a link: a pipe of the name would wait for a writer for good.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return Found::Missing;
        m_error = systemReason(error);
        return Found::Failed;
    }
    if (!S_ISREG(st.st_mode))
        return Found::NotAFile;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return Found::Missing;
        if (error == ELOOP)
            return Found::NotAFile;
        m_error = systemReason(error);
        // Another user's marker that this one may not read: its desk cannot
        // be judged.
        return error == EACCES || error == EPERM ? Found::Unreadable : Found::Failed;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Found::NotAFile;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_error = file.errorString();
        return Found::Failed;
    }
#else
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return Found::Missing;
    if (!info.isFile() || info.isSymLink())
        return Found::NotAFile;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return Found::Missing;
        m_error = file.errorString();
        return Found::Failed;
    }
#endif
    text = file.read(MaxMarkerSize);
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return Found::Failed;
    }
    return Found::Read;
}

void ExchangeLock::newMarker()
{
    setHeldHere(m_marker.token, false);
    m_marker = Marker::own(m_kind);
    setHeldHere(m_marker.token, true);
}

void ExchangeLock::dropMarker()
{
    setHeldHere(m_marker.token, false);
}

ExchangeLock::Creation ExchangeLock::create()
{
    newMarker();
    const Creation made = createWhole(m_marker.toText());
    if (made != Creation::Made) {
        dropMarker();
        return made;
    }
    // Taken over at once by another desk (which judged this one gone), or
    // not opened again: found again, and a marker of this one's left behind
    // is judged gone.
    if (holdFile())
        return Creation::Made;
    dropMarker();
    return Creation::Exists;
}

ExchangeLock::Creation ExchangeLock::createWhole(const QByteArray &text)
{
    // The marker is written whole under a temporary name and then linked to
    // its own name, which fails where another desk's marker is: no desk ever
    // sees a marker half written, also where a program is killed meanwhile.
    QString why;
    const QString staged = stageMarker(m_folder, text, why);
    if (staged.isEmpty()) {
        m_error = why;
        return Creation::Failed;
    }
    Creation made = Creation::Made;
    std::error_code error;
    std::filesystem::create_hard_link(fsPath(staged), fsPath(m_path), error);
    if (error == std::errc::file_exists)
        made = Creation::Exists;
    else if (error) {
        // A drive or system without links (FAT): the marker is created
        // exclusively and written at once; one that cannot be written whole
        // goes again, or the imports would refuse the folder for it.
        QFile file(m_path);
        int openError = 0;
        if (!openMarker(file, true, openError)) {
            made = openError == EEXIST ? Creation::Exists : Creation::Failed;
            m_error = systemReason(openError);
        } else if (file.write(text) != text.size() || !toDisk(file)) {
            made = Creation::Failed;
            m_error = file.errorString();
            file.close();
            QFile::remove(m_path);
        }
    }
    QFile::remove(staged);
    return made;
}

bool ExchangeLock::holdFile()
{
    // Opened again for the refreshes, which rewrite it in place; it must be
    // this desk's marker still.
    m_file.setFileName(m_path);
    Marker now;
    int error = 0;
    if (!openMarker(m_file, false, error) || !Marker::parse(m_file.read(MaxMarkerSize), now)
        || now.token != m_marker.token) {
        m_file.close();
        return false;
    }
    m_held = true;
    m_stop = false;
    m_refresher = std::thread([this] { refreshLoop(); });
    return true;
}

ExchangeLock::Outcome ExchangeLock::acquire()
{
    using Clock = std::chrono::steady_clock;
    const auto wait = [] { return std::chrono::milliseconds(waitMs.load()); };
    const auto start = Clock::now();
    // The marker as this desk first saw it, and when (by this desk's clock).
    QByteArray first;
    auto firstSeen = start;
    bool changed = false;
    for (;; QThread::msleep(50)) {
        const Creation made = create();
        switch (made) {
        case Creation::Made:
            return Outcome::Held;
        case Creation::Exists:
            break;
        case Creation::Failed:
            // A folder that this desk cannot write, where an import reads
            // files that another desk wrote: it reads them while no marker
            // comes.
            if (m_kind == Kind::Export)
                return Outcome::Failed;
            break;
        }
        QByteArray seen;
        switch (look(seen)) {
        case Found::Read:
            break;
        case Found::Missing:
            if (made == Creation::Failed) {
                m_watching = true;
                m_watched = QByteArray();
                return Outcome::Held;
            }
            continue;   // given up meanwhile: made at the next turn
        case Found::NotAFile:
            return Outcome::NotAFile;
        case Found::Unreadable:
            return Outcome::Unreadable;
        case Found::Failed:
            return Outcome::Failed;
        }
        Marker other;
        m_otherHost = Marker::parse(seen, other) ? other.host : QString();
        const auto now = Clock::now();
        if (first.isNull()) {
            first = seen;
            firstSeen = now;
        } else if (seen != first)
            changed = true;
        switch (judge(seen, changed, now - firstSeen >= wait())) {
        case Verdict::Gone: {
            bool again = false;
            const Outcome outcome = whenGone(seen, again);
            if (!again)
                return outcome;
            first.clear();
            changed = false;
            continue;
        }
        case Verdict::Live:
            if (now - start >= wait())
                return Outcome::InUse;
            continue;
        case Verdict::Watch:
            continue;   // until it changes or was watched for the wait
        }
    }
}

ExchangeLock::Outcome ExchangeLock::whenGone(const QByteArray &seen, bool &again)
{
    again = false;
    Marker old;
    Marker::parse(seen, old);
    // The import leaves the sign of a mixed folder in place.
    if (m_kind == Kind::Import) {
        const Files files = judgeFiles(old, m_folder);
        if (files != Files::Whole) {
            m_filesUnknown = files == Files::Unknown;
            return Outcome::Mixed;
        }
    }
    switch (takeOver(seen)) {
    case Taking::Taken:
        return Outcome::Held;
    case Taking::Changed:
        again = true;
        return Outcome::InUse;
    case Taking::Refused:
        break;
    }
    // An import reads the files while the marker stays as it is: an export
    // of another desk replaces it before it writes any file.
    if (m_kind == Kind::Import) {
        m_watching = true;
        m_watched = seen;
        return Outcome::Held;
    }
    return Outcome::Stuck;
}

ExchangeLock::Taking ExchangeLock::takeOver(const QByteArray &seen)
{
    // This desk's marker replaces the one judged gone in one rename, when it
    // is still that one: the folder is never without a marker meanwhile,
    // which for an export that did not end is the sign that its files are
    // mixed. Where two desks take one marker over at once, the later rename
    // stays, and the other desk finds that the marker is not its own before
    // it replaces any file.
    newMarker();
    Marker old;
    if (Marker::parse(seen, old)) {
        for (const QString &name : std::as_const(old.kept))
            if (QFileInfo(name).fileName() == name && QFileInfo::exists(QDir(m_folder).filePath(name)))
                m_marker.kept << name;
        // The records of exports of which a file is still in place go on.
        for (const Placed &p : std::as_const(old.placed)) {
            FileIdentity now;
            if (FileIdentity::of(QDir(m_folder).filePath(p.name), now) && now == p.file)
                for (const Placed &q : std::as_const(old.placed))
                    if (q.run == p.run && !m_marker.placed.contains(q))
                        m_marker.placed << q;
        }
        m_marker.unknownFiles = old.unknownFiles;
    }
    QString why;
    const QString staged = stageMarker(m_folder, m_marker.toText(), why);
    if (staged.isEmpty()) {
        dropMarker();
        m_error = why;
        return Taking::Refused;
    }
    QByteArray now;
    if (look(now) != Found::Read || now != seen) {
        dropMarker();
        QFile::remove(staged);
        return Taking::Changed;
    }
    std::error_code error;
    std::filesystem::rename(fsPath(staged), fsPath(m_path), error);
    if (error) {
        dropMarker();
        m_error = QString::fromStdString(error.message());
        QFile::remove(staged);
        return Taking::Refused;
    }
    if (holdFile())
        return Taking::Taken;
    dropMarker();
    return Taking::Changed;
}

bool ExchangeLock::recordPlacing(const QVector<Placed> &files)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (Placed p : files) {
            p.run = m_marker.token;
            m_marker.placed << p;
        }
    }
    QString why;
    if (writeMarker(why))
        return true;
    m_error = why;
    return false;
}

void ExchangeLock::keepForUser(const QString &path)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_marker.kept << QFileInfo(path).fileName();
    }
    QString why;
    if (m_held && !writeMarker(why))
        m_error = why;
}

bool ExchangeLock::writeMarker(QString &why)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_marker.count;
    const QByteArray text = m_marker.toText();
    // Written through to the disk: another machine sees the refresh only once
    // its file server has it.
    if (m_file.seek(0) && m_file.write(text) == text.size() && toDisk(m_file))
        return true;
    why = m_file.errorString();
    return false;
}

void ExchangeLock::refreshLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_wake.wait_for(lock, std::chrono::milliseconds(refreshMs.load()), [this] { return m_stop; }))
            return;
        lock.unlock();
        // A refresh that fails is tried again; its reason is nobody's (the
        // main thread owns m_error).
        QString ignored;
        writeMarker(ignored);
        lock.lock();
    }
}

bool ExchangeLock::stillHeld() const
{
    QByteArray text;
    const Found found = look(text);
    if (m_watching)
        return m_watched.isNull() ? found == Found::Missing : found == Found::Read && text == m_watched;
    Marker now;
    return m_held && found == Found::Read && Marker::parse(text, now) && now.token == m_marker.token;
}

void ExchangeLock::release()
{
    if (m_refresher.joinable()) {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_refresher.join();
    }
    // However it ends, no lock of this process holds this marker any more.
    struct Dropped {
        ExchangeLock *lock;
        ~Dropped() { lock->dropMarker(); }
    } dropped{this};
    if (!m_held)
        return;
    if (stillHeld()) {
        QStringList there;
        for (const QString &name : std::as_const(m_marker.kept))
            if (QFileInfo::exists(QDir(m_folder).filePath(name)))
                there << name;
        if (!there.isEmpty() || judgeFiles(m_marker, m_folder) != Files::Whole) {
            // Left for the files' sake: the folder is mixed, or a file kept
            // for the user is there.
            m_marker.kept = there;
            m_marker.unfinished = true;
            // Four files of one export in place: the folder is whole, and an
            // earlier version's unrecorded files are gone with it.
            if (judgeFiles(m_marker, m_folder) == Files::Whole)
                m_marker.unknownFiles = false;
            QString ignored;
            writeMarker(ignored);
            m_file.close();
        } else {
            // Closed first: a system may not remove a file that is open.
            m_file.close();
            QFile::remove(m_path);
        }
    }
    m_file.close();
    m_held = false;
}
