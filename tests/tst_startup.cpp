/*
 * Tests the program's start-up, its first-start set-up, the switch between engines and the
 * start-up clean-up, all through the real main window and a scripted prompter that records the
 * dialogs, messages and errors it is shown and answers dialogs from a queue of handlers. Startup
 * tests run once per engine over a seeded database and use startProgram, while the other fixtures
 * work in a temporary folder, write User.ini and the database file themselves, then build a
 * Tersolins and call createWindows before show. Globals, the prompter and the static settings of
 * PasswordProtect and BackupRestore are shared, so tests that change a static setting put it back.
 * Dialog handlers must be queued before createWindows, because the first-start dialogs open during
 * that call.
 */
#include "TestSupport.h"
#include "BackupRestore.h"
#include "BoardCells.h"
#include "BoardGrid.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "IniFile.h"
#include "PasswordProtect.h"
#include "ProgramSchema.h"
#include "RowCursor.h"
#include "Tersolins.h"
#include "Varduna.h"
#include "SetupMySQL.h"
#include "firsttime.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QFileInfo>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <sqlite3.h>

// Adds nothing: db(), engine(), startProgram(), scalar(), win and prompter used below come from
// ProgramTest.
class Startup : public ProgramTest {};

TEST_P(Startup, NormalStartShowsCaptionAndPurgesOldDepartures)
{
    // today is a day number held in a double, so today - 2 is two days back; the test expects only
    // that row to be purged at start, leaving the rows of yesterday and today (2 rows).
    const double today = DateValue::today();
    db().execute("INSERT INTO departures (room_number, departure) VALUES ('1', :d)", {{"d", today - 2}});
    db().execute("INSERT INTO departures (room_number, departure) VALUES ('2', :d)", {{"d", today - 1}});
    db().execute("INSERT INTO departures (room_number, departure) VALUES ('3', :d)", {{"d", today}});
    startProgram();
    // The caption's suffix follows the engine: one word for the local SQLite file and another for
    // the network server.
    EXPECT_EQ(win->windowTitle(), engine() == DbEngine::SQLite ? QStringLiteral("Varduna - Τοπικό") : QStringLiteral("Varduna - Δίκτυο"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM departures").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM departures WHERE room_number = '1'").toInt(), 0);
    EXPECT_EQ(win->sgrdCleaning()->ColCount(), 1);   // no booked room: the empty board
    EXPECT_EQ(win->sgrdCleaning()->RowCount(), 1);
    // Every error the program reports lands in prompter.errors; joining them prints the text if
    // the check fails.
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(Startup, StoredSortIsIgnoredAndTheFileMenuExitStoresTheBoard)
{
    // "A" arrived first and leaves first: by departure it leads, by arrival "B" does.
    const double today = DateValue::today();
    const QString insert = QStringLiteral("INSERT INTO rooms (room_number, room_pax, book_pax, book_baby, double_bed, arrival, departure) "
                                          "VALUES (:r, 2, 2, 0, 0, :a, :d)");
    // A arrives today and leaves in two days, B arrives tomorrow and leaves in five.
    db().execute(insert, {{"r", "A"}, {"a", today}, {"d", today + 2}});
    db().execute(insert, {{"r", "B"}, {"a", today + 1}, {"d", today + 5}});
    {
        // The inner block ends this IniFile's life before startProgram reads the same file.
        IniFile ini(QStringLiteral("User.ini"));
        // A stored SortBy of 2 and a TopRow of 5: the checks below show start-up does not restore
        // the sort, since SortBy ends at 1 with only the arrival action checked.
        ini.writeString(QStringLiteral("Tersolins"), QStringLiteral("SortBy"), QStringLiteral("2"));
        ini.writeString(QStringLiteral("Tersolins"), QStringLiteral("TopRow"), QStringLiteral("5"));
    }
    startProgram();
    // Column 0 of row 0 is the corner, so the first room sits in column 1; under the arrival sort
    // B comes before A.
    EXPECT_EQ(win->sgrdCleaning()->Cells(1, 0), QStringLiteral("B"));
    EXPECT_EQ(win->sgrdCleaning()->Cells(2, 0), QStringLiteral("A"));
    EXPECT_EQ(Globals::SortBy, 1);
    EXPECT_TRUE(win->actionNamed("mnSortByArrival")->isChecked());
    EXPECT_FALSE(win->actionNamed("mnSortByDeparture")->isChecked());
    EXPECT_FALSE(win->actionNamed("mnSortByRoom")->isChecked());

    // The scroll position is read back from the board rather than assumed, so the comparison holds
    // whatever the board clamped the stored TopRow to.
    const int topRow = win->sgrdCleaning()->TopRow();
    const int leftCol = win->sgrdCleaning()->LeftCol();
    // File > Exit hides the window and writes SortBy, TopRow and LeftCol back to the Tersolins
    // section.
    win->actionNamed("mnFileExit")->trigger();
    EXPECT_FALSE(win->isVisible());
    IniFile ini(QStringLiteral("User.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("Tersolins"), QStringLiteral("SortBy")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Tersolins"), QStringLiteral("TopRow")), QString::number(topRow));
    EXPECT_EQ(ini.readString(QStringLiteral("Tersolins"), QStringLiteral("LeftCol")), QString::number(leftCol));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// Instantiates every Startup test once for each database engine.
INSTANTIATE_ENGINES(Startup);

// With no User.ini in the fresh temporary folder, createWindows takes the first-start path and
// shows dlgFirstTime.
class FirstStart : public TempDirTest {
protected:
    // The first-start dialog is answered with a language and an engine.
    void answerFirstTime(const char *language, const char *engine)
    {
        // The handler answers the next dialog the prompter shows; the captured pointers are string
        // literals at every call, so they outlive the dialog.
        prompter.dialogHandlers.push_back([language, engine](QDialog &d) {
            // The handler is meant for the first-start dialog: it fills its two choices and
            // returns Accepted as if OK were pressed.
            auto &first = static_cast<TdlgFirstTime &>(d);
            first.FLanguageChoice = QLatin1String(language);
            first.FEngineChoice = QLatin1String(engine);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(FirstStart, LocalWritesSettingsAndCreatesTheTables)
{
    answerFirstTime("Greek", "SQLite");
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    // prompter.dialogs holds the names of the dialogs in the order they were shown.
    ASSERT_EQ(prompter.dialogs.value(0), QStringLiteral("dlgFirstTime"));
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Το αρχείο δημιουργήθηκε επιτυχώς!")});
    const QByteArray ini = readFile("User.ini");
    // contains() checks the exact section layout, blank lines included, while allowing other text
    // around it; the SQLite section gets empty server, user and password and the default file
    // name.
    EXPECT_TRUE(ini.contains("[Language]\nLanguage=Greek\n\n[Database]\nEngine=SQLite\n\n[SQLite]\nServer=\nUsername=\nPassword=\nDatabase=tersolins.db\n"))
        << ini.toStdString();
    program.mainWindow()->show();
    EXPECT_EQ(program.mainWindow()->windowTitle(), QStringLiteral("Varduna - Τοπικό"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // The first start creates the database file next to the settings.
    EXPECT_TRUE(QFile::exists("tersolins.db"));
}

TEST_F(FirstStart, ClosingTheDialogEndsTheProgramAndWritesNothing)
{
    Tersolins program;   // the scripted prompter rejects the dialog
    // false tells the caller to end the program; nothing is written and no message is shown.
    EXPECT_FALSE(program.createWindows());
    EXPECT_FALSE(QFile::exists("User.ini"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(FirstStart, UnopenableDatabaseIsReportedAndTheWindowStillOpens)
{
    // The file lies in a folder that does not exist, so SQLite cannot create it; there is no
    // Language section.
    writeFile("User.ini", "[Database]\nEngine=SQLite\n[SQLite]\nDatabase=no/such/folder/x.db\n");
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    // The failed open is reported during createWindows itself.
    EXPECT_EQ(prompter.errors.size(), 1);
    program.mainWindow()->show();
    EXPECT_EQ(program.mainWindow()->sgrdCleaning()->ColCount(), 1);
    // Reported once: showing the window does not report the missing connection again.
    EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    // With no connection the board still starts with the arrival sort checked.
    EXPECT_TRUE(program.mainWindow()->actionNamed("mnSortByArrival")->isChecked());
}

TEST_P(Startup, BrokenColourCostsOnlyThatColour)
{
    const double today = DateValue::today();
    db().execute("INSERT INTO rooms (room_number, room_pax, book_pax, book_baby, double_bed, arrival, departure) "
                 "VALUES ('101', 2, 2, 0, 0, :a, :d)",
                 {{"a", today}, {"d", today + 3}});
    {
        IniFile ini(QStringLiteral("User.ini"));
        // "clRed" is not an integer and is the one value reported; DatesColor holds a valid
        // integer and is kept.
        ini.writeString(QStringLiteral("Colors"), QStringLiteral("RoomsColor"), QStringLiteral("clRed"));
        ini.writeString(QStringLiteral("Colors"), QStringLiteral("DatesColor"), QStringLiteral("65280"));
        ini.writeString(QStringLiteral("Tersolins"), QStringLiteral("OrientVertical"), QStringLiteral("1"));
        ini.writeString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"), QStringLiteral("/srv/backup"));
    }
    startProgram();
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Το χρώμα RoomsColor στο User.ini δεν είναι ακέραιος αριθμός "
                                                          "(\"clRed\"): χρησιμοποιείται το αρχικό χρώμα.")});
    EXPECT_TRUE(win->UniConn().isOpen());
    EXPECT_EQ(win->sgrdCleaning()->Cells(1, 0), QStringLiteral("101"));   // rooms as columns
    // 255 is the colour used after the report, and it is what the close writes back below.
    EXPECT_EQ(Globals::RoomsColor, 255);
    EXPECT_EQ(Globals::DatesColor, 65280);

    const int topRow = win->sgrdCleaning()->TopRow();
    // Closing writes settings again without reporting the colour a second time: the error count
    // stays at 1.
    win->close();
    EXPECT_EQ(prompter.errors.size(), 1);
    IniFile ini(QStringLiteral("User.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("Tersolins"), QStringLiteral("OrientVertical")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Tersolins"), QStringLiteral("TopRow")), QString::number(topRow));
    EXPECT_EQ(ini.readString(QStringLiteral("Colors"), QStringLiteral("RoomsColor")), QStringLiteral("255"));
    EXPECT_EQ(ini.readString(QStringLiteral("Colors"), QStringLiteral("DatesColor")), QStringLiteral("65280"));
    // Keys that the program does not change, such as the backup folder, survive the rewrite of
    // User.ini.
    EXPECT_EQ(ini.readString(QStringLiteral("Backup"), QStringLiteral("BackupFolder")), QStringLiteral("/srv/backup"));
    EXPECT_EQ(ini.readString(QStringLiteral("Database"), QStringLiteral("Engine")),
              engine() == DbEngine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("MySQL"));
}

TEST_F(FirstStart, SettingsThatCannotBeWrittenAreReportedAndNotCalledASuccess)
{
    // A folder where the settings file should be: nothing can be written to it.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("User.ini")));
    answerFirstTime("English", "SQLite");
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    // One error, no success message and no database file: a failed write is not treated as a
    // finished set-up.
    EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join('\n').toStdString();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("tersolins.db")));
    // No engine suffix in the caption, since no engine was stored or opened.
    EXPECT_EQ(program.mainWindow()->windowTitle(), QStringLiteral("Varduna"));
}

// Adds nothing to TempDirTest; its tests write User.ini and then switch engines from the menu.
class EngineChange : public TempDirTest {};

TEST_F(EngineChange, ToALocalFileWithoutItsSectionIsReportedAndTheWayBackStaysOpen)
{
    // A first start that chose MySQL leaves no SQLite section behind.
    TestMariaDb::createDatabase(QStringLiteral("t_switch_no_sqlite"));
    // The MySQL password is stored here in plain text, not sealed.
    writeFile("User.ini", QStringLiteral("[Language]\nLanguage=English\n[Database]\nEngine=MySQL\n"
                                         "[MySQL]\nServer=%1\nUsername=%2\nPassword=%3\nDatabase=t_switch_no_sqlite\n")
                              .arg(TestMariaDb::server(), TestMariaDb::adminUser(), TestMariaDb::adminPassword())
                              .toUtf8());
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    TfrmCleaning *w = program.mainWindow();
    w->show();
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Varduna - Network"));

    // DatabaseChange1 switches to the other engine; the SQLite section is absent, so the open
    // fails with one error.
    w->actionNamed("DatabaseChange1")->trigger();
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_FALSE(w->UniConn().isOpen());
    // The engine is stored even though the open failed, and no SQLite file is created.
    EXPECT_TRUE(readFile("User.ini").contains("Engine=SQLite"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("tersolins.db")));

    // The stored MySQL parameters bring it back.
    w->actionNamed("DatabaseChange1")->trigger();
    // The second trigger returns to MySQL with its stored parameters and reports nothing new.
    EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join('\n').toStdString();
    EXPECT_TRUE(w->UniConn().isOpen());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Varduna - Network"));
}

TEST_F(FirstStart, UnfinishedNetworkSetUpEndsTheProgramAndWritesNothing)
{
    answerFirstTime("English", "MySQL");
    prompter.dialogHandlers.push_back([](QDialog &d) {
        auto &setup = static_cast<TdlgSetupMySQL &>(d);
        // The set-up dialog is prefilled before it opens: English follows the first dialog's
        // language choice, and the defaults are localhost, root, no password and the database
        // tersolins.
        EXPECT_TRUE(setup.FEnglish);
        EXPECT_EQ(setup.FServer, QStringLiteral("localhost"));
        EXPECT_EQ(setup.FUserName, QStringLiteral("root"));
        EXPECT_TRUE(setup.FPassword.isEmpty());
        EXPECT_EQ(setup.FDatabaseName, QStringLiteral("tersolins"));
        return int(QDialog::Rejected);   // closed by its close box
    });
    Tersolins program;
    // Rejecting the set-up dialog ends the program before any settings are written.
    EXPECT_FALSE(program.createWindows());
    EXPECT_EQ(prompter.dialogs, (QStringList{QStringLiteral("dlgFirstTime"), QStringLiteral("dlgSetupMySQL")}));
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("File was NOT created!")});
    EXPECT_FALSE(QFile::exists(QStringLiteral("User.ini")));
}

TEST_F(EngineChange, ToANetworkWithoutItsPasswordIsRefusedInGreekAlone)
{
    // A working SQLite start in English, beside a MySQL section whose password is empty.
    writeSqliteIni(QStringLiteral("English"));
    {
        IniFile ini(QStringLiteral("User.ini"));
        ini.writeString(QStringLiteral("MySQL"), QStringLiteral("Server"), QStringLiteral("localhost"));
        ini.writeString(QStringLiteral("MySQL"), QStringLiteral("Username"), QStringLiteral("tersolins"));
        ini.writeString(QStringLiteral("MySQL"), QStringLiteral("Password"), QString());
        ini.writeString(QStringLiteral("MySQL"), QStringLiteral("Database"), QStringLiteral("tersolins"));
    }
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    TfrmCleaning *w = program.mainWindow();
    w->show();
    w->actionNamed("DatabaseChange1")->trigger();
    // The switch is refused with this single message, in Greek even though the language is
    // English, and no error is reported.
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Δέν υπάρχει άλλο αρχείο!")});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_TRUE(w->UniConn().isOpen());
    // The connection stays on SQLite and the stored engine is unchanged.
    EXPECT_EQ(w->UniConn().engine(), QStringLiteral("SQLite"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Varduna - Local"));
    EXPECT_EQ(IniFile(QStringLiteral("User.ini")).readString(QStringLiteral("Database"), QStringLiteral("Engine")),
              QStringLiteral("SQLite"));
}

TEST_F(FirstStart, ANetworkFirstStartWhosePasswordCannotBeSealedIsAskedAgain)
{
    // A key file of the wrong length: no password can be sealed.
    writeFile("secret.key", QByteArray("too short"));
    // PasswordProtect reads its key from this path; a file of the wrong length prevents sealing.
    PasswordProtect::setKeyFilePath(path(QStringLiteral("secret.key")));
    // The guard clears the key path even when an ASSERT leaves the test early.
    struct KeyFileAgain {
        ~KeyFileAgain() { PasswordProtect::setKeyFilePath(QString()); }
    } keyFileAgain;
    // Queues both answers anew, since each start consumes its handlers: MySQL in the first dialog,
    // then an accepted set-up with a password.
    const auto networkChosen = [this] {
        answerFirstTime("English", "MySQL");
        prompter.dialogHandlers.push_back([](QDialog &d) {
            auto &setup = static_cast<TdlgSetupMySQL &>(d);
            setup.FPassword = QStringLiteral("Pass_word9");
            setup.FCreated = true;
            return int(QDialog::Accepted);
        });
    };
    networkChosen();
    {
        Tersolins program;
        ASSERT_TRUE(program.createWindows());
        // The failed sealing is one error, and no success message follows it.
        EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join('\n').toStdString();
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    }
    // No engine is stored, which is what makes the next start ask again.
    EXPECT_TRUE(IniFile(QStringLiteral("User.ini")).readString(QStringLiteral("Database"), QStringLiteral("Engine")).isEmpty());

    // The next start asks again.
    prompter.dialogs.clear();
    networkChosen();
    {
        Tersolins program;
        // Its result is not checked; only the first dialog shown matters here.
        program.createWindows();
        EXPECT_EQ(prompter.dialogs.value(0), QStringLiteral("dlgFirstTime"));
    }
}

TEST_F(FirstStart, FileThatIsNotADatabaseIsReportedOnce)
{
    writeSqliteIni();
    // 28 bytes repeated 200 times gives 5,600 bytes, well past SQLite's 100-byte header, so the
    // file is not taken for a new empty database.
    writeFile("tersolins.db", QByteArray("Room 101 cleaned on Monday.\n").repeated(200));
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    program.mainWindow()->show();
    // Across errors and messages together, exactly one report.
    EXPECT_EQ(prompter.errors.size() + prompter.messages.size(), 1)
        << prompter.errors.join('\n').toStdString() << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(program.mainWindow()->sgrdCleaning()->ColCount(), 1);
}

// An existing SQLite file that holds tables is opened only when it holds the
// program's four with their columns; any other (another application's, also
// one without any of the four) is reported with what it lacks and left byte
// for byte as it was. Capitals, further columns and further tables beside the
// four do not matter. A file without tables gets the four.
TEST_F(FirstStart, ASqliteFileWithOtherColumnsIsNotOpenedAndStaysAsItWas)
{
    // The program's four tables with their columns, used to build complete or partial files.
    const char *const programTables[] = {
        "CREATE TABLE rooms (room_number TEXT, room_pax INT, book_pax INT, book_baby INT, double_bed INT, arrival REAL, departure REAL)",
        ("CREATE TABLE cleaning (action_id INTEGER PRIMARY KEY, room_number TEXT, cleaning_date REAL, cleaning_action INT, "
         "cleaning_note TEXT DEFAULT '')"),
        "CREATE TABLE archive (room_number TEXT, cleaning_action INT, cleaning_date REAL)",
        "CREATE TABLE departures (room_number TEXT, departure REAL)",
    };
    // what names the case in the trace, statements run raw on a fresh file, and language selects
    // the language of the expected message.
    struct Case {
        const char *what;
        std::vector<const char *> statements;
        const char *language;
        const char *message;   // none: opened
    };
    // %1 is the absolute path of the file. A table that is absent is listed by name, and a table
    // that exists but lacks columns is listed as table.column; a view does not count as a table.
    const Case cases[] = {
        {"four tables of other columns",
         {"CREATE TABLE rooms (id INT, name TEXT)", "INSERT INTO rooms VALUES (1, 'kept')", "CREATE TABLE cleaning (x INT)",
          "CREATE TABLE archive (y INT)", "CREATE TABLE departures (z INT)"},
         "English",
         "The file \"%1\" is not the program's database (missing: rooms.room_number, rooms.room_pax, rooms.book_pax, "
         "rooms.book_baby, rooms.double_bed, rooms.arrival, rooms.departure, cleaning.action_id, cleaning.room_number, "
         "cleaning.cleaning_date, cleaning.cleaning_action, cleaning.cleaning_note, archive.room_number, "
         "archive.cleaning_action, archive.cleaning_date, departures.room_number, departures.departure). It was not opened "
         "and is left as it was."},
        {"two of the four", {programTables[0], programTables[1], "INSERT INTO rooms (room_number) VALUES ('101')"}, "Greek", "Το αρχείο \"%1\" δεν είναι βάση δεδομένων του προγράμματος (λείπουν: archive, departures). Δεν ανοίχτηκε και "
                                                                                                                             "έμεινε όπως ήταν."},
        {"the note missing",
         {programTables[0], "CREATE TABLE cleaning (action_id INTEGER PRIMARY KEY, room_number TEXT, cleaning_date REAL, "
                            "cleaning_action INT)",
          programTables[2], programTables[3]},
         "English",
         "The file \"%1\" is not the program's database (missing: cleaning.cleaning_note). It was not opened and is left "
         "as it was."},
        {"another application's tables alone",
         {"CREATE TABLE items (id INT, name TEXT)", "INSERT INTO items VALUES (1, 'kept')"},
         "English",
         "The file \"%1\" is not the program's database (missing: rooms, cleaning, archive, departures). It was not "
         "opened and is left as it was."},
        {"another application's table and a view", {"CREATE TABLE guests (name TEXT)", "CREATE VIEW everyone AS SELECT name FROM guests"}, "Greek", "Το αρχείο \"%1\" δεν είναι βάση δεδομένων του προγράμματος (λείπουν: rooms, cleaning, archive, departures). "
                                                                                                                                                    "Δεν ανοίχτηκε και έμεινε όπως ήταν."},
        {"an empty file", {}, "English", nullptr},
        {"a file whose only table was dropped", {"CREATE TABLE items (id INT)", "DROP TABLE items"}, "English", nullptr},
        {"capitals, a further column and a further table",
         {"CREATE TABLE Rooms (ROOM_NUMBER TEXT, Room_Pax INT, book_pax INT, book_baby INT, double_bed INT, arrival REAL, "
          "departure REAL, floor INT)",
          programTables[1], programTables[2], programTables[3], "CREATE TABLE invoices (id INT)"},
         "English",
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without removing it, each case would add its statements to the previous case's file.
        QFile::remove(QStringLiteral("tersolins.db"));
        sqlite3 *file = nullptr;
        // sqlite3_open creates the file; with no statements it stays empty, which is the "an empty
        // file" case.
        ASSERT_EQ(sqlite3_open("tersolins.db", &file), SQLITE_OK);
        for (const char *sql : c.statements)
            EXPECT_EQ(sqlite3_exec(file, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
        sqlite3_close(file);
        // Taken before the program runs, so refused files can be compared byte for byte.
        const QByteArray before = readFile("tersolins.db");
        writeSqliteIni(QLatin1String(c.language));
        // Reports from earlier cases are cleared so each case is checked alone.
        prompter.errors.clear();
        prompter.messages.clear();
        {
            Tersolins program;
            ASSERT_TRUE(program.createWindows());
            program.mainWindow()->show();
            if (c.message) {
                EXPECT_EQ(prompter.errors,
                          QStringList{QString::fromUtf8(c.message).arg(QFileInfo(QStringLiteral("tersolins.db")).absoluteFilePath())});
                EXPECT_FALSE(program.mainWindow()->UniConn().isOpen());
            } else {
                EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
                ASSERT_TRUE(program.mainWindow()->UniConn().isOpen());
                // Opened files, including empty ones, end up with every program table and column.
                EXPECT_EQ(ProgramSchema::ofSqlite(sqliteHandle(program.mainWindow()->UniConn())).missing(), QStringList());
            }
        }
        // Only refused files must stay as they were; opened empty files gained the four tables.
        if (c.message) {
            EXPECT_EQ(readFile("tersolins.db"), before);
        }
    }
}

TEST_F(FirstStart, TwoCopiesOpeningOneNewFileBothFindTheTables)
{
    // The program's tables as a first opening makes them.
    QStringList tables;
    {
        // A first opening of a new file, whose table definitions are then read back from
        // sqlite_master.
        Database model(QStringLiteral("model"));
        model.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QStringLiteral("model.db"));
        // Entries without sql, such as automatic indexes, and SQLite's internal objects are left
        // out.
        QSqlQuery ddl = model.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%'"));
        while (ddl.next())
            tables << ddl.value(0).toString();
    }
    ASSERT_FALSE(tables.isEmpty());

    // The other copy makes them in the new file and has not committed yet
    // when this one opens the file; it commits while this one waits.
    std::promise<void> making;
    // The other copy uses raw SQLite in its own thread; BEGIN IMMEDIATE takes the write lock
    // before the tables are created, so they are invisible to this copy until COMMIT.
    std::thread other([&] {
        sqlite3 *file = nullptr;
        sqlite3_open("tersolins.db", &file);
        sqlite3_busy_timeout(file, 10000);
        sqlite3_exec(file, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const QString &sql : tables)
            EXPECT_EQ(sqlite3_exec(file, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
        // Signalled after the tables exist but before commit, leaving about 300 ms in which the
        // open below runs.
        making.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(sqlite3_exec(file, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
        sqlite3_close(file);
    });
    making.get_future().wait();
    Database conn(QStringLiteral("second"));
    // The open must not fail or throw while the other copy holds the lock; the test expects it to
    // end with the committed tables.
    EXPECT_NO_THROW(conn.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QStringLiteral("tersolins.db")));
    // Joined before checking, so the commit has happened.
    other.join();
    ASSERT_TRUE(conn.isOpen());
    EXPECT_EQ(ProgramSchema::ofSqlite(sqliteHandle(conn)).missing(), QStringList());
}

TEST_F(EngineChange, SealedPasswordWithoutItsKeyFileNamesTheFile)
{
    TestMariaDb::createDatabase(QStringLiteral("t_missing_key"));
    const QString keyFile = path(QStringLiteral("config/tersolins/secret.key"));
    PasswordProtect::setKeyFilePath(keyFile);
    // Sealing with the key path set creates the key file, which the next line removes.
    const QString sealed = PasswordProtect::protect(TestMariaDb::adminPassword());
    ASSERT_TRUE(QFile::remove(keyFile));
    writeFile("User.ini", QStringLiteral("[Language]\nLanguage=English\n[Database]\nEngine=MySQL\n"
                                         "[MySQL]\nServer=%1\nUsername=%2\nPassword=%3\nDatabase=t_missing_key\n")
                              .arg(TestMariaDb::server(), TestMariaDb::adminUser(), sealed)
                              .toUtf8());
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    program.mainWindow()->show();
    // Reset before the checks so the path is cleared however they turn out.
    PasswordProtect::setKeyFilePath(QString());
    // The error names the key file's full path.
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("The database password cannot be opened: the key file \"%1\" is "
                                                          "missing. Enter the password again in User.ini.")
                                               .arg(keyFile)});
    EXPECT_FALSE(program.mainWindow()->UniConn().isOpen());
}

// A database whose name has the form of the program's temporaries is the
// database in use all the same: the start-up clean-up leaves it its journal,
// WAL and shared memory, however old. So the hot journal of a write killed
// half-way rolls that write back when the database opens, and committed rows
// that are only in the WAL stay.
class StartupCleanUp : public TempDirTest {};

TEST_F(StartupCleanUp, TheDatabaseInUseKeepsItsJournal)
{
    // The name has the shape of the program's temporary files, yet it is the database named in the
    // settings.
    const QString database = QStringLiteral(".tersolins-tmp-backup-hotel1");
    const struct {
        const char *mode;
        const char *setting;   // the settings' name of the database
        QStringList companions;
        // rooms is the count expected after the program opens the database.
        int rooms;   // once the program has opened the database; none has room_pax 9
    } cases[] = {
        {"rollback", ".tersolins-tmp-backup-hotel1", {"-journal"}, 2001},
        {"wal", ".tersolins-tmp-backup-hotel1", {"-wal", "-shm"}, 2},
        // SQLite names the journal after the file that the link leads to.
        {"rollback", "hotel.db", {"-journal"}, 2001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode + std::string(" ") + c.setting);
        // Removes the previous case's database and every companion file.
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(database + QLatin1String(suffix));
        const QString setting = QLatin1String(c.setting);
        if (setting != database) {
            // For the link case the settings name the link, while the companions are made beside
            // the file it leads to.
            ASSERT_TRUE(QFile::link(database, setting));
        }
        {
            Database seed(QStringLiteral("cleanup-seed"));
            openSqlite(seed, database);
            BoardCells::addRoom(seed, QStringLiteral("101"), 0, 0);
        }
        QProcess writer;
        // The helper writes in the given journal mode and prints "ready" at the point where it is
        // killed, leaving its companions on disk.
        writer.start(QStringLiteral(WRITE_HELPER), {setting, QLatin1String(c.mode)});
        ASSERT_TRUE(writer.waitForReadyRead(60000)) << writer.readAllStandardError().toStdString();
        ASSERT_EQ(writer.readAllStandardOutput(), QByteArray("ready\n"));
        writer.kill();
        writer.waitForFinished();
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        // The database and its companions are dated an hour back.
        std::filesystem::last_write_time(QFileInfo(database).filesystemAbsoluteFilePath(), old);
        for (const QString &suffix : c.companions) {
            ASSERT_TRUE(QFile::exists(database + suffix)) << suffix.toStdString();
            std::filesystem::last_write_time(QFileInfo(database + suffix).filesystemAbsoluteFilePath(), old);
        }

        // Every file counts as old for the clean-up, however recently changed.
        BackupRestore::setStaleBefore(QDateTime::currentDateTimeUtc().addSecs(3600));
        struct Reset {
            ~Reset() { BackupRestore::setStaleBefore(QDateTime()); }
        } reset;
        // The clean-up is given the setting's name and must leave the companions of that database
        // in place.
        BackupRestore::removeLeftovers(QString(), setting);
        for (const QString &suffix : c.companions)
            EXPECT_TRUE(QFile::exists(database + suffix)) << suffix.toStdString();

        // The whole start: the clean-up finds the database in the settings, then opens it.
        writeFile("User.ini", "[Language]\r\nLanguage=Greek\r\n[Database]\r\nEngine=SQLite\r\n[SQLite]\r\nServer=\r\n"
                              "Username=\r\nPassword=\r\nDatabase="
                      + setting.toUtf8() + "\r\n");
        Tersolins program;
        ASSERT_TRUE(program.createWindows());
        program.mainWindow()->show();
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        Database &conn = program.mainWindow()->UniConn();
        // The second count is of rows with room_pax 9, of which the case expects none.
        QSqlQuery rooms = conn.exec("SELECT COUNT(*), COUNT(CASE WHEN room_pax = 9 THEN 1 END) FROM rooms");
        ASSERT_TRUE(rooms.next());
        EXPECT_EQ(rooms.value(0).toInt(), c.rooms);
        EXPECT_EQ(rooms.value(1).toInt(), 0);
        // After the journal is rolled back or the WAL is read, the database must pass SQLite's
        // integrity check.
        QSqlQuery check = conn.exec("PRAGMA integrity_check");
        ASSERT_TRUE(check.next());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
    }
}
