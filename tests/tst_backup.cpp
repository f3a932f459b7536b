/*
 * Exercises the program's backup and restore end to end on both database engines, and also drives
 * the backup helpers directly: path joining, the same-file check, the dump tool's arguments and
 * option file, the SQLite copy and the clean-up of leftovers. The parameterized fixtures seed a
 * database with startSeeded, trigger the window's menu actions, and check the prompter's recorded
 * questions, messages and errors against the data read back by contents() and the rooms the board
 * shows. The engine-specific suites derive from Backup. The MySQL ones kill a helper process or a
 * connection while it loads and then check the staging tables. The SQLite ones check journal mode,
 * WAL files, locks and refusals when two paths are one file. Backup folder, language, key file
 * path, lock wait and staleness limit are process-wide settings, so each test sets them and puts
 * them back, some through small structs whose destructors run however the test ends.
 */
#include "TestSupport.h"
#include "ActionCode.h"
#include "AppError.h"
#include "BackupRestore.h"
#include "BoardCells.h"
#include "CopyFailure.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "MySqlDump.h"
#include "PasswordProtect.h"
#include "PrivateMariaDb.h"
#include "ProgramSchema.h"
#include "RowCursor.h"
#include "SqliteCopy.h"
#include "StagedFile.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

// A fixed day used as "today" and as an arrival; adding whole numbers to it, as in monday() + 3,
// gives the later days that the seeded rows and the board cells use.
double monday() { return DateValue::fromDate(QDate(2024, 3, 4)); }

// A note holding a semicolon, a line break, double quotes and a backslash besides non-Latin
// letters: each of these must pass through the dump's quoting and statement ends, and the restore
// test compares the note back exactly.
const QString GreekNote = QStringLiteral("σκούπα;\nκαι \"σφουγγάρι\" \\ ;");

// Gives an empty array when the file cannot be opened, so a missing file and an empty file read
// the same here; tests that must tell them apart check existence on their own.
QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing, so a shorter content leaves no tail of the old file; a failed open
// ends only this helper through the assertion, not the calling test.
void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sets PATH for the life of the object.
class PathOverride {
public:
    // Saves the old PATH before replacing it; the destructor writes the saved value back, so a
    // PATH that was unset comes back as an empty one.
    explicit PathOverride(const QByteArray &path) : m_old(qgetenv("PATH")) { qputenv("PATH", path); }
    ~PathOverride() { qputenv("PATH", m_old); }
private:
    QByteArray m_old;
};

// Starts the restore helper; the caller kills it.
void startHelper(QProcess &helper, const QStringList &args)
{
    // The helper's path comes from the RESTORE_HELPER macro; its first argument chooses the engine
    // ("mysql" or "sqlite") and the rest name the connection and files.
    helper.setProgram(QStringLiteral(RESTORE_HELPER));
    helper.setArguments(args);
    // The helper's error output goes straight to the test's own output, so its complaints show up
    // in the log while its standard output stays unread.
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start();
    ASSERT_TRUE(helper.waitForStarted());
}

// Waits, without a fixed pause, until the restore shows that it has begun loading, then kills it.
// False when the restore ended before that.
bool killOnceLoading(QProcess &helper, const std::function<bool()> &loading)
{
    // The timer bounds the wait at 60 s, so a restore that never shows its loading sign cannot
    // hang the suite.
    QElapsedTimer timer;
    timer.start();
    bool seen = false;
    // Polls every half millisecond and stops at the first of three things: loading seen, the
    // helper no longer running, or the time limit; the assignment keeps the last check's result
    // for the return value.
    while (!(seen = loading()) && helper.state() == QProcess::Running && timer.elapsed() < 60000)
        QThread::usleep(500);
    // Killed in all three cases; killing a helper that has already finished does nothing, and
    // waiting for it afterwards reaps it before the next check reads the data.
    helper.kill();
    helper.waitForFinished();
    return seen;
}

// Writes sql into the file's WAL file, where no checkpoint puts it into the
// file itself: the WAL file (and its shared memory) stay beside it.
void writeIntoWalOnly(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    // Opened read-write without create, so a wrong path fails here instead of making an empty
    // file.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Turns off the checkpoint that closing the last connection would run, so the rows stay in the
    // -wal file and never reach the main file.
    EXPECT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    // Set before the write, so the statement itself goes into the WAL file and not into a rollback
    // journal.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // A non-empty -wal file after the close proves that the rows are there and nowhere else.
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
}

QString journalModeOf(Database &conn)
{
    QSqlQuery q = conn.exec("PRAGMA journal_mode");
    return q.next() ? q.value(0).toString() : QString();
}

// Room numbers in the database's own order, read on the given connection, so it can look at a
// connection other than the program's.
QStringList roomsIn(Database &conn)
{
    QStringList rooms;
    QSqlQuery q = conn.exec("SELECT room_number FROM rooms ORDER BY room_number");
    while (q.next())
        rooms << q.value(0).toString();
    return rooms;
}

}

// The fixture shared by both engines: it seeds the program's data, triggers the backup and restore
// menu actions, and reads back what changed.
class Backup : public ProgramTest {
protected:
    // The option files of the dump tool go into the test's own private folder.
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Every test gets its key file, and so the dump tool's option files beside it, in its own
        // folder; TearDown clears the path so no later test keeps this one's.
        PasswordProtect::setKeyFilePath(path(QStringLiteral("config/tersolins/secret.key")));
    }
    void TearDown() override
    {
        PasswordProtect::setKeyFilePath(QString());
        ProgramTest::TearDown();
    }
    // Two rooms with a noted action, an old departure, then the program on them.
    void startSeeded()
    {
        // Today is fixed so that the start's purge and the board's columns see the same day on
        // every run.
        DateValue::setToday(monday());
        BoardCells::addRoom(db(), QStringLiteral("101"), monday(), monday() + 3);
        // A room number that begins with a Greek capital, with no arrival or departure, to carry
        // non-Latin text through the dump and the SQLite copy.
        BoardCells::addRoom(db(), QStringLiteral("Α12"), 0, 0);
        // The noted action that the board later shows with a leading '*'.
        BoardCells::addRow(db(), QStringLiteral("101"), monday() + 1, ActionCode::Towels, GreekNote);
        // Started after the seeding, so the board loads these rows.
        startProgram();
        // After the start, so that the start's purge leaves it: a restore must not purge.
        db().execute("INSERT INTO departures (room_number, departure) VALUES ('101', :d)", {{"d", monday() - 10}});
        // An archive row twenty days old, added after the start for the same reason as the
        // departure: only a restore that purges would lose it.
        db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('101', :a, :d)",
                     {{"a", ActionCode::Towels}, {"d", monday() - 20}});
        // Backup and restore read their folder from this global; tests that need no folder clear
        // it.
        Globals::BackupFolder = folder();
    }
    // A backup folder whose path holds a space.
    QString folder()
    {
        // A space in the path checks that the dump tool's arguments and the file paths carry it
        // whole.
        const QString dir = path(QStringLiteral("back up"));
        QDir().mkpath(dir);
        return dir;
    }
    QString backupFile() const
    {
        // The name the backup writes: tersolins.db for SQLite, tersolins.sql for the dump; unlike
        // folder(), this does not make the folder.
        return QDir(path(QStringLiteral("back up"))).filePath(QLatin1String(engine() == DbEngine::SQLite ? "tersolins.db" : "tersolins.sql"));
    }
    // The data as a text, read on a connection opened afresh (a restored SQLite file is a new file).
    QString contents()
    {
        // SQLite opens the default file anew, since a restore may have replaced it; MySQL opens
        // the test's database.
        if (engine() == DbEngine::SQLite)
            openSqlite(db());
        else
            TestMariaDb::open(db(), mysqlDbName);
        QStringList lines;
        // Each query has an ORDER BY, so equal data always gives equal text.
        for (const char *sql : {"SELECT room_number, arrival, departure FROM rooms ORDER BY room_number",
                                "SELECT room_number, cleaning_date, cleaning_action, cleaning_note FROM cleaning ORDER BY action_id",
                                "SELECT room_number, departure FROM departures ORDER BY departure",
                                "SELECT room_number, cleaning_action, cleaning_date FROM archive ORDER BY cleaning_date"}) {
            QSqlQuery q = db().exec(QLatin1String(sql));
            while (q.next()) {
                QStringList fields;
                for (int i = 0; i < q.record().count(); ++i)
                    fields << q.value(i).toString();
                // Fields are joined by '|' and each table's rows end with "--", so a row that
                // moved from one table to another still changes the text.
                lines << fields.join(QLatin1Char('|'));
            }
            lines << QStringLiteral("--");
        }
        return lines.join(QLatin1Char('\n'));
    }
    void changeData()
    {
        // A delete, an update and an insert, so a restore must undo each kind of change.
        db().execute("DELETE FROM rooms WHERE room_number = '101'");
        db().execute("UPDATE cleaning SET cleaning_note = 'changed'");
        BoardCells::addRoom(db(), QStringLiteral("999"), monday(), monday() + 1);
    }
    QStringList boardRooms() const
    {
        QStringList rooms;
        // Read from the window's rooms list, not from the database, so it checks what the board
        // was reloaded with after a restore.
        for (const TRoomData &r : win->rooms().entries())
            rooms << r.RoomNumber;
        rooms.sort();
        return rooms;
    }
    // Triggers the menu action by its object name, as a click would, so the same prompts and
    // checks run.
    void backup() { win->actionNamed("mnBackup")->trigger(); }
    void restore(bool answer)
    {
        // The answer is queued before the action runs, because the restore asks its question while
        // the trigger is running.
        prompter.yesNoAnswers.push_back(answer);
        win->actionNamed("mnRestore")->trigger();
    }
};

TEST_P(Backup, RestoreGivesBackTheDataOfTheBackup)
{
    startSeeded();
    // Taken after the start, so the departure and archive rows added after the start's purge are
    // part of what the restore must give back.
    const QString before = contents();
    const QString noted = BoardCells::textOf(win, QStringLiteral("101"), monday() + 1);
    // The noted action's cell starts with '*'; the same cell text must come back after the
    // restore.
    ASSERT_TRUE(noted.startsWith(QLatin1Char('*')));
    backup();
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // Only SQLite reports a finished backup with a message; the MySQL backup says nothing on
    // success, and its dump holds the rooms' INSERT statements.
    if (engine() == DbEngine::SQLite) {
        EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Η αντιγραφή τελείωσε!")});
        EXPECT_TRUE(BackupRestore::isSqliteBackup(backupFile()));
    } else {
        EXPECT_TRUE(prompter.messages.isEmpty());
        EXPECT_TRUE(fileBytes(backupFile()).contains("INSERT INTO `rooms`"));
    }
    // The folder holds the backup file alone: no temporary file of the backup is left beside it.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(backupFile()).fileName()});
    changeData();
    // Without this check a changeData that changed nothing would let the later equality pass while
    // proving nothing.
    ASSERT_NE(contents(), before);
    // A marker title: the restore must not change the window's title.
    win->setWindowTitle(QStringLiteral("untouched"));
    prompter.messages.clear();
    restore(true);

    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // The prompter records a question as its title and text joined by '|'.
    EXPECT_EQ(prompter.questions, QStringList{QStringLiteral("Μή αναστρέψιμη λειτουργία|Θέλετε να γίνει επαναφορά του αρχείου καθαρισμάτων;")});
    EXPECT_EQ(prompter.questionKinds, std::vector<Prompter::Kind>{Prompter::Kind::Warning});
    if (engine() == DbEngine::SQLite) {
        EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Η αντιγραφή τελείωσε!")});
    } else {
        EXPECT_TRUE(prompter.messages.isEmpty());
    }
    // The old departure is back and stays: the connection was opened again without the start's purge.
    EXPECT_EQ(contents(), before);
    // The title set before the restore is still there.
    EXPECT_EQ(win->windowTitle(), QStringLiteral("untouched"));
    // The board shows the restored data, and the program works on on them.
    EXPECT_EQ(boardRooms(), (QStringList{"101", "Α12"}));
    EXPECT_EQ(BoardCells::textOf(win, QStringLiteral("101"), monday() + 1), noted);
    // The note read from the database through the program's connection, byte for byte, shows that
    // the dump's quoting kept the semicolon, line break, quotes and backslash.
    EXPECT_EQ(BoardCells::fieldOf(win->UniConn(), "cleaning_note", QStringLiteral("101"), monday() + 1).toString(), GreekNote);
}

