#include "ExchangeLock.h"
#include "StagedFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

std::atomic<qint64> waitMs{5000};
std::atomic<qint64> refreshMs{1000};
std::atomic<qint64> staleMs{60000};

// Every marker is written with this many bytes, so that a refresh rewrites
// the whole of it in place and a reader never meets a shorter text.
const int MarkerSize = 1024;
const int MaxMarkerSize = 64 * 1024;
const char *const FirstLine = "tersolins exchange";

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The start of process pid in ticks since the boot (the 22nd field of its
// stat); 0 where the system does not say.
qint64 processStart(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command's name, in brackets, may hold blanks and brackets itself.
    const int end = line.lastIndexOf(')');
    if (end < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(end + 2).split(' ');
    const int StartField = 22 - 3;   // the fields after the name begin with the third
    return fields.size() > StartField ? fields[StartField].toLongLong() : 0;
}

#ifdef Q_OS_UNIX
bool processRuns(qint64 pid, qint64 started)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    // The number may have gone to a later process.
    const qint64 now = processStart(pid);
    return started == 0 || now == 0 || now == started;
}

const ExchangeLock::Marker &self()
{
    static const ExchangeLock::Marker marker = ExchangeLock::Marker::own(ExchangeLock::Kind::Export);
    return marker;
}
#endif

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

enum class Reading {
    Read,
    Missing,
    Failed
};

Reading readFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? Reading::Failed : Reading::Missing;
    bytes = file.read(MaxMarkerSize);
    return file.error() == QFileDevice::NoError ? Reading::Read : Reading::Failed;
}

std::filesystem::path fsPath(const QString &path)
{
    return QFileInfo(path).filesystemFilePath();
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Opens a marker for reading and writing, a new file (exclusively) or the
// existing one; where the system can, every write goes through to the disk.
bool openMarker(QFile &file, bool create)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(),
                          O_RDWR | O_CLOEXEC | O_SYNC | (create ? O_CREAT | O_EXCL : 0), 0644);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
#else
    return file.open(create ? QIODevice::ReadWrite | QIODevice::NewOnly : QIODevice::ReadWrite);
#endif
}

QString openError(const QFile &file)
{
#ifdef Q_OS_UNIX
    Q_UNUSED(file);
    return systemReason();
#else
    return file.errorString();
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
            if (!openMarker(file, true)) {
                if (QFileInfo::exists(candidate))
                    return TempName::Naming::Taken;
                why = openError(file);
                return TempName::Naming::Failed;
            }
            if (file.write(text) == text.size() && toDisk(file))
                return TempName::Naming::Made;
            why = file.error() != QFileDevice::NoError ? file.errorString() : systemReason();
            file.close();
            QFile::remove(candidate);
            return TempName::Naming::Failed;
        },
        taken);
    if (taken)
        why = QLatin1String(TempName::NoFreeName);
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
    marker.started = processStart(marker.pid);
    marker.token = TempName::randomText(16);
    marker.refreshed = nowMs();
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
    text += QByteArray("kind ") + (kind == Kind::Export ? "export" : "import") + '\n';
    text += "machine " + word(machine) + '\n';
    text += "host " + word(host) + '\n';
    text += "boot " + word(boot) + '\n';
    text += "pid " + QByteArray::number(pid) + '\n';
    text += "started " + QByteArray::number(started) + '\n';
    text += "token " + word(token) + '\n';
    text += QByteArray("state ") + (unfinished ? "unfinished" : "running") + '\n';
    text += "refreshed " + QByteArray::number(refreshed) + '\n';
    text += "count " + QByteArray::number(count) + '\n';
    for (const QString &name : kept)
        text += "kept " + word(name) + '\n';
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
    bool kind = false, state = false;
    for (const QByteArray &line : lines) {
        const int blank = line.indexOf(' ');
        const QByteArray key = line.left(blank);
        const QByteArray value = blank < 0 ? QByteArray() : line.mid(blank + 1).trimmed();
        if (key == "kind") {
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
        } else if (key == "refreshed")
            marker.refreshed = value.toLongLong();
        else if (key == "count")
            marker.count = value.toLongLong();
        else if (key == "kept" && !value.isEmpty())
            marker.kept << QString::fromUtf8(value);
    }
    return kind && state && !marker.token.isEmpty();
}

bool ExchangeLock::isLeftBehind(const Marker &marker, qint64 now, std::chrono::milliseconds stale)
{
    if (marker.unfinished)
        return true;
#ifdef Q_OS_UNIX
    if (judgedByProcess(marker))
        return !processRuns(marker.pid, marker.started);
#endif
    return now - marker.refreshed > stale.count();
}

void ExchangeLock::setTimes(std::chrono::milliseconds wait, std::chrono::milliseconds refresh, std::chrono::milliseconds stale)
{
    waitMs = wait.count();
    refreshMs = refresh.count();
    staleMs = stale.count();
}

void ExchangeLock::resetTimes()
{
    setTimes(std::chrono::seconds(5), std::chrono::seconds(1), std::chrono::minutes(1));
}

ExchangeLock::ExchangeLock(const QString &folder, Kind kind)
    : m_folder(QFileInfo(folder).absoluteFilePath()), m_path(markerPath(m_folder)), m_kind(kind)
{
}

ExchangeLock::~ExchangeLock()
{
    release();
}

