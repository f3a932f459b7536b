// A MySQL server whose own SQL mode is not strict cuts a value too long for its
// column with a warning only. Every session of the program sets a strict mode
// (also after a reconnect), so that such a write fails with the server's
// reason and changes nothing, while values that fit go through whole.
#include "ActionCode.h"
#include "LockWaits.h"
#include "PasswordProtect.h"
#include "PrivateServerFixture.h"

#include <QDir>

namespace {

// A room number of 64 characters (the column's size) and a note of 1,000,
// Greek, so that the characters are counted and not the bytes.
const QString LongestRoom = QString(64, QChar(0x0394));
const QString LongestNote = QString(1000, QChar(0x03C3));

}

class LaxServer : public SuiteServerTest {
protected:
    static void SetUpTestSuite() { startSuiteServer({QStringLiteral("--sql-mode=")}); }
    static void TearDownTestSuite() { stopSuiteServer(); }

    void SetUp() override
    {
        SuiteServerTest::SetUp();
        // The dump tool's option files go into the test's own private folder.
        PasswordProtect::setKeyFilePath(path(QStringLiteral("config/tersolins/secret.key")));
    }
    void TearDown() override
    {
        PasswordProtect::setKeyFilePath(QString());
        SuiteServerTest::TearDown();
    }

    // The four files of an import: a stay of `room` and one action with `note`.
    void writeFiles(const QString &room, const QString &note) const
    {
        writeFile(QStringLiteral("Rooms.txt"), (room + QStringLiteral(",2,2,9/6/24,13/6/24,FALSE,TRUE\r\n")).toUtf8());
        writeFile(QStringLiteral("Tersolins.txt"), (room + QStringLiteral(",1,10/6/24,") + note + QStringLiteral("\r\n")).toUtf8());
        writeFile(QStringLiteral("Departures.txt"), QByteArray());
        writeFile(QStringLiteral("Archive.txt"), QByteArray());
    }
    void importFiles()
    {
        prompter.messages.clear();
        prompter.yesNoAnswers.push_back(true);
        win->actionNamed("mnImportFile1")->trigger();
    }
    QString roomAndNote()
    {
        QSqlQuery q = db().exec(QStringLiteral("SELECT room_number, cleaning_note FROM cleaning"));
        return q.next() ? q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() : QString();
    }
};

// The server's own mode cuts: the fixture is the lax server the program must not rely on.
TEST_P(LaxServer, theServerCutsButTheProgramsSessionIsStrict)
{
    startProgram();
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@GLOBAL.sql_mode")).toString(), QString());
    Database lax(QStringLiteral("lax"));
    TestMariaDb::open(lax, mysqlDbName);
    lax.executeRaw(QStringLiteral("SET SESSION sql_mode = @@GLOBAL.sql_mode"));
    lax.execute(QStringLiteral("INSERT INTO departures ( room_number, departure ) VALUES ( :room, 1 )"),
                {{"room", LongestRoom + QStringLiteral("XXXXXXXXX")}});
    EXPECT_EQ(scalar(QStringLiteral("SELECT room_number FROM departures")).toString(), LongestRoom);

    QSqlQuery mode = win->UniConn().exec(QStringLiteral("SELECT @@SESSION.sql_mode"));
    ASSERT_TRUE(mode.next());
    EXPECT_TRUE(mode.value(0).toString().split(QLatin1Char(',')).contains(QStringLiteral("STRICT_ALL_TABLES")))
        << mode.value(0).toString().toStdString();
}

// An import of a value too long for its column says the server's reason and
// leaves every table as it was, also on a connection opened again after the
// server ended the first one.
TEST_P(LaxServer, aValueTooLongForItsColumnFailsTheImportAndChangesNothing)
{
    bookRoom("101", today - 1, today + 2);
    addCleaning("101", today, ActionCode::Towels, QStringLiteral("kept"));
    startProgram();
    Globals::Language = QStringLiteral("English");
    const QStringList before = dumpAll();
    const struct {
        const char *name;
        QString room;
        QString note;
        const char *column;
        bool reconnected;
    } cases[] = {
        {"a room number of 73 characters", LongestRoom + QString(9, QLatin1Char('7')), QStringLiteral("note"), "room_number", false},
        {"a note of 1,203 characters", QStringLiteral("102"), LongestNote + QString(203, QLatin1Char('n')), "cleaning_note", false},
        {"after a reconnect", LongestRoom + QString(9, QLatin1Char('7')), QStringLiteral("note"), "room_number", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reconnected)
            db().executeRaw(QStringLiteral("KILL CONNECTION ") + QString::number(connectionId(win->UniConn())));
        writeFiles(c.room, c.note);
        importFiles();
        ASSERT_EQ(prompter.messages.size(), 1);
        const QString message = prompter.messages.first();
        EXPECT_TRUE(message.startsWith(QStringLiteral("File was NOT imported! ( Data too long for column '")
                                       + QLatin1String(c.column) + QStringLiteral("'")))
            << message.toStdString();
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        EXPECT_EQ(dumpAll(), before);
        EXPECT_EQ(boardRooms(), QStringList{"101"});
    }
}