TEST_P(Backup, NoToTheQuestionChangesNothing)
{
    startSeeded();
    backup();
    changeData();
    // The data after the change, which the declined restore must leave as it is.
    const QString changed = contents();
    const QByteArray backupBytes = fileBytes(backupFile());
    prompter.messages.clear();
    restore(false);
    // One question is asked and answered No; no message follows it.
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(contents(), changed);
    // Declining also leaves the backup file's bytes as they were.
    EXPECT_EQ(fileBytes(backupFile()), backupBytes);
    // The program's connection stays open, so nothing was closed for a restore that did not
    // happen.
    EXPECT_TRUE(win->UniConn().isOpen());
}

TEST_P(Backup, AMissingOrBrokenBackupIsRefusedBeforeTheDatabaseIsTouched)
{
    startSeeded();
    backup();
    const QByteArray whole = fileBytes(backupFile());
    changeData();
    const QString changed = contents();
    // The raw bytes of the database file, to show that a refused restore never rewrites it.
    const QByteArray databaseFile = readFile(QStringLiteral("tersolins.db"));
    const QStringList board = boardRooms();

    // Only a file that is not there may be said to be missing.
    const QString notABackup = QStringLiteral("Υπάρχει κάποιο λάθος! ( Το αρχείο \"%1\" δεν είναι πλήρες αντίγραφο ασφαλείας "
                                              "της βάσης δεδομένων του προγράμματος )")
                                   .arg(backupFile());
    struct Case {
        const char *what;
        std::function<void()> make;
        QString message;
    };
    // The cases run in order on the same backup path, each making its own broken file; only the
    // first, which removes the file, may give the missing-file text.
    const Case cases[] = {
        {"missing", [&] { QFile::remove(backupFile()); }, QStringLiteral("Υπάρχει κάποιο λάθος! ( Ίσως το αρχείο δέν υπάρχει )")},
        {"empty", [&] { writeBytes(backupFile(), QByteArray()); }, notABackup},
        {"cut short", [&] { writeBytes(backupFile(), whole.left(whole.size() / 2)); }, notABackup},
        {"not a backup", [&] { writeBytes(backupFile(), "this is no backup\n"); }, notABackup},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        prompter.messages.clear();
        restore(true);
        EXPECT_EQ(prompter.messages, QStringList{c.message});
        EXPECT_TRUE(prompter.errors.isEmpty());
        EXPECT_EQ(contents(), changed);
        EXPECT_EQ(boardRooms(), board);
        // The file comparison only means something for SQLite, whose database is that file.
        if (engine() == DbEngine::SQLite) {
            EXPECT_EQ(readFile(QStringLiteral("tersolins.db")), databaseFile);
        }
    }
}

// The check asks for the columns that the schema scripts create, no more and
// no fewer: a database that the program made passes it on either engine.
TEST_P(Backup, TheCheckAsksForTheColumnsThatTheSchemaScriptsCreate)
{
    // A database made by the program's scripts, without starting the program.
    prepareDatabase();
    const ProgramSchema schema = engine() == DbEngine::SQLite ? ProgramSchema::ofSqlite(sqliteHandle(db()))
                                                              : ProgramSchema::ofMySql(db(), mysqlDbName);
    // No column is missing and no table counts as another application's on a database that the
    // program made itself.
    EXPECT_EQ(schema.missing(), QStringList());
    EXPECT_EQ(schema.foreignTables(), QStringList());
    // For every table the check knows, the columns found and the columns asked for are compared as
    // sorted sets, so a column added to the scripts and not to the check, or the other way, fails
    // here.
    for (const ProgramSchema::Table &table : ProgramSchema::tables()) {
        QStringList made = schema.columns(QLatin1String(table.name));
        QStringList asked = table.columns;
        made.sort();
        asked.sort();
        EXPECT_EQ(made, asked) << table.name;
    }
}

// A backup whose four tables have the program's names but not its columns:
// the restore refuses it before anything changes, naming what it lacks.
// Capitals and further columns are the program's tables still.
TEST_P(Backup, ABackupWhoseTablesLackTheProgramsColumnsIsRefused)
{
    startSeeded();
    backup();
    const QByteArray whole = fileBytes(backupFile());
    changeData();
    const QString changed = contents();
    const QStringList board = boardRooms();

    // The backup with the named tables made anew, empty, of the given columns.
    const auto replaceTables = [&](const std::vector<std::pair<const char *, const char *>> &tables) {
        // Starts from the whole backup every time, so each case changes only its own tables and
        // none of the previous case's.
        writeBytes(backupFile(), whole);
        if (engine() == DbEngine::SQLite) {
            sqlite3 *file = nullptr;
            // SQLite: the named tables are dropped and made again, empty, with the given columns.
            ASSERT_EQ(sqlite3_open(backupFile().toUtf8().constData(), &file), SQLITE_OK);
            for (const auto &[table, columns] : tables) {
                const QByteArray sql = QByteArray("DROP TABLE ") + table + "; CREATE TABLE " + table + " " + columns + ";";
                EXPECT_EQ(sqlite3_exec(file, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
            }
            sqlite3_close(file);
            // The SQLite way ends here; the code below edits the MySQL dump as text.
            return;
        }
        // The dump's statement that starts at `from`, with the ";" that ends its last line.
        const auto statementEnd = [](const QByteArray &dump, int from) { return dump.indexOf(";\n", from) + 2; };
        QByteArray dump = whole;
        for (const auto &[table, columns] : tables) {
            // The table's CREATE statement in the dump; the assertion names the table if it is not
            // found.
            const int create = dump.indexOf(QByteArray("CREATE TABLE `") + table + "` (");
            ASSERT_GE(create, 0) << table;
            // The whole CREATE statement, up to its ";\n", is replaced by one with the case's
            // columns.
            dump.replace(create, statementEnd(dump, create) - create, QByteArray("CREATE TABLE `") + table + "` " + columns + ";\n");
            // Every INSERT of that table goes, until none is found, since rows of the old columns
            // would not fit the new table.
            for (int insert; (insert = dump.indexOf(QByteArray("INSERT INTO `") + table + "` VALUES")) >= 0;)
                dump.remove(insert, statementEnd(dump, insert) - insert);
        }
        writeBytes(backupFile(), dump);
    };
    // The refusal names the SQLite file by its full path and the dump as tersolins.sql alone.
    const QString file = engine() == DbEngine::SQLite ? backupFile() : QStringLiteral("tersolins.sql");
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, const char *>> tables;
        const char *missing;   // none: restored
    };
    // The first case lists all of the program's columns in table order; the third lists the
    // missing ones sorted by table name.
    const Case cases[] = {
        {"four tables of other columns",
         {{"rooms", "(id INT, name TEXT)"}, {"cleaning", "(x INT)"}, {"archive", "(y INT)"}, {"departures", "(z INT)"}},
         "rooms.room_number, rooms.room_pax, rooms.book_pax, rooms.book_baby, rooms.double_bed, rooms.arrival, "
         "rooms.departure, cleaning.action_id, cleaning.room_number, cleaning.cleaning_date, cleaning.cleaning_action, "
         "cleaning.cleaning_note, archive.room_number, archive.cleaning_action, archive.cleaning_date, "
         "departures.room_number, departures.departure"},
        {"the note missing",
         {{"cleaning", "(action_id INT, room_number TEXT, cleaning_date DOUBLE, cleaning_action INT)"}},
         "cleaning.cleaning_note"},
        {"a column of another name",
         {{"departures", "(room_number TEXT, left_on DOUBLE)"}, {"archive", "(room_number TEXT, cleaning_date DOUBLE)"}},
         "archive.cleaning_action, departures.departure"},
        {"capitals and a further column",
         {{"rooms", "(ROOM_NUMBER TEXT, Room_Pax INT, book_pax INT, book_baby INT, double_bed INT, arrival DOUBLE, "
                    "departure DOUBLE, floor INT)"}},
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        replaceTables(c.tables);
        prompter.messages.clear();
        prompter.errors.clear();
        restore(true);
        // A passing case restores the empty tables, so the board then shows no room.
        if (!c.missing) {
            EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
            EXPECT_EQ(boardRooms(), QStringList());
            continue;
        }
        const QString message = QStringLiteral("Υπάρχει κάποιο λάθος! ( Το αρχείο \"%1\" δεν είναι αντίγραφο ασφαλείας της "
                                               "βάσης δεδομένων του προγράμματος (λείπουν: %2) )")
                                    .arg(file, QLatin1String(c.missing));
        // The SQLite file is refused before the copy; the dump once loaded beside the tables in use.
        EXPECT_EQ(engine() == DbEngine::SQLite ? prompter.messages : prompter.errors, QStringList{message});
        EXPECT_EQ(contents(), changed);
        EXPECT_EQ(boardRooms(), board);
        // On MySQL the refusal leaves no table with "restore" in its name, so the staging tables
        // were dropped.
        if (engine() == DbEngine::MySQL) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND "
                             "table_name LIKE '%restore%'")
                          .toInt(),
                      0);
        }
    }
}

TEST_P(Backup, WithoutABackupFolderNothingIsDone)
{
    startSeeded();
    // With no folder set, both actions must stop at their first check.
    Globals::BackupFolder.clear();
    const struct {
        const char *language;
        const char *backupText;
        const char *restoreText;
    } cases[] = {
        {"Greek", "Ορίσετε πρώτα φάκελο για τα αντιγραφα ασφαλείας!", "Ορίσετε πρώτα φάκελο για τα αντιγταφα ασφαλείας!"},
        {"English", "Choose a backup folder first!", "Choose a backup folder first!"},
    };
    for (const auto &c : cases) {
        // The language is read when each message is made, so the same actions give the other
        // language's texts.
        Globals::Language = QLatin1String(c.language);
        prompter.messages.clear();
        backup();
        // No question is asked, so the answer queued for it is never used.
        restore(true);
        EXPECT_EQ(prompter.messages, (QStringList{QString::fromUtf8(c.backupText), QString::fromUtf8(c.restoreText)}));
    }
    // Neither action reached the restore's question: the folder is checked first.
    EXPECT_TRUE(prompter.questions.isEmpty());
    // Nothing was written into the folder that folder() makes.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

TEST_P(Backup, EnglishTexts)
{
    startSeeded();
    // The texts follow Globals::Language; the actions named with a trailing "1" are triggered
    // here.
    Globals::Language = QStringLiteral("English");
    win->actionNamed("mnBackup1")->trigger();
    prompter.yesNoAnswers.push_back(true);
    win->actionNamed("mnRestore1")->trigger();
    EXPECT_EQ(prompter.questions, QStringList{QStringLiteral("Non reversible operation|Do you want to restore?")});
    if (engine() == DbEngine::SQLite)
        EXPECT_EQ(prompter.messages, (QStringList{"Backup finished!", "Restore finished!"}));
    else
        EXPECT_TRUE(prompter.messages.isEmpty());

    // With the backup gone, the restore gives the English missing-file text.
    QFile::remove(backupFile());
    prompter.messages.clear();
    prompter.yesNoAnswers.push_back(true);
    win->actionNamed("mnRestore1")->trigger();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("There is an error! ( Maybe file is not exist )")});

    // A folder that does not exist: the backup does not make it, and the message names the folder
    // and the system's reason.
    Globals::BackupFolder = path(QStringLiteral("no such folder"));
    prompter.messages.clear();
    win->actionNamed("mnBackup1")->trigger();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Backup failed! ( No file can be written in the folder \"%1\": "
                                                            "No such file or directory )")
                                                 .arg(Globals::BackupFolder)});
}

