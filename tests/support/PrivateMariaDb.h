#pragma once
// A MariaDB server of one test's own, for tests that stop, restart or freeze
// their server: the one that ctest starts serves other tests at the same time.
// It is started by tests/mariadb.sh in a folder of its own; while `use()` is in
// force, TestMariaDb (and so ProgramTest) reach this server instead.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#include <sys/types.h>

class PrivateMariaDb {
public:
    PrivateMariaDb() : m_dir(QStringLiteral("/tmp/tersolins-db-XXXXXX")) {}
    ~PrivateMariaDb()
    {
        release();
        stop();
    }
    PrivateMariaDb(const PrivateMariaDb &) = delete;
    PrivateMariaDb &operator=(const PrivateMariaDb &) = delete;

    // A new server with the tests' administrator, started with the server
    // options given beside the tests' own (also at a restart); false when it
    // did not come up.
    bool start(const QStringList &serverOptions = {})
    {
        m_options = serverOptions;
        return m_dir.isValid() && script(QStringLiteral("start"));
    }

    // Stops the server and starts it again on the same data and port, as a
    // restart of the server machine's service would.
    bool restart()
    {
        thaw();
        script(QStringLiteral("stop"));
        const QString dir = m_dir.path();
        const QString port = QString::fromUtf8(readFile(QStringLiteral("port"))).trimmed();
        if (!QProcess::startDetached(QStringLiteral("mariadbd"), QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dir + QStringLiteral("/data"), QStringLiteral("--socket=") + dir + QStringLiteral("/mysqld.sock"), QStringLiteral("--pid-file=") + dir + QStringLiteral("/mysqld.pid"), QStringLiteral("--tmpdir=") + dir + QStringLiteral("/tmp"), QStringLiteral("--port=") + port, QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-name-resolve"), QStringLiteral("--user=") + QString::fromLocal8Bit(getpwuid(getuid())->pw_name), QStringLiteral("--log-error=") + dir + QStringLiteral("/error.log"), QStringLiteral("--character-set-server=utf8mb4"), QStringLiteral("--collation-server=utf8mb4_unicode_ci")} + m_options))
            return false;
        for (int i = 0; i < 300; ++i) {
            QProcess ping;
            ping.setStandardOutputFile(QProcess::nullDevice());
            ping.setStandardErrorFile(QProcess::nullDevice());
            ping.start(QStringLiteral("mariadb-admin"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + dir + QStringLiteral("/mysqld.sock"), QStringLiteral("-uroot"), QStringLiteral("ping")});
            if (ping.waitForFinished(10000) && ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Stops (SIGSTOP) and wakes (SIGCONT) the server process.
    void freeze() { signal(SIGSTOP); }
    void thaw() { signal(SIGCONT); }

    // Stops the server for good; it is woken first, so that it can end.
    void stop()
    {
        if (!m_started)
            return;
        thaw();
        script(QStringLiteral("stop"));
        m_started = false;
    }

    // Points TestMariaDb at this server until release().
    void use()
    {
        if (!m_using)
            m_oldDir = qgetenv("TERSOLINS_MARIADB_DIR");
        m_using = true;
        qputenv("TERSOLINS_MARIADB_DIR", m_dir.path().toLocal8Bit());
    }
    void release()
    {
        if (m_using)
            qputenv("TERSOLINS_MARIADB_DIR", m_oldDir);
        m_using = false;
    }

private:
    bool script(const QString &command)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral(TERSOLINS_SOURCE_DIR "/tests/mariadb.sh"), command, m_dir.path()};
        if (command == QLatin1String("start"))
            args += m_options;
        p.start(QStringLiteral("bash"), args);
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (command == QLatin1String("start"))
            m_started = true;   // even a failed start may have left a server running
        return ok;
    }
    QByteArray readFile(const QString &name) const
    {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void signal(int sig) const
    {
        const qint64 pid = QString::fromUtf8(readFile(QStringLiteral("mysqld.pid"))).trimmed().toLongLong();
        if (pid > 0)
            ::kill(pid_t(pid), sig);
    }

    QTemporaryDir m_dir;
    QStringList m_options;
    QByteArray m_oldDir;
    bool m_started = false;
    bool m_using = false;
};

// Wakes a frozen server if the work in the main thread has not returned
// within a generous bound, so that a hanging connection fails the test
// instead of blocking it.
class Watchdog {
public:
    Watchdog(PrivateMariaDb &server, int seconds)
        : m_thread([this, &server, seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                  m_fired = true;
                  server.thaw();
              }
          })
    {
    }
    ~Watchdog() { finish(); }
    // The work returned; true when it did so before the watchdog had to wake the server.
    bool finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return !m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};