// Values as long as their columns hold go through whole: an import, an action
// on the board, and a backup restored into the database.
TEST_P(LaxServer, valuesThatFitAreWrittenWholeAndABackupRestores)
{
    startProgram();
    Globals::Language = QStringLiteral("English");
    writeFiles(LongestRoom, LongestNote);
    importFiles();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("File imported!")});
    EXPECT_EQ(roomAndNote(), LongestRoom + QLatin1Char('|') + LongestNote);

    BoardCells::select(win, LongestRoom, today + 1);
    win->actionNamed("mnCleaning")->trigger();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(cleaningOf(LongestRoom), (QStringList{cleaningRow(0, 1, LongestNote), cleaningRow(1, ActionCode::Cleaning)}));
    const QStringList stored = dumpAll();

    // The dump is loaded in the loader's own session, strict as well: the mode
    // that the dump sets for itself is made strict again after it.
    const QString folder = path(QStringLiteral("backups"));
    QDir().mkpath(folder);
    Globals::BackupFolder = folder;
    win->actionNamed("mnBackup1")->trigger();
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    db().executeRaw(QStringLiteral("DELETE FROM cleaning"));
    prompter.yesNoAnswers.push_back(true);
    win->actionNamed("mnRestore1")->trigger();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    TestMariaDb::open(db(), mysqlDbName);   // the restored tables are new tables
    EXPECT_EQ(dumpAll(), stored);
}

// A dump whose table holds a value too long for the column that the dump
// itself creates (rooms.room_number of three characters, holding "12345") is
// refused with the server's reason, though the dump sets a mode of its own
// that is not strict; every table stays as it was and no staging table is left.
TEST_P(LaxServer, aDumpWithAValueTooLongForItsOwnColumnIsRefusedAndChangesNothing)
{
    bookRoom("12345", today - 1, today + 2);
    addCleaning("12345", today, ActionCode::Towels, QStringLiteral("kept"));
    startProgram();
    Globals::Language = QStringLiteral("English");
    const QString folder = path(QStringLiteral("backups"));
    QDir().mkpath(folder);
    Globals::BackupFolder = folder;
    win->actionNamed("mnBackup1")->trigger();
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    QByteArray dump = readFile(QStringLiteral("backups/tersolins.sql"));
    ASSERT_TRUE(dump.contains("SQL_MODE='NO_AUTO_VALUE_ON_ZERO'"));
    const int rooms = dump.indexOf("CREATE TABLE `rooms`");
    const int column = dump.indexOf("`room_number` varchar(64)", rooms);
    ASSERT_TRUE(rooms > 0 && column > rooms);
    dump.replace(column, int(qstrlen("`room_number` varchar(64)")), "`room_number` varchar(3)");
    writeFile(QStringLiteral("backups/tersolins.sql"), dump);
    db().executeRaw(QStringLiteral("UPDATE cleaning SET cleaning_note = 'changed'"));
    const QStringList before = dumpAll();

    prompter.yesNoAnswers.push_back(true);
    win->actionNamed("mnRestore1")->trigger();
    ASSERT_EQ(prompter.errors.size(), 1) << prompter.messages.join('\n').toStdString();
    EXPECT_TRUE(prompter.errors.first().contains(QStringLiteral("Data too long for column 'room_number'")))
        << prompter.errors.first().toStdString();
    TestMariaDb::open(db(), mysqlDbName);
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                                    "AND table_name LIKE '%restore%'"))
                  .toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(Engines, LaxServer, ::testing::Values(DbEngine::MySQL), engineName);