TEST_P(Backup, AFailedBackupIsReportedAndKeepsTheEarlierOne)
{
    startSeeded();
    backup();
    const QByteArray earlier = fileBytes(backupFile());
    // A non-empty earlier backup, so that equal bytes after a failure show that it was kept.
    ASSERT_FALSE(earlier.isEmpty());
    // An empty folder, used as the whole PATH so that the dump tool cannot be found.
    const QString emptyDir = path(QStringLiteral("no tools"));
    QDir().mkpath(emptyDir);

    // The reason follows the failure text in brackets: the program's words, or
    // the tool's own last line, of which a part is checked.
    struct Case {
        const char *what;
        std::function<void()> spoil;
        std::function<void()> mend;
        QString reason;
    };
    QString saved;
    // Set by the "tool not found" case's spoil and reset by its mend, so PATH changes only for
    // that case's backup.
    std::optional<PathOverride> noTools;
    std::vector<Case> cases;
    // The SQLite case renames the database away and back; the earlier backup must survive the
    // failed copy.
    if (engine() == DbEngine::SQLite) {
        // The file that is backed up has gone; the earlier backup must not go with it.
        cases.push_back({"no database file",
                         [&] { QFile::rename(path("tersolins.db"), path("away.db")); },
                         [&] { QFile::rename(path("away.db"), path("tersolins.db")); },
                         QStringLiteral("Το αρχείο της βάσης δεδομένων \"%1\" δεν υπάρχει").arg(path("tersolins.db"))});
    } else {
        // The saved value lets mend put back the real password, as the unknown-database case does
        // with the name.
        cases.push_back({"wrong password", [&] { saved = Globals::DbPassword; Globals::DbPassword = "wrong"; },
                         [&] { Globals::DbPassword = saved; }, QStringLiteral("Access denied for user")});
        cases.push_back({"unknown database", [&] { saved = Globals::DbName; Globals::DbName = "no_such_database"; },
                         [&] { Globals::DbName = saved; }, QStringLiteral("Unknown database 'no_such_database'")});
        // The message for a tool that cannot start ends with the system's reason, so only its
        // beginning is checked.
        cases.push_back({"tool not found", [&] { noTools.emplace(emptyDir.toLocal8Bit()); }, [&] { noTools.reset(); },
                         QStringLiteral("Το πρόγραμμα \"mysqldump\" δεν μπορεί να ξεκινήσει: ")});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        c.spoil();
        backup();
        // Mended before the assertions, so a failing ASSERT cannot leave the globals spoiled for
        // the next case.
        c.mend();
        ASSERT_EQ(prompter.messages.size(), 1);
        const QString message = prompter.messages.first();
        // The tool's own wording varies, so only the brackets around the reason and a part of the
        // reason are checked.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Υπάρχει κάποιο λάθος! ( ")) && message.contains(c.reason)
                    && message.endsWith(QStringLiteral(" )")))
            << message.toStdString();
        EXPECT_TRUE(prompter.errors.isEmpty());
        // The earlier backup's bytes are unchanged and no other file is in the folder.
        EXPECT_EQ(fileBytes(backupFile()), earlier);
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(backupFile()).fileName()});
    }
}

// A backup file that another account wrote for itself alone (mode 0600, as
// the dump is written): the restore names the file and the system's reason,
// changes nothing and leaves the file's mode as it is.
TEST_P(Backup, ABackupThatCannotBeReadIsNamedWithTheReason)
{
    startSeeded();
    backup();
    changeData();
    const QString changed = contents();
    // Both the owner's and the user's flags: Qt reports the current user's access in the User
    // flags beside the owner's.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    if (engine() == DbEngine::MySQL) {
        // The MySQL backup is already written owner-only.
        EXPECT_EQ(QFileInfo(backupFile()).permissions(), ownerOnly);
    }
    // Made owner-only for SQLite as well, so both engines start from the same mode.
    ASSERT_TRUE(QFile::setPermissions(backupFile(), ownerOnly));
    // As another account: root reads every file, so the restore runs under the
    // effective user nobody, who may pass through the folders.
    const bool root = ::geteuid() == 0;
    // Root again however the test ends.
    struct RootAgain {
        // Puts the effective user back to root if the real user is root and the effective one is
        // not, however the test ends.
        ~RootAgain()
        {
            if (::getuid() == 0 && ::geteuid() != 0) {
                EXPECT_EQ(::seteuid(0), 0);
            }
        }
    } rootAgain;
    if (root) {
        // The working and backup folders get mode 711: the account can pass through them but
        // cannot list them, and the file itself stays unreadable to it.
        for (const QString &dir : {path("."), folder()})
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        // The effective user becomes nobody, so the restore opens the file as an account that has
        // no read right on it.
        ASSERT_EQ(::seteuid(65534), 0);
    } else {
        // Without root, the owner loses its own read right, leaving the file write-only.
        ASSERT_TRUE(QFile::setPermissions(backupFile(), QFileDevice::WriteOwner | QFileDevice::WriteUser));
    }
    const struct {
        const char *language;
        const char *message;
    } cases[] = {
        {"Greek", "Υπάρχει κάποιο λάθος! ( Το αρχείο \"%1\" δεν διαβάζεται: Permission denied )"},
        {"English", "There is an error! ( The file \"%1\" cannot be read: Permission denied )"},
    };
    for (const auto &c : cases) {
        Globals::Language = QLatin1String(c.language);
        prompter.messages.clear();
        restore(true);
        // The message names the file and the system's reason in the chosen language.
        EXPECT_EQ(prompter.messages, QStringList{QString::fromUtf8(c.message).arg(backupFile())});
    }
    if (root) {
        // Root again before contents() reads the database.
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(contents(), changed);
    // The restore did not change the file's mode.
    EXPECT_EQ(QFileInfo(backupFile()).permissions(), root ? ownerOnly : QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

INSTANTIATE_ENGINES(Backup);

// The checks that belong to the MySQL way alone.
class MySqlBackup : public Backup {
protected:
    // Enough rows of room Α12 (2^17) that loading them takes a while.
    void addManyActions()
    {
        // One row for room Α12, which the loop below doubles.
        db().execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) VALUES ('Α12', 1, :a, 'big')",
                     {{"a", ActionCode::Towels}});
        // Each pass copies every Α12 row with its date one day later and a 60-character note,
        // doubling the count: 1, 2, 4, … and after 17 passes 131072 rows.
        for (int i = 0; i < 17; ++i)
            db().execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                         "SELECT room_number, cleaning_date + 1, cleaning_action, REPEAT('x', 60) FROM cleaning WHERE room_number = 'Α12'");
    }
};

TEST_P(MySqlBackup, AnInvalidDatabaseNameIsRefusedByTheNameCheck)
{
    startSeeded();
    backup();
    changeData();
    const QString changed = contents();
    // Kept so that the real name comes back after the cases.
    const QString actual = Globals::DbName;
    const struct {
        const char *name;
        const char *language;
        const char *message;
    } cases[] = {
        {"x; DROP DATABASE mysql", "Greek", "Άκυρος χαρακτήρας στο x; DROP DATABASE mysql"},
        {"tersolins2", "English", "Invalid character in tersolins2"},
        {"Ελλάδα", "Greek", "Άκυρος χαρακτήρας στο Ελλάδα"},
        {"a-b", "Deutsch", "Invalid character in a-b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Globals::DbName = QString::fromUtf8(c.name);
        Globals::Language = QLatin1String(c.language);
        prompter.messages.clear();
        prompter.questions.clear();
        restore(true);
        EXPECT_EQ(prompter.questions.size(), 1);
        EXPECT_EQ(prompter.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(prompter.errors.isEmpty());
    }
    // The real name back before contents() reads the database.
    Globals::DbName = actual;
    EXPECT_EQ(contents(), changed);
    // A refused name leaves the program's connection open.
    EXPECT_TRUE(win->UniConn().isOpen());
}

TEST_P(MySqlBackup, ADumpOfAnotherDatabaseIsRefused)
{
    startSeeded();
    backup();
    changeData();
    const QString changed = contents();
    QByteArray dump = fileBytes(backupFile());
    // The dump's USE line names another database; the restore refuses it as not a complete backup.
    dump.replace("USE `" + mysqlDbName.toUtf8() + "`;", "USE `some_other`;");
    writeBytes(backupFile(), dump);
    restore(true);
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Υπάρχει κάποιο λάθος! ( Το αρχείο \"%1\" δεν είναι πλήρες "
                                                            "αντίγραφο ασφαλείας της βάσης δεδομένων του προγράμματος )")
                                                 .arg(backupFile())});
    EXPECT_EQ(contents(), changed);
}

TEST_P(MySqlBackup, ARestoreMakesADatabaseThatIsGoneAnew)
{
    startSeeded();
    const QString before = contents();
    backup();
    {
        // An administrator's connection of its own, closed at the end of the block before the
        // restore runs.
        Database admin(QStringLiteral("test-drop"));
        admin.open(QStringLiteral("MySQL"), TestMariaDb::server(), TestMariaDb::adminUser(), TestMariaDb::adminPassword(), QString());
        // The whole database goes; the restore must make it again from the dump.
        admin.executeRaw(QStringLiteral("DROP DATABASE ") + mysqlDbName);
    }
    restore(true);
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(contents(), before);
    // The board shows the restored rooms, so the program's connection works on the new database.
    EXPECT_EQ(boardRooms(), (QStringList{"101", "Α12"}));
}

TEST_P(MySqlBackup, ADumpThatFailsHalfWayLeavesEveryTableAsItWas)
{
    startSeeded();
    const QString before = contents();
    backup();
    const QByteArray whole = fileBytes(backupFile());
    changeData();
    const QString changed = contents();
    const QStringList board = boardRooms();

    // Eight bytes of a table's rows spoiled: the tables before it in the dump have loaded by then.
    for (const char *table : {"cleaning", "rooms"}) {
        SCOPED_TRACE(table);
        QByteArray dump = whole;
        // The start of the table's multi-row INSERT, which must be somewhere after the dump's
        // beginning.
        const int rows = dump.indexOf(QByteArray("INSERT INTO `") + table + "` VALUES\n");
        ASSERT_GT(rows, 0);
        // Eight bytes from the second character of the line after the INSERT line, inside the
        // first row's values.
        dump.replace(dump.indexOf('\n', rows) + 2, 8, "@@@@@@@@");
        writeBytes(backupFile(), dump);
        prompter.errors.clear();
        prompter.messages.clear();
        restore(true);
        // One error and no message: a failed load is reported as an error, unlike a refusal.
        EXPECT_EQ(prompter.errors.size(), 1);
        EXPECT_TRUE(prompter.messages.isEmpty());
        EXPECT_EQ(contents(), changed);
        EXPECT_EQ(boardRooms(), board);
        // No staging table is left by the failed load.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND table_name LIKE '%restore%'").toInt(), 0);
        // The program goes on working on the data it had.
        win->UniConn().execute("UPDATE rooms SET room_pax = 2 WHERE room_number = '999'");
        win->UniConn().execute("UPDATE rooms SET room_pax = 0 WHERE room_number = '999'");
    }
    // With the whole dump back, the same restore works and gives the first data.
    writeBytes(backupFile(), whole);
    prompter.errors.clear();
    restore(true);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(contents(), before);
}

