#include "ExchangeLock.h"
#include "StagedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

QString randomText(int length)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return text;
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

bool processRuns(qint64 pid, qint64 started)
{
#ifdef Q_OS_UNIX
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    // The number may have gone to a later process.
    const qint64 now = processStart(pid);
    return started == 0 || now == 0 || now == started;
#else
    Q_UNUSED(pid);
    Q_UNUSED(started);
    return true;
#endif
}

const ExchangeLock::Marker &self()
{
    static const ExchangeLock::Marker marker = ExchangeLock::Marker::own(ExchangeLock::Kind::Export);
    return marker;
}

bool onThisMachine(const ExchangeLock::Marker &marker)
{
    return !marker.machine.isEmpty() && marker.machine == self().machine && marker.host == self().host;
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

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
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
#ifdef Q_OS_UNIX
    marker.pid = ::getpid();
#endif
    marker.started = processStart(marker.pid);
    marker.token = randomText(16);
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
    }
    return kind && state && !marker.token.isEmpty();
}

bool ExchangeLock::isLeftBehind(const Marker &marker, qint64 now, std::chrono::milliseconds stale)
{
    if (marker.unfinished)
        return true;
    if (onThisMachine(marker))
        return marker.boot != self().boot || !processRuns(marker.pid, marker.started);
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
#ifdef Q_OS_UNIX
    m_marker = Marker::own(m_kind);
    const QByteArray text = m_marker.toText();
    // The marker is written whole under a temporary name and then linked to
    // its own name, which fails where another desk's marker is: no desk ever
    // sees a marker half written, also where a program is killed meanwhile.
    QString staged;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        staged = QDir(m_folder).filePath(TempName::prefix(TempName::Export) + randomText(6));
        fd = ::open(nativePath(staged).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_SYNC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Creation::Failed;
    }
    if (::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size()) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        ::unlink(nativePath(staged).constData());
        return Creation::Failed;
    }
    Creation made = Creation::Made;
    if (::link(nativePath(staged).constData(), nativePath(m_path).constData()) != 0) {
        if (errno == EEXIST)
            made = Creation::Exists;
        else {
            // A drive without links (FAT): the marker is created exclusively
            // and written at once.
            ::close(fd);
            fd = ::open(nativePath(m_path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_SYNC, 0644);
            if (fd < 0)
                made = errno == EEXIST ? Creation::Exists : Creation::Failed;
            else if (::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size())
                made = Creation::Failed;
            if (made == Creation::Failed)
                m_error = QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    ::unlink(nativePath(staged).constData());
    if (made != Creation::Made) {
        if (fd >= 0)
            ::close(fd);
        return made;
    }
    m_fd = fd;
    m_held = true;
    m_stop = false;
    m_refresher = std::thread([this] { refreshLoop(); });
    return Creation::Made;
#else
    m_error = QStringLiteral("No marker files on this system");
    return Creation::Failed;
#endif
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
        if (parsed && (other.unfinished || onThisMachine(other)))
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
            } else if (waited())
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
#ifdef Q_OS_UNIX
    // The marker is moved away under a name of this desk's first, and removed
    // only when it is still the one judged gone: another desk may have taken
    // it over and made its own meanwhile, which then goes back in place.
    QString detached;
    for (int attempt = 0; attempt < 100; ++attempt) {
        detached = QDir(m_folder).filePath(TempName::prefix(TempName::Export) + randomText(6));
        if (!QFileInfo::exists(detached))
            break;
    }
    if (::rename(nativePath(m_path).constData(), nativePath(detached).constData()) != 0)
        return false;
    QByteArray moved;
    const bool same = readFile(detached, moved) == Reading::Read && moved == seen;
    if (!same) {
        // Where another marker came meanwhile, this one's desk finds its
        // marker gone and replaces no file.
        ::link(nativePath(detached).constData(), nativePath(m_path).constData());
    }
    ::unlink(nativePath(detached).constData());
    return same;
#else
    Q_UNUSED(seen);
    return false;
#endif
}

void ExchangeLock::writeMarker()
{
#ifdef Q_OS_UNIX
    std::lock_guard<std::mutex> guard(m_mutex);
    m_marker.refreshed = nowMs();
    ++m_marker.count;
    const QByteArray text = m_marker.toText();
    // Written through to the disk (the file is opened so): another machine
    // sees the refresh only once its file server has it.
    (void)!::pwrite(m_fd, text.constData(), size_t(text.size()), 0);
#endif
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
#ifdef Q_OS_UNIX
    if (stillHeld()) {
        if (m_keepUnfinished || m_setUnfinished) {
            m_marker.unfinished = true;
            writeMarker();
        } else
            ::unlink(nativePath(m_path).constData());
    }
    ::close(m_fd);
#endif
    m_fd = -1;
    m_held = false;
}
