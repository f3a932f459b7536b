// Exports the four tables of an SQLite file into the current directory and
// stops for good at a given step of the export's progress, announcing it on
// standard output, so that a test can kill it at that point. With FAILING_SYNC
// the system's fsync (or fdatasync) that the program calls fails with an I/O
// error at that call (1 for the first).
//   export_helper DATABASE STEP [FAILING_SYNC]
#include "Database.h"
#include "TableExchange.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
int failingSync = 0;
int syncs = 0;
}

namespace {
int sync(long call, int fd)
{
    if (++syncs == failingSync) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(call, fd));
}
}

// Take the place of the C library's for this program.
extern "C" int fsync(int fd)
{
    return sync(SYS_fsync, fd);
}

extern "C" int fdatasync(int fd)
{
    return sync(SYS_fdatasync, fd);
}

namespace {

class StopAt : public Progress {
public:
    explicit StopAt(int step) : m_step(step) {}
    void begin(const QString &, int) override {}
    void advance(int done) override
    {
        if (done < m_step)
            return;
        std::printf("stopped at %d\n", done);
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    void end() override {}
private:
    int m_step;
};

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: export_helper DATABASE STEP [FAILING_SYNC]\n");
        return 2;
    }
    if (argc == 4)
        failingSync = QByteArray(argv[3]).toInt();
    // The dates of the files in the short format that the tests use.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    Database db(QStringLiteral("export-helper"));
    db.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QString::fromLocal8Bit(argv[1]));
    StopAt stop(QByteArray(argv[2]).toInt());
    try {
        TableExchange::exportFiles(db, stop);
    } catch (const AppError &e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    std::printf("exported\n");
    return 0;
}