TEST_P(MySqlBackup, ARestoreKilledWhileLoadingLeavesTheDataAndTheNextOneWorks)
{
    startSeeded();
    const QString before = contents();
    addManyActions();
    const int bigCount = scalar("SELECT COUNT(*) FROM cleaning").toInt();
    backup();
    ASSERT_TRUE(fileBytes(backupFile()).contains("INSERT INTO `cleaning`"));
    // The backup holds every Α12 row, while the live data goes back to the first seeding, so a
    // half-loaded restore would show.
    db().execute("DELETE FROM cleaning WHERE room_number = 'Α12'");
    ASSERT_EQ(contents(), before);

    QProcess helper;
    // The helper restores the dump as the administrator into the test's database.
    startHelper(helper, {"mysql", TestMariaDb::server(), TestMariaDb::adminUser(), TestMariaDb::adminPassword(), mysqlDbName, backupFile()});
    Database watch(QStringLiteral("test-watch"));
    // A connection of the test's own, which watches the schema while the helper loads.
    TestMariaDb::open(watch, mysqlDbName);
    EXPECT_TRUE(killOnceLoading(helper, [&] {
        // Loading has begun once the staging table for cleaning exists.
        QSqlQuery q = watch.exec("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                                 "AND table_name = 'cleaning_restore_new'");
        return q.next() && q.value(0).toInt() > 0;
    }));
    // The live tables stay untouched by the killed restore.
    EXPECT_EQ(contents(), before);
    // Its staging tables are the program's own: a set-up does not take the database for another application's.
    EXPECT_EQ(ProgramSchema::ofMySql(db(), mysqlDbName).foreignTables(), QStringList());

    // The next restore works despite the killed one's staging tables and loads every row of the
    // backup.
    restore(true);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), bigCount);
    EXPECT_EQ(boardRooms(), (QStringList{"101", "Α12"}));
    // It also drops what the killed restore left.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND table_name LIKE '%restore%'").toInt(), 0);
}

// The server ends the restore's own connection while it loads: the staging
// tables are dropped on a connection opened again on the database. Where that
// cannot be opened either, the error says that they stay, and the next
// restore drops them.
TEST_P(MySqlBackup, ARestoreThatLosesItsConnectionDropsItsStagingTablesOrSaysSo)
{
    startSeeded();
    const QString before = contents();
    addManyActions();
    backup();
    db().execute("DELETE FROM cleaning WHERE room_number = 'Α12'");
    ASSERT_EQ(contents(), before);
    QString script;
    // The dump read into a script for this database, which restoreMySql then runs directly.
    ASSERT_TRUE(BackupRestore::readDump(backupFile(), mysqlDbName, script));

    // An account of the test's own, which the server can refuse.
    const QString account = QStringLiteral("t_bk_lost");
    const QString password = QStringLiteral("lost");
    db().executeRaw("DROP USER IF EXISTS '" + account + "'@'%'");
    db().executeRaw("CREATE USER '" + account + "'@'%' IDENTIFIED BY '" + password + "'");
    // Rights on the test's database alone.
    db().executeRaw("GRANT ALL PRIVILEGES ON " + mysqlDbName + ".* TO '" + account + "'@'%'");
    const BackupRestore::Connection params{QStringLiteral("MySQL"), TestMariaDb::server(), account, password, mysqlDbName};
    Database conn(QStringLiteral("test-lost"));
    // The restore's own connection, opened with the account, not the program's.
    params.open(conn);
    const QString staging = QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                                           "AND table_name LIKE '%restore%'");

    // Once with the connection ended, so the restore can reconnect, and once with the account
    // locked as well, so it cannot.
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "the account locked" : "the connection ended");
        std::thread server([&] {
            Database watch(QStringLiteral("test-watch-lost"));
            TestMariaDb::open(watch, mysqlDbName);
            // Polls the server's process list for this account running an INSERT into the staging
            // table for cleaning, up to 60000 times.
            for (int i = 0; i < 60000; ++i) {
                QSqlQuery q = watch.exec("SELECT id FROM information_schema.processlist WHERE user = :u "
                                         "AND info LIKE 'INSERT INTO `cleaning_restore_new`%'",
                                         {{"u", account}});
                if (q.next()) {
                    // Locked before the kill, so that the restore's attempt to reconnect is
                    // refused.
                    if (locked)
                        watch.executeRaw("ALTER USER '" + account + "'@'%' ACCOUNT LOCK");
                    // Ends the restore's connection in the middle of its load.
                    watch.executeRaw("KILL CONNECTION " + QString::number(q.value(0).toLongLong()));
                    return;
                }
                QThread::usleep(500);
            }
        });
        QString error;
        try {
            // The restore reports failure by throwing DbError; its message is kept for the checks.
            BackupRestore::restoreMySql(conn, params, script);
        } catch (const DbError &e) {
            error = e.message();
        }
        // Joined before the checks, so the watching thread has finished its kill and no longer
        // uses the account.
        server.join();
        ASSERT_FALSE(error.isEmpty());
        // Only a restore that could not reconnect adds the line saying the tables stay until the
        // next restore.
        EXPECT_EQ(error.contains(QStringLiteral("\nΘα διαγραφούν με την επόμενη επαναφορά.")), locked) << error.toStdString();
        EXPECT_EQ(contents(), before);
        // Staging tables are left only when the account was locked.
        EXPECT_EQ(scalar(staging).toInt() > 0, locked);
        // Unlocked for the next round and for the final restore.
        db().executeRaw("ALTER USER '" + account + "'@'%' ACCOUNT UNLOCK");
    }
    // The text's %1 stands for the names of the tables that were left.
    EXPECT_EQ(BackupRestore::stagingLeftMessage(true),
              QStringLiteral("Οι πίνακες που είχε φορτώσει η επαναφορά δεν διαγράφηκαν: %1\nΘα διαγραφούν με την επόμενη επαναφορά."));
    EXPECT_EQ(BackupRestore::stagingLeftMessage(false),
              QStringLiteral("The tables that the restore had loaded could not be removed: %1\nThe next restore removes them."));

    // A restore that runs to its end drops what the locked round left and loads every Α12 row.
    BackupRestore::restoreMySql(conn, params, script);
    EXPECT_EQ(scalar(staging).toInt(), 0);
    // 1 << 17 is the 131072 rows that addManyActions made.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning WHERE room_number = 'Α12'").toInt(), 1 << 17);
    // The account goes once its rounds are done.
    db().executeRaw("DROP USER '" + account + "'@'%'");
}

INSTANTIATE_TEST_SUITE_P(Engines, MySqlBackup, ::testing::Values(DbEngine::MySQL), engineName);

// A server that keeps database names in lower case (lower_case_table_names=1,
// the default of MySQL on Windows) answers "t_..." for a database named "T_...".
class CaseFoldingServerBackup : public MySqlBackup {
protected:
    static void SetUpTestSuite()
    {
        // One server for the whole suite, started with database names kept in lower case.
        server = new PrivateMariaDb;
        // Kept, not asserted: a failed start is reported by each test's SetUp.
        serverUp = server->start({QStringLiteral("--lower-case-table-names=1")});
        server->use();
    }
    static void TearDownTestSuite()
    {
        // Stops the suite's server after its last test.
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        MySqlBackup::SetUp();
        // Every test of the suite fails here when the server did not start.
        ASSERT_TRUE(serverUp) << "the suite's own MariaDB did not start";
    }

    static inline PrivateMariaDb *server = nullptr;
    static inline bool serverUp = false;
};

