// Exports the four tables of an SQLite file into the current directory and
// stops for good at a given step of the export's progress, announcing it on
// standard output, so that a test can kill it at that point. Faults of the
// system that the program meets, each at the given call (1 for the first):
//   sync=N     the fsync (or fdatasync) fails with an I/O error;
//   rename=N   the rename fails with an I/O error (more than one may fail);
//   hold=N     the rename waits for good, after announcing "holding N";
//   holdlink=N the link waits for good, after announcing "holding link N";
//   nolinks    no file gets a second name (link), as on a FAT drive.
// With "import" it imports the four files into the database instead; with
// "greek" its messages are in Greek.
//   export_helper DATABASE STEP [FAULT...] [import] [greek]
#include "Database.h"
#include "Globals.h"
#include "TableExchange.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
int failingSync = 0;
int syncs = 0;
QSet<int> failingRenames;
int heldRename = 0;
int renames = 0;
int heldLink = 0;
int links = 0;
bool noLinks = false;
bool importing = false;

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

extern "C" int rename(const char *from, const char *to)
{
    if (failingRenames.contains(++renames)) {
        errno = EIO;
        return -1;
    }
    if (renames == heldRename) {
        std::printf("holding %d\n", renames);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int link(const char *from, const char *to)
{
    if (++links == heldLink) {
        std::printf("holding link %d\n", links);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (noLinks) {
        errno = EPERM;
        return -1;
    }
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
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
    const auto usage = [] {
        std::fprintf(stderr, "usage: export_helper DATABASE STEP [sync=N] [rename=N...] [hold=N] [holdlink=N] [nolinks] [import] [greek]\n");
        return 2;
    };
    if (argc < 3)
        return usage();
    for (int i = 3; i < argc; ++i) {
        const QByteArray fault(argv[i]);
        if (fault.startsWith("sync="))
            failingSync = fault.mid(5).toInt();
        else if (fault.startsWith("rename="))
            failingRenames << fault.mid(7).toInt();
        else if (fault.startsWith("hold="))
            heldRename = fault.mid(5).toInt();
        else if (fault.startsWith("holdlink="))
            heldLink = fault.mid(9).toInt();
        else if (fault == "nolinks")
            noLinks = true;
        else if (fault == "import")
            importing = true;
        else if (fault == "greek")
            Globals::Language = QStringLiteral("Greek");
        else
            return usage();
    }
    // The dates of the files in the short format that the tests use.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    Database db(QStringLiteral("export-helper"));
    db.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QString::fromLocal8Bit(argv[1]));
    StopAt stop(QByteArray(argv[2]).toInt());
    try {
        if (importing)
            TableExchange::importFiles(db);
        else
            TableExchange::exportFiles(db, stop);
    } catch (const AppError &e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    std::printf(importing ? "imported\n" : "exported\n");
    return 0;
}
