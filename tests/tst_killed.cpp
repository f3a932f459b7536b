// Writes whose program is killed half-way: a copy of this test process, made
// with fork(), does the work and is killed at a chosen point inside it; the
// test then looks at what it left.
#include "ActionCode.h"
#include "BackupRestore.h"
#include "BatchInsert.h"
#include "BookingsFixture.h"
#include "MySqlDump.h"
#include "PasswordProtect.h"
#include "Progress.h"
#include "StagedFile.h"
#include "TableExchange.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs work in a copy of this process; true when the copy was killed by a signal.
bool killedInChild(const std::function<void()> &work)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            work();
        } catch (...) {
        }
        _exit(0);   // not killed: the test fails
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Kills its own process once the work has come to step `at`.
class KillAt : public Progress {
public:
    explicit KillAt(int at) : m_at(at) {}
    void begin(const QString &, int) override {}
    void advance(int done) override
    {
        if (done >= m_at)
            raise(SIGKILL);
    }
    void end() override {}

private:
    int m_at;
};

}

class KilledWrites : public BookingsTest {};

// The import has emptied the tables and written part of the new rows when
// its program dies: the engine takes the open transaction back.
TEST_P(KilledWrites, AnImportKilledHalfWayLeavesEveryTableAsItWas)
{
    prepareDatabase();
    const int rows = 6000;
    bookRoom("12", today - 1, today + rows);
    inTransaction(db(), [&] {
        BatchInsert insert(db(), "cleaning", {"room_number", "cleaning_date", "cleaning_action", "cleaning_note"});
        for (int i = 0; i < rows; ++i)
            insert.add({QStringLiteral("12"), today + i, ActionCode::Towels, QStringLiteral("note")});
        insert.finish();
    });
    TableExchange::exportFiles(db());
    // What the import would replace.
    db().execute("DELETE FROM cleaning WHERE cleaning_date > :d", {{"d", today + 10}});
    addRoom("30");
    db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('30', :a, :d)",
                 {{"a", ActionCode::Arrival}, {"d", today - 40}});
    const QStringList before = dumpAll();

    const int lines = 1 + rows;   // the rooms file and the cleaning file; the others are empty
    const bool killed = killedInChild([&] {
        Database desk(QStringLiteral("killed-import"));
        if (engine() == DbEngine::SQLite)
            openSqlite(desk);
        else
            TestMariaDb::open(desk, mysqlDbName);
        // Every line counts once when read and once when written: this is half of the writing.
        KillAt progress(lines + rows / 2);
        TableExchange::importFiles(desk, progress);
    });
    ASSERT_TRUE(killed);
    EXPECT_EQ(dumpAll(), before);
    // The next import runs whole.
    TableExchange::importFiles(db());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), rows);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rooms").toInt(), 1);
}

INSTANTIATE_ENGINES(KilledWrites);

class KilledFiles : public TempDirTest {};

// The program dies while the dump tool runs: the earlier dump stays whole,
// the half-written one is under the program's temporary name, and the next
// start's clean-up removes the option file with the password.
TEST_F(KilledFiles, ABackupKilledWhileTheToolRunsKeepsTheEarlierDump)
{
    // A stand-in for the tool that writes half a dump and then kills the program that started it.
    QDir().mkpath(path("bin"));
    writeFile("bin/mysqldump",
              "#!/bin/sh\n"
              "for a in \"$@\"; do case $a in --result-file=*) out=${a#--result-file=};; esac; done\n"
              "printf 'CREATE TABLE rooms (x INT);\\n' > \"$out\"\n"
              "kill -9 $PPID\n");
    QFile::setPermissions(path("bin/mysqldump"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(path("backup"));
    writeFile("backup/tersolins.sql", "earlier\n-- Dump completed on 2024-03-04\n");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", (path("bin") + ":/usr/bin:/bin").toLocal8Bit());
    PasswordProtect::setKeyFilePath(path("config/tersolins/secret.key"));

    const bool killed = killedInChild([&] {
        MySqlDump dump("127.0.0.1", "clerk", "secret", "tersolins");
        dump.run(path("backup/tersolins.sql"));
    });
    qputenv("PATH", oldPath);
    ASSERT_TRUE(killed);

    EXPECT_EQ(readFile("backup/tersolins.sql"), QByteArray("earlier\n-- Dump completed on 2024-03-04\n"));
    QStringList others = QDir(path("backup")).entryList(QDir::Files | QDir::Hidden);
    others.removeAll(QStringLiteral("tersolins.sql"));
    ASSERT_EQ(others.size(), 1);
    EXPECT_TRUE(TempName::isLeftover(others[0])) << others[0].toStdString();
    ASSERT_EQ(QDir(path("config/tersolins")).entryList({TempName::prefix(TempName::Options) + QLatin1Char('*')}, QDir::Files | QDir::Hidden).size(), 1);

    // The next start: the option file of a program that is gone goes; the
    // dump stays while it is young (it could be another desk's under way).
    BackupRestore::removeLeftovers(path("backup"), QString());
    EXPECT_TRUE(QDir(path("config/tersolins")).entryList({TempName::prefix(TempName::Options) + QLatin1Char('*')}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(QDir(path("backup")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    PasswordProtect::setKeyFilePath(QString());
}