// The program's own dump of a database named with capitals restores it.
TEST_P(CaseFoldingServerBackup, ADumpOfADatabaseNamedWithCapitalsRestores)
{
    startSeeded();
    // Checks that the server really folds names before anything relies on it.
    ASSERT_EQ(scalar("SELECT @@lower_case_table_names").toInt(), 1);
    const QString before = contents();
    // The program's name in capitals, so the dump's USE line names it so while the server answers
    // in lower case.
    Globals::DbName = mysqlDbName.toUpper();
    backup();
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // The dump keeps the name as the program gave it.
    ASSERT_TRUE(fileBytes(backupFile()).contains("USE `" + Globals::DbName.toUtf8() + "`;"));
    changeData();
    restore(true);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // Neither an error nor a refusal: the name is matched regardless of case.
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(boardRooms(), (QStringList{"101", "Α12"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, CaseFoldingServerBackup, ::testing::Values(DbEngine::MySQL), engineName);

// The checks that belong to the SQLite way alone.
class SqliteBackup : public Backup {
protected:
    // A backup and a restore in folder, which reaches the database file, are
    // refused with one message each; the file and the data stay, and writes go on.
    void expectRefused(const QString &backupFolder, const QString &message)
    {
        const QString before = contents();
        Globals::BackupFolder = backupFolder;
        // The database file's bytes, which neither refusal may change.
        const QByteArray file = readFile("tersolins.db");
        prompter.messages.clear();
        backup();
        restore(true);
        // Backup and restore each give the same message once.
        EXPECT_EQ(prompter.messages, (QStringList{message, message}));
        EXPECT_EQ(readFile("tersolins.db"), file);
        // No temporary file, hidden ones included, is left in the refused folder.
        EXPECT_EQ(QDir(backupFolder).entryList({".tersolins-tmp-*"}, QDir::Files | QDir::Hidden), QStringList());
        // The program's connection still writes; the second statement puts the value back.
        win->UniConn().execute("UPDATE rooms SET room_pax = 3 WHERE room_number = 'Α12'");
        win->UniConn().execute("UPDATE rooms SET room_pax = 0 WHERE room_number = 'Α12'");
        EXPECT_EQ(contents(), before);
    }
    QStringList roomsOfFile(const QString &file)
    {
        // A connection of its own, closed when the function returns, so the backup file is not
        // kept open.
        Database conn(QStringLiteral("test-file"));
        openSqlite(conn, file);
        return roomsIn(conn);
    }
};

TEST_P(SqliteBackup, TheOpenDatabaseIsBackedUpAndRestoredWhileAnotherDeskHasItOpen)
{
    prepareDatabase();
    // The program is pointed at other.db, so the backup must copy the file in use and not the
    // default name.
    QByteArray ini = readFile("User.ini");
    ini.replace("Database=tersolins.db", "Database=other.db");
    writeFile("User.ini", ini);
    BoardCells::addRoom(db(), QStringLiteral("T1"), 0, 0);
    // tersolins.db, with room T1, is not the program's database; its bytes must stay.
    const QByteArray unused = readFile("tersolins.db");
    {
        // Closed at the end of the block, before the program starts.
        Database other(QStringLiteral("test-other"));
        openSqlite(other, QStringLiteral("other.db"));
        BoardCells::addRoom(other, QStringLiteral("O1"), 0, 0);
    }
    startProgram();
    Globals::BackupFolder = folder();
    backup();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Η αντιγραφή τελείωσε!")});
    // The backup holds the open database's room only.
    EXPECT_EQ(roomsOfFile(backupFile()), QStringList{"O1"});

    // A second desk's connection, which stays open across the restore.
    Database desk(QStringLiteral("test-desk"));
    openSqlite(desk, QStringLiteral("other.db"));
    desk.execute("DELETE FROM rooms");
    // The program's connection sees the desk's delete.
    ASSERT_TRUE(roomsIn(win->UniConn()).isEmpty());
    prompter.messages.clear();
    restore(true);
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Η αντιγραφή τελείωσε!")});
    // The restored row is seen on the program's connection and on the board.
    EXPECT_EQ(roomsIn(win->UniConn()), QStringList{"O1"});
    EXPECT_EQ(boardRooms(), QStringList{"O1"});
    // The other desk reads the restored data and still writes.
    EXPECT_EQ(roomsIn(desk), QStringList{"O1"});
    desk.execute("INSERT INTO rooms (room_number) VALUES ('O2')");
    // A write from the desk after the restore reaches the program's view.
    EXPECT_EQ(roomsIn(win->UniConn()), (QStringList{"O1", "O2"}));
    // The unused file is untouched.
    EXPECT_EQ(readFile("tersolins.db"), unused);
}

TEST_P(SqliteBackup, ABackupOrRestoreOntoTheFileItReadsIsRefused)
{
    startSeeded();
    // A folder link to the working folder.
    QFile::link(path("."), path("link"));
    // The database file itself, under another name in another folder.
    QDir().mkpath(path("hard"));
    // A hard link: the database under another name in another folder, the same file on disk.
    ASSERT_EQ(::link(QFile::encodeName(path("tersolins.db")).constData(), QFile::encodeName(path("hard/tersolins.db")).constData()), 0);
    const char *const greek = "Το αντίγραφο ασφαλείας και η βάση δεδομένων είναι το ίδιο αρχείο! Ορίσετε άλλο φάκελο για τα αντίγραφα ασφαλείας.";
    const struct {
        const char *folder;
        const char *language;
        const char *message;
    } cases[] = {
        {".", "Greek", greek},
        {"link/", "English", "The backup and the database are the same file! Choose another backup folder."},
        {"hard", "Greek", greek},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        Globals::Language = QLatin1String(c.language);
        expectRefused(path(QLatin1String(c.folder)), QString::fromUtf8(c.message));
    }
}

// The working folder reached again through a bind mount, as a share mounted twice would be.
TEST_P(SqliteBackup, ABackupFolderThatIsTheDatabaseFolderMountedAgainIsRefused)
{
    // Bind mounts need root; without it the test is skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a bind mount needs root";
    startSeeded();
    const QString mounted = path("mounted");
    QDir().mkpath(mounted);
    // The working folder mounted a second time, at "mounted".
    if (QProcess::execute("mount", {"--bind", path("."), mounted}) != 0)
        GTEST_SKIP() << "mount --bind failed";
    struct Unmount {
        QString dir;
        // Unmounts however the test ends.
        ~Unmount() { QProcess::execute("umount", {dir}); }
    } unmount{mounted};
    ASSERT_TRUE(QFile::exists(mounted + "/tersolins.db"));
    // The canonical paths differ, so comparing paths alone would miss that the two are one file.
    ASSERT_NE(QFileInfo(mounted + "/tersolins.db").canonicalFilePath(), QFileInfo(path("tersolins.db")).canonicalFilePath());
    // The refusal's text in the language then set.
    expectRefused(mounted, BackupRestore::sameFileMessage(true));
}

// Refused before anything changes, saying why: another program's database,
// one whose tables lack the program's columns, a damaged one, and one with a
// trigger or a view on the program's tables, which has every column that the
// program reads but which no backup of the program holds: restored, the
// trigger would act on later writes (here empty the history at every insert).
TEST_P(SqliteBackup, ARestoreRefusesAFileThatIsNotThisProgramsDatabase)
{
    startSeeded();
    backup();
    // The whole backup, which cases that keep the program's tables start from.
    const QByteArray whole = fileBytes(backupFile());
    changeData();
    const QString changed = contents();
    const QByteArray databaseFile = readFile("tersolins.db");

    const auto makeDatabase = [&](const char *const statements[], int count, bool programTables = false) {
        // Removed first, so each case starts from no file or from the whole backup.
        QFile::remove(backupFile());
        if (programTables)
            writeBytes(backupFile(), whole);
        Database conn(QStringLiteral("test-foreign"));
        // Opening a file with the program's connection gives it the program's tables.
        conn.open("SQLite", QString(), QString(), QString(), backupFile());
        // A new file gets the program's tables: these go, unless the backup's are kept.
        for (const char *table : {"rooms", "cleaning", "archive", "departures"}) {
            // Another program's file must have none of them, so they are dropped unless the
            // backup's are kept.
            if (!programTables)
                conn.executeRaw(QStringLiteral("DROP TABLE ") + QLatin1String(table));
        }
        for (int i = 0; i < count; ++i)
            conn.executeRaw(QLatin1String(statements[i]));
    };
    // A database with a table of its own and none of the program's.
    const char *const foreign[] = {"CREATE TABLE invoices (id INTEGER, total REAL)", "INSERT INTO invoices VALUES (1, 2.5)"};
    // Two of the program's tables with one column each, and two tables absent.
    const char *const twoTables[] = {"CREATE TABLE rooms (room_number TEXT)", "CREATE TABLE cleaning (room_number TEXT)"};
    const char *const objects[] = {"CREATE VIEW recent AS SELECT * FROM cleaning",
                                   "CREATE TRIGGER clear_history AFTER INSERT ON cleaning BEGIN DELETE FROM archive; END"};
    const QString notProgram = QStringLiteral("δεν είναι αντίγραφο ασφαλείας της βάσης δεδομένων του προγράμματος (λείπουν: %1)");
    const QString holds = QStringLiteral("περιέχει ό,τι δεν περιέχει κανένα αντίγραφο ασφαλείας του προγράμματος (%1), που "
                                         "μετά την επαναφορά θα επενεργούσε στους πίνακές του. Επαναφέρετε αντίγραφο "
                                         "ασφαλείας που έκανε το πρόγραμμα");
    struct Case {
        const char *what;
        std::function<void()> make;
        QString reason;   // after the file's name
    };
    // A missing table is named whole; a present table with missing columns has each of them named.
    const Case cases[] = {
        {"another program's database", [&] { makeDatabase(foreign, 2); }, notProgram.arg("rooms, cleaning, archive, departures")},
        {"two tables missing", [&] { makeDatabase(twoTables, 2); },
         notProgram.arg("rooms.room_pax, rooms.book_pax, rooms.book_baby, rooms.double_bed, rooms.arrival, rooms.departure, "
                        "cleaning.action_id, cleaning.cleaning_date, cleaning.cleaning_action, cleaning.cleaning_note, "
                        "archive, departures")},
        {"a damaged page", [&] {
             QByteArray bytes = whole;
             // 64 bytes of 0xff from byte 4104 on, past the file's header, so the file still opens
             // as a database but a page of it is damaged.
             bytes.replace(4096 + 8, 64, QByteArray(64, '\xff'));
             writeBytes(backupFile(), bytes);
         },
         QStringLiteral("δεν είναι πλήρες αντίγραφο ασφαλείας της βάσης δεδομένων του προγράμματος")},
        {"a view", [&] { makeDatabase(objects, 1, true); }, holds.arg("view recent")},
        {"a trigger", [&] { makeDatabase(objects + 1, 1, true); }, holds.arg("trigger clear_history")},
        {"both", [&] { makeDatabase(objects, 2, true); }, holds.arg("trigger clear_history, view recent")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        prompter.messages.clear();
        restore(true);
        // The message names the file, then the reason of the case.
        EXPECT_EQ(prompter.messages,
                  QStringList{QStringLiteral("Υπάρχει κάποιο λάθος! ( Το αρχείο \"%1\" %2 )").arg(backupFile(), c.reason)});
        EXPECT_EQ(contents(), changed);
        // No case rewrote the database file.
        EXPECT_EQ(readFile("tersolins.db"), databaseFile);
    }
    // The restore itself checks again what it copies.
    QString why;
    // Called directly on the last file, which has both objects: restoreSqlite refuses it too and
    // gives the reason.
    EXPECT_FALSE(BackupRestore::restoreSqlite(db(), backupFile(), &why));
    // The reason is the same text as the menu's check gives, built by triggersAndViewsReason.
    EXPECT_EQ(why, BackupRestore::triggersAndViewsReason(true, backupFile(), {"trigger clear_history", "view recent"}));
    EXPECT_EQ(contents(), changed);
    // The English text, with the file name and the objects filled in.
    EXPECT_EQ(BackupRestore::triggersAndViewsReason(false, "b.db", {"trigger t", "view v"}),
              QStringLiteral("The file \"b.db\" holds what no backup of the program holds (trigger t, view v), which after "
                             "the restore would act on its tables. Restore a backup that the program made"));
}

TEST_P(SqliteBackup, LeftoversOfAKilledBackupAreRemovedAtTheNextStart)
{
    prepareDatabase();
    const QString options = path("config/tersolins");
    QDir().mkpath(options);
    // The kernel gives every process an id below pid_max, so that value is an id that no process
    // has.
    QFile pidMax("/proc/sys/kernel/pid_max");
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    const QString deadPid = QString::fromLatin1(pidMax.readAll().trimmed());
    // This process's own id, which stands for a program still running.
    const QString ownPid = QString::number(QCoreApplication::applicationPid());
    // An hour back, as the modification time of files that are old.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    const struct {
        QString file;
        bool old;
        bool stays;
    } files[] = {
        {options + "/.tersolins-tmp-options-" + deadPid + "-a1B2c3.cnf", false, false},
        {options + "/.tersolins-tmp-options-" + ownPid + "-a1B2c3.cnf", false, true},   // a running program's
        {options + "/mysqldump-" + deadPid + "-a1B2c3.cnf", true, true},                // the user's
        {options + "/secret.key", true, true},
        {options + "/.tersolins-tmp-key-Ab12Cd", true, false},   // a key being made by a copy that was killed
        {options + "/.tersolins-tmp-key-Xy34Zw", false, true},   // another copy making its key
        {folder() + "/.tersolins-tmp-dump-Ab12Cd", true, false},
        {folder() + "/.tersolins-tmp-backup-Ab12Cd", true, false},
        {folder() + "/.tersolins-tmp-backup-Ab12Cd-journal", true, false},
        {path(".tersolins-tmp-export-Ab12Cd"), true, false},
        {folder() + "/.tersolins-tmp-dump-Xy34Zw", false, true},   // another desk's backup under way
        {folder() + "/.tersolins-tmp-dump-Ab12Cd.old", true, true},
        {folder() + "/tersolins.sql", true, true},
        {folder() + "/tersolins.db", true, true},
        {folder() + "/notes.txt", true, true},
        // Files that the user named so, however much they look like temporaries.
        {folder() + "/tersolins.db.backup", true, true},
        {folder() + "/tersolins.db.before", true, true},
        {folder() + "/tersolins.sql.202405", true, true},
        {folder() + "/tersolins.db.Ab12Cd", true, true},
        {folder() + "/tersolins.db.Ab12Cd-journal", true, true},
    };
    // A file's age is that of its last change (written or named): the old
    // ones are made before the clean-up's limit, the others after it.
    for (const bool making : {true, false}) {
        for (const auto &f : files) {
            if (f.old != making)
                continue;
            QFile file(f.file);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("password=\"x\"\n");
            file.flush();
            // Sets the modification time back an hour as well.
            if (f.old)
                file.setFileTime(old, QFileDevice::FileModificationTime);
        }
        if (making) {
            // The pauses keep both sets of files clearly apart from the limit's own time.
            QThread::msleep(50);
            BackupRestore::setStaleBefore(QDateTime::currentDateTimeUtc());
            QThread::msleep(50);
        }
    }
    QFile ini(QStringLiteral("User.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // Appends the backup folder to User.ini, so the start's clean-up looks in that folder.
    ini.write(("[Backup]\r\nBackupFolder=" + folder() + "\r\n").toUtf8());
    ini.close();

    // The start runs the clean-up.
    startProgram();
    // Back to the program's own limit for the tests that follow.
    BackupRestore::setStaleBefore(QDateTime());
    for (const auto &f : files)
        EXPECT_EQ(QFile::exists(f.file), f.stays) << f.file.toStdString();
}

// The database in use is never a leftover, whatever it is called, also where
// the working folder is the backup folder.
TEST_P(SqliteBackup, TheCleanUpNeverTakesTheDatabaseInUse)
{
    prepareDatabase();
    BoardCells::addRoom(db(), QStringLiteral("101"), 0, 0);
    db().close();
    // Database names that look like a user's copy and like a temporary of the program.
    for (const char *name : {"tersolins.db.hotel1", ".tersolins-tmp-backup-hotel1"}) {
        SCOPED_TRACE(name);
        const QString database = QLatin1String(name);
        // The seeded database, with room 101, copied under that name.
        ASSERT_TRUE(QFile::copy(path("tersolins.db"), path(database)));
        QFile file(path(database));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // An hour old, so by its time it could pass for a leftover.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        file.close();
        // The program's settings point at that file, with the backup folder set to the working
        // folder where the file lies.
        writeFile("User.ini", "[Language]\r\nLanguage=Greek\r\n[Database]\r\nEngine=SQLite\r\n[SQLite]\r\nServer=\r\n"
                              "Username=\r\nPassword=\r\nDatabase="
                      + database.toUtf8() + "\r\n[Backup]\r\nBackupFolder=" + path(".").toUtf8() + "\r\n");

        // Every file counts as old for the clean-up.
        BackupRestore::setStaleBefore(QDateTime::currentDateTimeUtc().addSecs(3600));
        startProgram();
        BackupRestore::setStaleBefore(QDateTime());
        // The start reports no error and shows the copied data.
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        EXPECT_EQ(boardRooms(), QStringList{"101"});
        // The program's connection reads room 101 from the file, which the clean-up left in place.
        EXPECT_EQ(roomsIn(win->UniConn()), QStringList{"101"});
        // Each round starts a new program; win belonged to the one deleted, so it is cleared.
        delete program;
        program = nullptr;
        win = nullptr;
    }
}

// A backup in WAL mode, as a copy of a database in WAL mode is: the open
// database keeps its journal mode (a database on a share must not turn to
// WAL), and the backup folder stays as it was.
TEST_P(SqliteBackup, ABackupInWalModeRestoresWithoutTurningTheDatabaseToWal)
{
    startSeeded();
    const QString before = contents();
    backup();
    sqlite3 *wal = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(backupFile()).constData(), &wal, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The backup is turned to WAL mode on a connection of its own.
    EXPECT_EQ(sqlite3_exec(wal, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(wal);
    const QByteArray backupBytes = fileBytes(backupFile());
    // Bytes 18 and 19 of a SQLite file are its write and read format versions: 2 means WAL.
    ASSERT_EQ(backupBytes.mid(18, 2), QByteArray("\x02\x02"));
    changeData();
    prompter.messages.clear();

    restore(true);
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Η αντιγραφή τελείωσε!")});
    EXPECT_EQ(roomsIn(win->UniConn()), (QStringList{"101", "Α12"}));
    // After the restore the database's versions are 1, the rollback journal's.
    EXPECT_EQ(readFile("tersolins.db").mid(18, 2), QByteArray("\x01\x01"));
    EXPECT_EQ(contents(), before);
    // The open connection still uses the delete journal.
    EXPECT_EQ(scalar("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    // A write after the restore makes no -wal file beside the database.
    win->UniConn().execute("UPDATE rooms SET room_pax = 3 WHERE room_number = 'Α12'");
    EXPECT_FALSE(QFile::exists(path("tersolins.db-wal")));
    // Nothing appeared beside the backup: no -wal and no -shm file.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"tersolins.db"});
    // The backup itself is unchanged.
    EXPECT_EQ(fileBytes(backupFile()), backupBytes);
}

// A backup whose latest rows are still in its WAL file, as a copy taken with
// the WAL file beside it is: those rows are restored, whatever the open
// database's journal mode, and nothing is written beside the backup (reading
// it in place would make its shared-memory file there).
TEST_P(SqliteBackup, ABackupWithAWalFileIsRestoredWithItsRowsAndNothingIsWrittenBesideIt)
{
    startSeeded();
    backup();
    writeIntoWalOnly(backupFile(), "INSERT INTO rooms (room_number) VALUES ('W1')");
    // Only the main file and the -wal file stay, as a copy of both would leave them.
    QFile::remove(backupFile() + "-shm");
    const QStringList backupFolder = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(backupFolder, (QStringList{"tersolins.db", "tersolins.db-wal"}));
    const QByteArray backupBytes = fileBytes(backupFile());
    const QByteArray walBytes = fileBytes(backupFile() + "-wal");

    // The program's connection in each mode in turn; the restore must keep the mode it finds.
    for (const char *mode : {"delete", "wal"}) {
        SCOPED_TRACE(mode);
        win->UniConn().executeRaw(QStringLiteral("PRAGMA journal_mode = ") + QLatin1String(mode));
        changeData();
        prompter.messages.clear();
        restore(true);
        EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Η αντιγραφή τελείωσε!")});
        // W1 comes back from the backup's WAL file; Α12 sorts last, since its first letter is a
        // multi-byte UTF-8 character whose bytes sort after ASCII.
        EXPECT_EQ(roomsIn(win->UniConn()), (QStringList{"101", "W1", "Α12"}));
        EXPECT_EQ(boardRooms(), (QStringList{"101", "W1", "Α12"}));
        EXPECT_EQ(journalModeOf(win->UniConn()), QLatin1String(mode));
        // Nothing was made or removed beside the backup.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), backupFolder);
        EXPECT_EQ(fileBytes(backupFile()), backupBytes);
        EXPECT_EQ(fileBytes(backupFile() + "-wal"), walBytes);
        // No temporary file is left in the working folder.
        EXPECT_EQ(QDir(path(".")).entryList({".tersolins-tmp-*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// The engine refuses to copy pages of another size into a database in WAL
// mode, saying only that the database is read-only: the message says why,
// and the database stays as it was.
TEST_P(SqliteBackup, ARestoreIntoAWalDatabaseOfAnotherPageSizeSaysWhy)
{
    startSeeded();
    backup();
    {
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(backupFile()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // The backup rebuilt with 8192-byte pages.
        EXPECT_EQ(sqlite3_exec(other, "PRAGMA page_size = 8192; VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    // Bytes 16 and 17 of a SQLite file hold the page size, high byte first: 0x2000 is 8192.
    ASSERT_EQ(fileBytes(backupFile()).mid(16, 2), QByteArray("\x20\x00", 2));
    // The program's database in WAL mode, with 4096-byte pages as checked next.
    win->UniConn().executeRaw(QStringLiteral("PRAGMA journal_mode = WAL"));
    ASSERT_EQ(scalar("PRAGMA page_size").toInt(), 4096);
    changeData();
    // The board reloads the changed data, so it shows 999 and Α12 before the refused restore.
    win->LoadRooms();
    win->RefreshGrid();
    const QString changed = contents();

    const struct {
        const char *language;
        const char *item;
        const char *message;
    } cases[] = {
        {"Greek", "mnRestore",
         "Υπάρχει κάποιο λάθος! ( Το αντίγραφο ασφαλείας έχει σελίδες των 8192 bytes και η βάση δεδομένων σελίδες των "
         "4096 bytes· μια βάση δεδομένων σε κατάσταση WAL δεν δέχεται αντίγραφο με σελίδες άλλου μεγέθους )"},
        {"English", "mnRestore1",
         "There is an error! ( The backup has pages of 8192 bytes and the database pages of 4096 bytes; a database in "
         "WAL mode takes no copy with pages of another size )"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Globals::Language = QLatin1String(c.language);
        prompter.messages.clear();
        prompter.yesNoAnswers.push_back(true);
        win->actionNamed(c.item)->trigger();
        EXPECT_EQ(prompter.messages, QStringList{QString::fromUtf8(c.message)});
        // The board still shows the changed rooms.
        EXPECT_EQ(boardRooms(), (QStringList{"999", "Α12"}));
        EXPECT_EQ(contents(), changed);
        // The refused restore left the database in WAL mode.
        EXPECT_EQ(journalModeOf(win->UniConn()), QStringLiteral("wal"));
    }
}

// A backup folder on a disk that fills up half-way: the message gives the
// system's reason, and nothing of the copy is left behind.
TEST_P(SqliteBackup, ABackupIntoAFullFolderSaysWhyAndLeavesNothing)
{
    // Mounting a filesystem needs root; without it the test is skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a 2 MB tmpfs as a full disk needs root";
    startSeeded();
    // About 4 MB of actions.
    db().execute("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 30000) "
                 "INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                 "SELECT 'Α12', value, :a, printf('%.100d', value) FROM n",
                 {{"a", ActionCode::Towels}});
    const QString disk = path("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    // A 2 MB filesystem, smaller than the data, so the copy fills it part of the way through.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=2m", "tmpfs", disk}) != 0)
        GTEST_SKIP() << "mount -t tmpfs failed";
    struct Unmount {
        QString dir;
        // Unmounts however the test ends.
        ~Unmount() { QProcess::execute("umount", {dir}); }
    } unmount{disk};
    Globals::BackupFolder = disk;

    const struct {
        const char *language;
        const char *item;
        const char *message;
    } cases[] = {
        {"Greek", "mnBackup", "Υπάρχει κάποιο λάθος! ( No space left on device )"},
        {"English", "mnBackup1", "Backup failed! ( No space left on device )"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Globals::Language = QLatin1String(c.language);
        prompter.messages.clear();
        win->actionNamed(c.item)->trigger();
        // Greek names the system's reason under the general error text, English under its own
        // backup failure text.
        EXPECT_EQ(prompter.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        // Hidden and system entries too: nothing of the failed copy is left on the disk.
        EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }
}

// Another desk holds the database's write lock (an open write transaction)
// for longer than the restore waits: the restore says that the database is
// locked by another desk, never that the file may be missing, and the
// database stays as it was. Once the lock is gone the same restore works.
TEST_P(SqliteBackup, ARestoreHeldOffByAnotherDesksLockSaysSoAndChangesNothing)
{
    startSeeded();
    const QString backedUp = contents();
    backup();
    changeData();
    // The board shows the change, so that a board built while the lock is held only reads.
    win->LoadRooms();
    win->RefreshGrid();
    const QString changed = contents();
    Database desk(QStringLiteral("test-desk"));
    openSqlite(desk);
    // BEGIN IMMEDIATE takes the write lock at once and keeps it until the rollback.
    desk.executeRaw(QStringLiteral("BEGIN IMMEDIATE"));
    // A write inside the desk's transaction, which the rollback undoes.
    desk.execute("UPDATE rooms SET room_pax = 7 WHERE room_number = '999'");
    // Waits that end within the test: the copy's, and the program's connection's own.
    SqliteCopy::setLockWait(300);
    struct LockWaitAgain {
        // Puts back a 20000 ms wait however the test ends.
        ~LockWaitAgain() { SqliteCopy::setLockWait(20000); }
    } lockWaitAgain;
    // The program's connection waits 50 ms for a lock.
    sqlite3_busy_timeout(sqliteHandle(win->UniConn()), 50);

    const struct {
        const char *language;
        const char *item;
        const char *message;
    } cases[] = {
        {"Greek", "mnRestore",
         "Υπάρχει κάποιο λάθος! ( Η βάση δεδομένων είναι κλειδωμένη από άλλη θέση εργασίας· δοκιμάστε ξανά σε λίγο )"},
        {"English", "mnRestore1", "There is an error! ( The database is locked by another desk; try again in a moment )"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Globals::Language = QLatin1String(c.language);
        prompter.messages.clear();
        prompter.yesNoAnswers.push_back(true);
        win->actionNamed(c.item)->trigger();
        EXPECT_EQ(prompter.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        // The board still shows the changed rooms.
        EXPECT_EQ(boardRooms(), (QStringList{"999", "Α12"}));
    }
    // The lock goes, and the desk's update with it.
    desk.rollback();
    EXPECT_EQ(contents(), changed);

    prompter.messages.clear();
    // The same restore now works; its message is English, the language set last.
    restore(true);
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Restore finished!")});
    EXPECT_EQ(contents(), backedUp);
}

INSTANTIATE_TEST_SUITE_P(Engines, SqliteBackup, ::testing::Values(DbEngine::SQLite), engineName);

// The file copy, the paths and the dump tool's call, driven directly.
class BackupFiles : public TempDirTest {};

TEST_F(BackupFiles, BackupPathsHaveOneSeparator)
{
    using BackupRestore::backupPath;
    // A single separator whether the folder ends with '/' or not, also for the root folder and a
    // folder holding a space.
    EXPECT_EQ(backupPath("/srv/backup", "tersolins.db"), QStringLiteral("/srv/backup/tersolins.db"));
    EXPECT_EQ(backupPath("/srv/backup/", "tersolins.sql"), QStringLiteral("/srv/backup/tersolins.sql"));
    EXPECT_EQ(backupPath("/", "tersolins.db"), QStringLiteral("/tersolins.db"));
    EXPECT_EQ(backupPath("/srv/back up", "tersolins.sql"), QStringLiteral("/srv/back up/tersolins.sql"));
}

TEST_F(BackupFiles, TwoPathsAreOneFileWhenTheFilesAreOne)
{
    writeFile("live.db", "x");
    writeFile("other.db", "x");
    QDir().mkpath(path("sub"));
    // A folder link to the working folder, and below a hard link to live.db in a subfolder.
    ASSERT_TRUE(QFile::link(path("."), path("alias")));
    ASSERT_EQ(::link(QFile::encodeName(path("live.db")).constData(), QFile::encodeName(path("sub/hard.db")).constData()), 0);
    const struct {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"live.db", "alias/live.db", true},
        {"live.db", "sub/hard.db", true},
        {"live.db", "other.db", false},
        {"new.db", "alias/new.db", true},   // not written yet: the folders and names
        {"new.db", "sub/new.db", false},
        {"live.db", "alias/new.db", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(BackupRestore::isSameFile(path(QLatin1String(c.a)), path(QLatin1String(c.b))), c.same);
    }
    // An empty second path is never the same file.
    EXPECT_FALSE(BackupRestore::isSameFile(path("live.db"), QString()));
}

TEST_F(BackupFiles, AFailedSqliteRestoreOpensTheOldFileAgain)
{
    Database conn(QStringLiteral("restore-conn"));
    openSqlite(conn);
    conn.execute("INSERT INTO rooms (room_number) VALUES ('7')");
    // A backup in a folder that does not exist: the restore fails.
    EXPECT_FALSE(BackupRestore::restoreSqlite(conn, path("gone/tersolins.db")));
    // The connection is open again, on the old file.
    ASSERT_TRUE(conn.isOpen());
    QSqlQuery q = conn.exec("SELECT room_number FROM rooms");
    ASSERT_TRUE(q.next());
    // Its data is the data from before the failed restore.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("7"));
}

TEST_F(BackupFiles, DumpArgumentsNameTheOptionFileFirstAndNeverThePassword)
{
    // A port after the host's colon.
    const MySqlDump withPort("db.example.org:3307", "clerk", "s3cret", "tersolins");
    // The option file comes first, as the MySQL tools require of --defaults-extra-file; the host
    // and port are split, and the dump goes to the file given even with a space in its path.
    EXPECT_EQ(withPort.arguments("/tmp/opt.cnf", "/srv/back up/tersolins.sql"),
              (QStringList{"--defaults-extra-file=/tmp/opt.cnf", "--verbose", "--single-transaction",
                           "--host=db.example.org", "--port=3307", "--user=clerk", "--routines", "--databases",
                           "tersolins", "--result-file=/srv/back up/tersolins.sql"}));
    const MySqlDump plain("localhost", "clerk", "s3cret", "tersolins");
    const QStringList args = plain.arguments("/tmp/opt.cnf", "out.sql");
    // Without a port there is no --port argument, so the host and the user directly follow the
    // first three arguments.
    EXPECT_EQ(args.mid(3, 2), (QStringList{"--host=localhost", "--user=clerk"}));
    // The password appears in none of the arguments.
    EXPECT_FALSE(args.join(' ').contains("s3cret"));
    EXPECT_EQ(MySqlDump::program(), QStringLiteral("mysqldump"));
}

TEST_F(BackupFiles, OptionFileEscapesThePassword)
{
    // An empty password gives the section header alone.
    EXPECT_EQ(MySqlDump::optionFileText(QString()), QByteArray("[client]\n"));
    EXPECT_EQ(MySqlDump::optionFileText("plain"), QByteArray("[client]\npassword=\"plain\"\n"));
    // The value stays in double quotes; a quote and a backslash get a backslash each; '#' inside
    // the quotes stays part of the password.
    EXPECT_EQ(MySqlDump::optionFileText("a\"b\\c #d"), QByteArray("[client]\npassword=\"a\\\"b\\\\c #d\"\n"));
    // Non-Latin passwords are written as UTF-8.
    EXPECT_EQ(MySqlDump::optionFileText("κωδικός"), QByteArray("[client]\npassword=\"") + QStringLiteral("κωδικός").toUtf8() + "\"\n");
}

TEST_F(BackupFiles, TheRealToolTakesAPasswordWithQuotesFromTheOptionFileThatThenIsGone)
{
    const QString database = QStringLiteral("t_backupfiles_quoted");
    const QString account = QStringLiteral("t_bk_quoted");
    // A password with a double quote, a backslash, a single quote, '#' and a space.
    const QString password = QStringLiteral("q\"u\\o'te #x y");
    TestMariaDb::createDatabase(database);
    Database admin(QStringLiteral("test-quoted"));
    TestMariaDb::open(admin, database);
    admin.executeRaw("DROP USER IF EXISTS '" + account + "'@'%'");
    // In the SQL literal the backslash is written twice and the single quote twice, which gives
    // the password above.
    admin.executeRaw("CREATE USER '" + account + "'@'%' IDENTIFIED BY 'q\"u\\\\o''te #x y'");
    admin.executeRaw("GRANT ALL PRIVILEGES ON " + database + ".* TO '" + account + "'@'%'");
    admin.execute("INSERT INTO rooms (room_number) VALUES ('Δ1')");

    // The password goes into the user's private folder, never into the shared temporary folder.
    QTemporaryDir tmp;
    // The system's temporary folder points at an empty folder, to show that nothing is written
    // there.
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    PasswordProtect::setKeyFilePath(path("config/tersolins/secret.key"));
    MySqlDump dump(TestMariaDb::server(), account, password, database);
    const bool ok = dump.run(path("tersolins.sql"));
    qunsetenv("TMPDIR");
    // The account goes before the assertion, so a failed run does not leave it behind.
    admin.executeRaw("DROP USER '" + account + "'@'%'");
    ASSERT_TRUE(ok) << BackupRestore::reasonText(false, dump.error()).toStdString();

    // The option file was in the key file's folder, with the program's temporary prefix.
    EXPECT_TRUE(dump.lastArguments().first().startsWith("--defaults-extra-file=" + path("config/tersolins/.tersolins-tmp-options-")));
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Neither folder has a file left after the run.
    EXPECT_TRUE(QDir(path("config/tersolins")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    for (const QString &arg : dump.lastArguments())
        EXPECT_FALSE(arg.contains(password)) << arg.toStdString();
    // The option file was removed after the tool ended.
    EXPECT_FALSE(QFile::exists(dump.optionFile()));
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(readFile("tersolins.sql").contains("INSERT INTO `rooms` VALUES\n('Δ1'"));
    // The working folder holds the dump alone.
    EXPECT_EQ(QDir(path(".")).entryList(QDir::Files), QStringList{"tersolins.sql"});

    // A wrong password: reported, the option file gone as well, the dump kept.
    MySqlDump wrong(TestMariaDb::server(), account, "wrong", database);
    // A wrong password: the run fails with a reason.
    EXPECT_FALSE(wrong.run(path("tersolins.sql")));
    EXPECT_FALSE(BackupRestore::reasonText(false, wrong.error()).isEmpty());
    EXPECT_FALSE(QFile::exists(wrong.optionFile()));
    // The earlier dump is still there.
    EXPECT_TRUE(readFile("tersolins.sql").contains("('Δ1'"));
    PasswordProtect::setKeyFilePath(QString());
}

TEST_F(BackupFiles, AToolThatWritesNoWholeDumpFails)
{
    // A stand-in for the tool that records how it was called and writes what it is told.
    const QString bin = path("bin");
    QDir().mkpath(bin);
    // A script named mysqldump: it records the option file's mode and its folder's mode, then
    // copies bin/output into the --result-file path.
    writeFile("bin/mysqldump",
              "#!/bin/sh\n"
              "opt=${1#--defaults-extra-file=}\n"
              "stat -c %a \"$opt\" > \"$(dirname \"$0\")/mode\"\n"
              "stat -c '%a %n' \"$(dirname \"$opt\")\" > \"$(dirname \"$0\")/folder\"\n"
              "for a in \"$@\"; do case $a in --result-file=*) out=${a#--result-file=};; esac; done\n"
              "cat \"$(dirname \"$0\")/output\" > \"$out\"\n");
    QFile::setPermissions(path("bin/mysqldump"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The script's folder first in PATH, so it is the mysqldump that runs.
    PathOverride onlyStandIn((bin + ":/usr/bin:/bin").toLocal8Bit());
    // A private folder left open to others is closed before the password goes in.
    QDir().mkpath(path("config/tersolins"));
    // The private folder starts open to others (mode 755).
    QFile::setPermissions(path("config/tersolins"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    PasswordProtect::setKeyFilePath(path("config/tersolins/secret.key"));

    // An earlier dump that ends with its completion line.
    writeFile("tersolins.sql", "earlier\n-- Dump completed on 2024-03-04\n");
    // No output, then output without the completion line: neither counts as a whole dump.
    for (const QByteArray &output : {QByteArray(), QByteArray("CREATE TABLE rooms (x INT);\n")}) {
        writeFile("bin/output", output);
        MySqlDump dump("127.0.0.1", "clerk", "secret", "tersolins");
        EXPECT_FALSE(dump.run(path("tersolins.sql")));
        EXPECT_EQ(BackupRestore::reasonText(false, dump.error()), QStringLiteral("The program \"mysqldump\" did not write a whole dump"));
        // The tool's run gives what failed; its caller words it in the user's language.
        EXPECT_EQ(dump.error().code, CopyFailure::Code::NoWholeDump);
        EXPECT_EQ(BackupRestore::reasonText(true, dump.error()), QStringLiteral("Το πρόγραμμα \"mysqldump\" δεν έγραψε ολόκληρο αντίγραφο"));
        // The option file was owner-only while the tool ran.
        EXPECT_EQ(readFile("bin/mode").trimmed(), QByteArray("600"));
        // The folder was closed to 700 before the password was written.
        EXPECT_EQ(QString::fromUtf8(readFile("bin/folder").trimmed()), "700 " + path("config/tersolins"));
        // The earlier dump is kept after each failure.
        EXPECT_EQ(readFile("tersolins.sql"), QByteArray("earlier\n-- Dump completed on 2024-03-04\n"));
    }
    // Output with the completion line counts as a whole dump and replaces the earlier one.
    writeFile("bin/output", "CREATE TABLE rooms (x INT);\n-- Dump completed on 2024-03-05\n");
    MySqlDump dump("127.0.0.1", "clerk", "secret", "tersolins");
    EXPECT_TRUE(dump.run(path("tersolins.sql")));
    EXPECT_EQ(readFile("tersolins.sql"), QByteArray("CREATE TABLE rooms (x INT);\n-- Dump completed on 2024-03-05\n"));
    // No option file is left.
    EXPECT_TRUE(QDir(path("config/tersolins")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    PasswordProtect::setKeyFilePath(QString());
}

TEST_F(BackupFiles, EveryBackupTakenWhileAnotherDeskWritesIsWhole)
{
    Database conn(QStringLiteral("backup-conn"));
    openSqlite(conn);
    // The other desk: its own connection in its own thread, writing until the backups are done.
    std::atomic<bool> done{false};
    std::atomic<int> commits{0};
    std::thread desk([&] {
        sqlite3 *other = nullptr;
        // The other desk's own connection, which waits up to 20 s for a lock.
        sqlite3_open_v2(QFile::encodeName(path("tersolins.db")).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(other, 20000);
        // Up to 2000 transactions, or fewer once the backups are done.
        for (int i = 0; i < 2000 && !done; ++i) {
            // Each transaction adds 20 cleaning rows with 500-digit notes and a room, so a backup
            // copied between its statements would show half of it.
            const QByteArray sql = "BEGIN; INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                                   "SELECT 'R"
                + QByteArray::number(i) + "', value, "
                + QByteArray::number(ActionCode::Towels) + ", printf('%.500d', value) FROM "
                                                           "(WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 20) SELECT value FROM n); "
                                                           "INSERT INTO rooms (room_number) VALUES ('R"
                + QByteArray::number(i) + "'); COMMIT;";
            // Each commit is counted; a failed transaction is rolled back so the next can begin.
            if (sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                ++commits;
            else
                sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(other);
    });
    const QString backup = path("backup/tersolins.db");
    QDir().mkpath(path("backup"));
    int taken = 0;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        // Each backup must be a whole database by the same check the restore uses.
        EXPECT_TRUE(BackupRestore::backupSqlite(conn, backup));
        EXPECT_TRUE(BackupRestore::isSqliteBackup(backup));
        // Counts the backups made after the desk had committed at least once, so at least one ran
        // while it wrote.
        taken += commits > 0;
    }
    done = true;
    desk.join();
    EXPECT_GT(taken, 0);
    EXPECT_GT(commits.load(), 0);
    // One backup file, and no temporary left beside it.
    EXPECT_EQ(QDir(path("backup")).entryList(QDir::Files), QStringList{"tersolins.db"});
}

TEST_F(BackupFiles, ASqliteRestoreKilledHalfWayLeavesTheDatabaseWhole)
{
    {
        Database big(QStringLiteral("big-conn"));
        openSqlite(big, QStringLiteral("big.db"));
        big.execute("INSERT INTO rooms (room_number) VALUES ('BIG')");
        // 300000 cleaning rows, so the restore runs long enough to be killed.
        big.execute("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 300000) "
                    "INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                    "SELECT 'BIG', value, :a, printf('%.100d', value) FROM n",
                    {{"a", ActionCode::Towels}});
    }
    {
        Database live(QStringLiteral("live-conn"));
        openSqlite(live);
        live.execute("INSERT INTO rooms (room_number) VALUES ('7')");
    }
    QProcess helper;
    // The helper restores big.db over tersolins.db.
    startHelper(helper, {"sqlite", path("tersolins.db"), path("big.db")});
    // Loading has begun once the rollback journal exists beside the database.
    EXPECT_TRUE(killOnceLoading(helper, [&] { return QFile::exists(path("tersolins.db-journal")); }));

    // The next connection rolls the half-written copy back.
    Database conn(QStringLiteral("after-kill"));
    openSqlite(conn);
    EXPECT_EQ(roomsIn(conn), QStringList{"7"});
    QSqlQuery rows = conn.exec("SELECT COUNT(*) FROM cleaning");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 0);
    // The query is released before the close, since an open statement would keep the connection in
    // use.
    rows = QSqlQuery();
    conn.close();
    // The database file is whole again.
    EXPECT_TRUE(BackupRestore::isSqliteBackup(path("tersolins.db")));

    openSqlite(conn);
    // A full restore after the kill works and loads every row.
    EXPECT_TRUE(BackupRestore::restoreSqlite(conn, path("big.db")));
    EXPECT_EQ(roomsIn(conn), QStringList{"BIG"});
    QSqlQuery count = conn.exec("SELECT COUNT(*) FROM cleaning");
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 300000);
}

// A working folder that cannot be written (root writes whatever a folder's
// mode says: a read-only bind mount of it): a WAL backup is restored through
// a copy beside the database, whose folder the engine writes anyway, and the
// start-up clean-up looks there for what a killed restore left.
TEST_F(BackupFiles, AWalBackupRestoresWhileTheWorkingFolderIsReadOnly)
{
    // A read-only bind mount needs root; without it the test is skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only bind mount needs root";
    QDir().mkpath(path("data"));
    QDir().mkpath(path("back"));
    QDir().mkpath(path("work"));
    const QString database = path("data/tersolins.db");
    const QString backup = path("back/tersolins.db");
    {
        Database big(QStringLiteral("big-conn"));
        openSqlite(big, backup);
        big.execute("INSERT INTO rooms (room_number) VALUES ('BIG')");
    }
    // W1 only in the backup's WAL file.
    writeIntoWalOnly(backup, "INSERT INTO rooms (room_number) VALUES ('W1')");
    // The backup's folder holds the main file and the -wal file alone.
    QFile::remove(backup + "-shm");
    const QStringList backupFolder = QDir(path("back")).entryList(QDir::Files | QDir::Hidden);
    // The work folder mounted onto itself, so that it can then be remounted read-only.
    if (QProcess::execute("mount", {"--bind", path("work"), path("work")}) != 0)
        GTEST_SKIP() << "mount --bind failed";
    // The working folder is left before the mount goes.
    struct Unmount {
        QString dir;
        QString back;
        // The destructor leaves the folder before unmounting it, since a working folder that is in
        // use cannot be unmounted.
        ~Unmount()
        {
            QDir::setCurrent(back);
            QProcess::execute("umount", {dir});
        }
    } unmount{path("work"), path(".")};
    // The bind mount becomes read-only.
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,bind,ro", path("work")}), 0);
    ASSERT_TRUE(QDir::setCurrent(path("work")));
    QFile probe(QStringLiteral("probe"));
    // The working folder takes no file.
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));

    Database conn(QStringLiteral("restore-conn"));
    openSqlite(conn, database);
    conn.execute("INSERT INTO rooms (room_number) VALUES ('7')");
    QString why;
    // The check reads the backup through a copy made beside the database, in the folder that
    // restoreCopyFolder gives for the database's file.
    EXPECT_TRUE(BackupRestore::isSqliteBackup(backup, &why,
                                              BackupRestore::restoreCopyFolder(BackupRestore::openDatabaseFile(conn))))
        << why.toStdString();
    EXPECT_TRUE(BackupRestore::restoreSqlite(conn, backup, &why)) << why.toStdString();
    // W1 from the backup's WAL file is restored.
    EXPECT_EQ(roomsIn(conn), (QStringList{"BIG", "W1"}));
    // Nothing of the restore's copy stays beside the database.
    EXPECT_EQ(QDir(path("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"tersolins.db"});
    // Nothing was written beside the backup.
    EXPECT_EQ(QDir(path("back")).entryList(QDir::Files | QDir::Hidden), backupFolder);

    // What a killed restore left beside the database goes once it is old;
    // the user's files and the database stay.
    for (const char *name : {".tersolins-tmp-restore-Ab12Cd", ".tersolins-tmp-restore-Ab12Cd-wal", "notes.txt"}) {
        QFile file(path("data/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // (The clean-up also looks at the option files' folder: the test's own.)
    PasswordProtect::setKeyFilePath(path("config/tersolins/secret.key"));
    struct KeyFileAgain {
        ~KeyFileAgain() { PasswordProtect::setKeyFilePath(QString()); }
    } keyFileAgain;
    QThread::msleep(50);
    // The files just made count as old.
    BackupRestore::setStaleBefore(QDateTime::currentDateTimeUtc());
    struct StaleAgain {
        ~StaleAgain() { BackupRestore::setStaleBefore(QDateTime()); }
    } staleAgain;
    // Called with the backup folder and the database: the leftovers beside the database go, the
    // user's file and the database stay.
    BackupRestore::removeLeftovers(path("back"), database);
    EXPECT_EQ(QDir(path("data")).entryList(QDir::Files | QDir::Hidden), (QStringList{"notes.txt", "tersolins.db"}));
    // The open connection still reads the restored data.
    EXPECT_EQ(roomsIn(conn), (QStringList{"BIG", "W1"}));
}

// A restore killed while it reads a WAL backup through its own copy: the copy
// is beside the database under the program's temporary name, readable by the
// user alone, never in the working folder, the system's temporary folder nor
// beside the backup; the database is as it was, and the start-up clean-up
// takes the copy once it is old enough to be no restore's under way.
TEST_F(BackupFiles, ARestoreKilledWhileItReadsAWalBackupLeavesItsCopyOnlyForTheCleanUp)
{
    {
        Database live(QStringLiteral("live-conn"));
        openSqlite(live);
        live.execute("INSERT INTO rooms (room_number) VALUES ('7')");
    }
    QDir().mkpath(path("back"));
    const QString backup = path("back/tersolins.db");
    {
        Database big(QStringLiteral("big-conn"));
        openSqlite(big, backup);
        big.execute("INSERT INTO rooms (room_number) VALUES ('BIG')");
        // Enough rows for the helper to be caught while it copies.
        big.execute("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 5000) "
                    "INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                    "SELECT 'BIG', value, :a, printf('%.100d', value) FROM n",
                    {{"a", ActionCode::Towels}});
    }
    writeIntoWalOnly(backup, "INSERT INTO rooms (room_number) VALUES ('W1')");
    QFile::remove(backup + "-shm");
    const QStringList backupFolder = QDir(path("back")).entryList(QDir::Files | QDir::Hidden);

    // Another desk's write holds the restore after it has made its copy and turned it to the old journal mode.
    Database desk(QStringLiteral("test-desk"));
    openSqlite(desk);
    // The desk's write lock holds the restore after it has made its copy and turned it to the old
    // journal mode.
    desk.executeRaw(QStringLiteral("BEGIN IMMEDIATE"));
    desk.execute("UPDATE rooms SET room_pax = 2");
    QTemporaryDir systemTemp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The helper's temporary folder points at an empty folder, to show that the copy does not go
    // there.
    env.insert(QStringLiteral("TMPDIR"), systemTemp.path());
    QProcess helper;
    helper.setProcessEnvironment(env);
    QDir().mkpath(path("work"));
    // The helper runs in an empty folder of its own.
    helper.setWorkingDirectory(path("work"));
    startHelper(helper, {"sqlite", path("tersolins.db"), backup});
    // Temporary restore names beside the database, hidden ones included.
    const auto staged = [&] { return QDir(path(".")).entryList({".tersolins-tmp-restore-*"}, QDir::Files | QDir::Hidden); };
    // The copy itself (its name has no suffix) in the old journal mode.
    const auto converted = [&] {
        for (const QString &name : staged()) {
            // A name as long as the template has no suffix such as -wal; header bytes 18 and 19
            // being 1 mean the rollback journal's mode.
            if (name.size() == int(qstrlen(".tersolins-tmp-restore-XXXXXX")) && fileBytes(path(name)).mid(18, 2) == QByteArray("\x01\x01"))
                return true;
        }
        return false;
    };
    // Killed once that copy is there; the rollback then lets the desk go.
    EXPECT_TRUE(killOnceLoading(helper, converted));
    desk.rollback();

    const QStringList left = staged();
    ASSERT_FALSE(left.isEmpty());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString &name : left) {
        SCOPED_TRACE(name.toStdString());
        // Every name left counts as a leftover by the program's own rule.
        EXPECT_TRUE(TempName::isLeftover(name));
        // Neither group nor others have any right on what was left.
        EXPECT_EQ(QFile::permissions(path(name)) & others, QFileDevice::Permissions());
    }
    // Nothing in the system's temporary folder, nothing in the helper's working folder, nothing
    // changed beside the backup.
    EXPECT_EQ(QDir(systemTemp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(path("work")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(path("back")).entryList(QDir::Files | QDir::Hidden), backupFolder);
    {
        Database conn(QStringLiteral("after-kill"));
        openSqlite(conn);
        // The database has only its own room: the kill changed nothing.
        EXPECT_EQ(roomsIn(conn), QStringList{"7"});
    }

    // Another desk's restore may be under way: a new copy stays. (The clean-up
    // also looks at the option files' folder: the test's own.)
    PasswordProtect::setKeyFilePath(path("config/tersolins/secret.key"));
    struct KeyFileAgain {
        ~KeyFileAgain() { PasswordProtect::setKeyFilePath(QString()); }
    } keyFileAgain;
    // Without the staleness limit the new copy counts as another restore's under way and stays.
    BackupRestore::removeLeftovers(QString(), path("tersolins.db"));
    EXPECT_EQ(staged(), left);
    // The clean-up ages a name by when it was made (its change time, which a
    // test cannot set back): the next start is told that the copy is old.
    QThread::msleep(50);
    // From here the copy counts as old.
    BackupRestore::setStaleBefore(QDateTime::currentDateTimeUtc());
    struct StaleAgain {
        ~StaleAgain() { BackupRestore::setStaleBefore(QDateTime()); }
    } staleAgain;
    // The next start.
    writeSqliteIni();
    Tersolins program;
    // Creating and showing the windows runs the start's clean-up.
    ASSERT_TRUE(program.createWindows());
    program.mainWindow()->show();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // The old copy is gone after the start.
    EXPECT_EQ(staged(), QStringList());
    EXPECT_EQ(QDir(path("back")).entryList(QDir::Files | QDir::Hidden), backupFolder);
    // The started program reads the database as it was.
    EXPECT_EQ(roomsIn(program.mainWindow()->UniConn()), QStringList{"7"});
}
