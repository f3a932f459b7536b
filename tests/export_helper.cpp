// Exports the four tables of an SQLite file into the current directory and
// stops for good at a given step of the export's progress, announcing it on
// standard output, so that a test can kill it at that point.
//   export_helper DATABASE STEP
#include "Database.h"
#include "TableExchange.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <cstdio>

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
    if (argc != 3) {
        std::fprintf(stderr, "usage: export_helper DATABASE STEP\n");
        return 2;
    }
    // The dates of the files in the short format that the tests use.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    Database db(QStringLiteral("export-helper"));
    db.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QString::fromLocal8Bit(argv[1]));
    StopAt stop(QByteArray(argv[2]).toInt());
    TableExchange::exportFiles(db, stop);
    std::printf("exported\n");
    return 0;
}