ExchangeLock::Creation ExchangeLock::create()
{
    m_marker = Marker::own(m_kind);
    const Creation made = createWhole(m_marker.toText());
    if (made != Creation::Made)
        return made;
    // Taken over at once by another desk (which judged this one gone): found again.
    return holdFile() ? Creation::Made : Creation::Exists;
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
        if (!openMarker(file, true)) {
            m_error = openError(file);
            made = QFileInfo::exists(m_path) ? Creation::Exists : Creation::Failed;
        } else if (file.write(text) != text.size() || !toDisk(file)) {
            made = Creation::Failed;
            m_error = file.error() != QFileDevice::NoError ? file.errorString() : systemReason();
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
    if (!openMarker(m_file, false) || !Marker::parse(m_file.read(MaxMarkerSize), now)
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
    const auto start = std::chrono::steady_clock::now();
    const auto waited = [&] {
        return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(waitMs.load());
    };
    QByteArray first;   // another machine's marker as first seen
    bool refreshed = false;
    for (;;) {
        switch (create()) {
        case Creation::Made:
            return Outcome::Held;
        case Creation::Exists:
            break;
        case Creation::Failed:
            // A folder that this desk cannot write, where an import reads files
            // that another desk wrote: no export of this desk can meet it.
            if (m_kind == Kind::Import && !QFileInfo::exists(m_path)) {
                m_readOnly = true;
                return Outcome::Held;
            }
            if (m_kind == Kind::Export)
                return Outcome::Failed;
            break;
        }
        QByteArray seen;
        const Reading reading = readFile(m_path, seen);
        if (reading == Reading::Missing)
            continue;   // given up meanwhile: create it now
        Marker other;
        const bool parsed = reading == Reading::Read && Marker::parse(seen, other);
        m_otherHost = parsed ? other.host : QString();
        bool dead = false;
        if (parsed && (other.unfinished || judgedByProcess(other)))
            dead = isLeftBehind(other, nowMs(), std::chrono::milliseconds(staleMs.load()));
        else {
            if (first.isNull())
                first = seen;
            else if (seen != first)
                refreshed = true;
            if (waited() && !refreshed) {
                // Not refreshed while this desk waited: gone when it is old as
                // well; a marker that cannot be read goes by its file's age.
                const qint64 written = parsed ? other.refreshed : QFileInfo(m_path).lastModified().toMSecsSinceEpoch();
                dead = nowMs() - written > staleMs.load();
            }
        }
        if (dead) {
            if (m_kind == Kind::Import && (!parsed || other.kind == Kind::Export))
                return Outcome::Unfinished;
            // The files may mix two exports until this export ends.
            if (takeOver(seen)) {
                if (!parsed || other.kind == Kind::Export)
                    m_setUnfinished = true;
                return Outcome::Held;
            }
            if (waited())
                return Outcome::InUse;
            first.clear();
            refreshed = false;
            continue;
        }
        if (waited())
            return Outcome::InUse;
        QThread::msleep(50);
    }
}

bool ExchangeLock::takeOver(const QByteArray &seen)
{
    // This desk's marker replaces the one judged gone in one rename, when it
    // is still that one: the folder is never without a marker meanwhile,
    // which for an export that did not end is the sign that its files are
    // mixed. Where two desks take one marker over at once, the later rename
    // stays, and the other desk finds that the marker is not its own before
    // it replaces any file.
    m_marker = Marker::own(m_kind);
    Marker old;
    if (Marker::parse(seen, old))
        for (const QString &name : std::as_const(old.kept))
            if (QFileInfo(name).fileName() == name && QFileInfo::exists(QDir(m_folder).filePath(name)))
                m_marker.kept << name;
    QString why;
    const QString staged = stageMarker(m_folder, m_marker.toText(), why);
    if (staged.isEmpty())
        return false;
    QByteArray now;
    std::error_code error;
    if (readFile(m_path, now) == Reading::Read && now == seen)
        std::filesystem::rename(fsPath(staged), fsPath(m_path), error);
    else
        error = std::make_error_code(std::errc::device_or_resource_busy);
    if (error) {
        QFile::remove(staged);
        return false;
    }
    return holdFile();
}

void ExchangeLock::keepForUser(const QString &path)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_marker.kept << QFileInfo(path).fileName();
    }
    m_keepUnfinished = true;
    if (m_held)
        writeMarker();
}

void ExchangeLock::finished()
{
    m_setUnfinished = false;
    std::lock_guard<std::mutex> guard(m_mutex);
    QStringList there;
    for (const QString &name : std::as_const(m_marker.kept))
        if (QFileInfo::exists(QDir(m_folder).filePath(name)))
            there << name;
    m_marker.kept = there;
    m_keepUnfinished = !there.isEmpty();
}

void ExchangeLock::writeMarker()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_marker.refreshed = nowMs();
    ++m_marker.count;
    const QByteArray text = m_marker.toText();
    // Written through to the disk: another machine sees the refresh only once
    // its file server has it.
    if (m_file.seek(0) && m_file.write(text) == text.size())
        toDisk(m_file);
}

void ExchangeLock::refreshLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_wake.wait_for(lock, std::chrono::milliseconds(refreshMs.load()), [this] { return m_stop; }))
            return;
        lock.unlock();
        writeMarker();
        lock.lock();
    }
}

bool ExchangeLock::stillHeld() const
{
    if (m_readOnly)
        return !QFileInfo::exists(m_path);
    QByteArray text;
    Marker now;
    return m_held && readFile(m_path, text) == Reading::Read && Marker::parse(text, now) && now.token == m_marker.token;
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
    if (!m_held)
        return;
    if (stillHeld()) {
        if (m_keepUnfinished || m_setUnfinished) {
            m_marker.unfinished = true;
            writeMarker();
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
