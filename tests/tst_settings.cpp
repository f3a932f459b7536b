/*
 * Tests of the settings kept in User.ini. LoadSettings fills the Globals values from the file,
 * returns a report of the colours it could not read, and SaveSettings writes those values back.
 * IniFile reads and writes single keys, keeping the file's other lines byte for byte and its
 * code-page or UTF-8 text. Writers take the lock User.ini.lock beside the file, refuse values with
 * line breaks, and leave a whole file even when killed midway. Further tests cover DateValue day
 * numbers, byte-limited cutting in TextUtil, and the connection section with its sealed password.
 */
#include "TestSupport.h"
#include "AppError.h"
#include "ConnectionSettings.h"
#include "Globals.h"
#include "SettingsTexts.h"
#include "IniFile.h"
#include "ParametersFile.h"
#include "PasswordProtect.h"
#include "DateValue.h"
#include "TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Globals;

// The tests name the file as plain "User.ini" and also through path(), and later check
// QDir::current(). They rely on the working folder being the test's own temporary folder.
class Settings : public TempDirTest {};

TEST_F(Settings, MissingFileGivesDefaults)
{
    LoadSettings();
    EXPECT_EQ(RoomsBackgr, 15780518);
    // The unsigned pattern read as a signed 32-bit value is -2147483631, the text SaveSettings
    // writes for it at 555.
    EXPECT_EQ(CleanOldActions, qint32(0x80000011u));
    EXPECT_TRUE(OrientVertical);
    EXPECT_EQ(SortBy, 1);
    EXPECT_EQ(TopRow, 1);
    EXPECT_EQ(LeftCol, 1);
    EXPECT_EQ(Language, QStringLiteral("Greek"));
    EXPECT_TRUE(Engine.isEmpty());
    EXPECT_TRUE(BackupFolder.isEmpty());
}

TEST_F(Settings, ValueRules)
{
    writeFile("User.ini",
              "[Tersolins]\r\nOrientVertical=true\r\nSortBy=abc\r\nTopRow=-4\r\nLeftCol=\r\n"
              "[Language]\r\nLanguage=English   \r\n"
              "[Database]\r\nEngine=SQLiteSQLite\r\n"
              "[Backup]\r\nBackupFolder=  C:\\Data, x; y  \r\n");
    LoadSettings();
    // "true" does not start with "1", so it reads as false rather than taking the default of true.
    EXPECT_FALSE(OrientVertical);   // only a leading "1" is true
    // A value that is not a number leaves the default, 1; an empty LeftCol does the same. A
    // negative TopRow, -4, is kept as read.
    EXPECT_EQ(SortBy, 1);
    EXPECT_EQ(TopRow, -4);
    EXPECT_EQ(LeftCol, 1);
    EXPECT_EQ(Language, QStringLiteral("English   "));   // blanks kept: not "English" exactly
    EXPECT_FALSE(IsGreek());
    // Engine keeps its first ten characters: "SQLiteSQLite" becomes "SQLiteSQLi".
    EXPECT_EQ(Engine, QStringLiteral("SQLiteSQLi"));
    // BackupFolder is taken as written, with its blanks, commas and semicolons kept.
    EXPECT_EQ(BackupFolder, QStringLiteral("  C:\\Data, x; y  "));

    writeFile("User.ini", "[Tersolins]\r\nOrientVertical=\r\n[Language]\r\nLanguage=ΕλληνικάΕλληνικάXY\r\n");
    LoadSettings();
    // An empty OrientVertical takes the default, true, instead of reading as false.
    EXPECT_TRUE(OrientVertical);
    // Language is cut to 20 bytes of UTF-8. Each Greek letter takes 2 bytes, so exactly ten
    // letters remain and no letter is split.
    EXPECT_EQ(Language, QStringLiteral("ΕλληνικάΕλ"));   // 20 bytes, no character split
}

TEST_F(Settings, BadColourTakesItsDefaultAndTheRestLoads)
{
    // The globals are set to other values first, so the checks show the defaults being restored,
    // not earlier values kept.
    RoomsColor = 7;
    DatesColor = 8;
    OrientVertical = false;
    writeFile("User.ini", "[Colors]\r\nRoomsBackgr=123\r\nRoomsColor=red\r\nDatesBackgr=5\r\nDatesColor=\r\n"
                          "[Tersolins]\r\nOrientVertical=1\r\nTopRow=40\r\n[Language]\r\nLanguage=English\r\n");
    // One line per unreadable colour, in file order, joined with '\n'. The report is in English
    // because the same file sets Language=English.
    EXPECT_EQ(LoadSettings(),
              QStringLiteral("The colour RoomsColor in User.ini is not a whole number (\"red\"): the default colour is used.\n"
                             "The colour DatesColor in User.ini is not a whole number (\"\"): the default colour is used."));
    EXPECT_EQ(RoomsBackgr, 123);
    // The colours that failed take their defaults; the valid ones, 123 and 5, are kept.
    EXPECT_EQ(RoomsColor, 255);
    EXPECT_EQ(DatesBackgr, 5);
    EXPECT_EQ(DatesColor, 16711680);
    EXPECT_TRUE(OrientVertical);
    EXPECT_EQ(TopRow, 40);
    EXPECT_EQ(Language, QStringLiteral("English"));

    writeFile("User.ini", "[Colors]\r\nRoomsColor=κόκκινο\r\n");
    // With no Language key the default language applies, and the report comes in Greek.
    EXPECT_EQ(LoadSettings(), QStringLiteral("Το χρώμα RoomsColor στο User.ini δεν είναι ακέραιος αριθμός (\"κόκκινο\"): "
                                             "χρησιμοποιείται το αρχικό χρώμα."));
    writeFile("User.ini", "[Colors]\r\nRoomsColor=65280\r\n");
    // A file whose colours all read gives an empty report.
    EXPECT_EQ(LoadSettings(), QString());
    EXPECT_EQ(RoomsColor, 65280);
}

TEST_F(Settings, NumbersAreReadWithoutTheBlanksAroundThem)
{
    struct Case {
        const char *text;
        qint32 value;   // what the colour and TopRow read
        bool read;      // false: the default, and the colour reported
    };
    // Blanks and tabs around a number are ignored, and a leading '+' is accepted. A blank inside,
    // only blanks, a hex prefix, or 2147483648 (one past the largest qint32) is refused.
    const Case cases[] = {
        {"65280 ", 65280, true},
        {"  65280", 65280, true},
        {"\t-7\t", -7, true},
        {"+12   ", 12, true},
        {"65 280", 0, false},
        {"   ", 0, false},
        {"0x10 ", 0, false},
        {"2147483648 ", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        writeFile("User.ini", QByteArray("[Colors]\r\nRoomsColor=") + c.text + "\r\n[Tersolins]\r\nTopRow=" + c.text + "\r\n[Language]\r\nLanguage=English\r\n");
        const QString report = LoadSettings();
        // A refused value gives the colour its default, 255, and TopRow its default, 1.
        EXPECT_EQ(RoomsColor, c.read ? c.value : 255);
        EXPECT_EQ(TopRow, c.read ? c.value : 1);
        EXPECT_EQ(report.isEmpty(), c.read) << report.toStdString();
        // What was read is what the close writes back.
        SaveSettings();
        LoadSettings();
        EXPECT_EQ(RoomsColor, c.read ? c.value : 255);
    }
}

TEST_F(Settings, SaveWritesOnlyItsKeysAndKeepsTheRest)
{
    writeFile("User.ini",
              "; the hotel's settings\r\n[Language]\r\nLanguage=English\r\n\r\n[Custom]\r\nMine = kept as is \r\n");
    LoadSettings();
    SaveSettings();
    const QString text = QString::fromUtf8(readFile("User.ini"));
    // The original text, including its comment and the custom key with its blanks, is still at the
    // start of the file. The keys the program writes follow after it.
    EXPECT_TRUE(text.startsWith(QStringLiteral("; the hotel's settings\r\n[Language]\r\nLanguage=English\r\n\r\n[Custom]\r\nMine = kept as is \r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("CleanOldActions=-2147483631\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("CleanFutureActions=32768\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Tersolins]\r\nOrientVertical=1\r\nSortBy=1\r\nTopRow=1\r\nLeftCol=1")));
    // Engine was empty after loading, and no Engine key is written.
    EXPECT_FALSE(text.contains(QStringLiteral("Engine")));
}

TEST_F(Settings, LowerCaseNameReachesTheSameFile)
{
    writeFile("User.ini", "[Language]\nLanguage=English\n");
    IniFile lower(QStringLiteral("user.ini"));
    // The lower-case file name, section and key names reach the existing User.ini and its entries.
    EXPECT_EQ(lower.readString(QStringLiteral("language"), QStringLiteral("LANGUAGE")), QStringLiteral("English"));
    lower.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("Greek"));
    // The write changes the value in User.ini itself, keeping its LF line ends, and creates no
    // second file named user.ini.
    EXPECT_EQ(readFile("User.ini"), QByteArray("[Language]\nLanguage=Greek\n"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("user.ini")));
}

// Root writes whatever a file's mode says: there the file is made read-only
// by a read-only bind mount of it over itself.
TEST_F(Settings, ReadOnlyFileReportsAnError)
{
    writeFile("User.ini", "[Language]\nLanguage=English\n");
    const ReadOnlyPath readOnly(path("User.ini"));
    // ReadOnlyPath reports in made whether it could make the file read-only. Without that, the
    // test has nothing to check and is skipped.
    if (!readOnly.made)
        GTEST_SKIP() << "the file's mode does not bind these rights and mount --bind failed";
    // The failed save throws SettingsError and leaves the file's bytes untouched.
    EXPECT_THROW(SaveSettings(), SettingsError);
    EXPECT_EQ(readFile("User.ini"), QByteArray("[Language]\nLanguage=English\n"));
}

// "User.ini" as Greek Windows writes it: the code page, CR LF, one line with LF alone and no line end at the end.
const QByteArray CodePageIni = QByteArray("; \xd1\xf5\xe8\xec\xdf\xf3\xe5\xe9\xf2 \xee\xe5\xed\xef\xe4\xef\xf7\xe5\xdf\xef\xf5\r\n"
                                          "[Backup]\r\nBackupFolder=C:\\\xc1\xed\xf4\xdf\xe3\xf1\xe1\xf6\xe1\r\n"
                                          "[\xc4\xe9\xea\xdc \xec\xef\xf5]\nOwner=\xd3\xdc\xe2\xe2\xe1\xf2   \r\n"
                                          "[Language]\r\nLanguage=English");

TEST_F(Settings, CodePageFileKeepsItsUntouchedLinesByteForByte)
{
    writeFile("User.ini", CodePageIni);
    // The code-page file loads with no report, and its values come back as Unicode text.
    EXPECT_EQ(LoadSettings(), QString());
    EXPECT_EQ(BackupFolder, QStringLiteral("C:\\Αντίγραφα"));
    EXPECT_EQ(IniFile("User.ini").readString(QStringLiteral("Δικά μου"), QStringLiteral("Owner")), QStringLiteral("Σάββας   "));
    SaveSettings();
    {
        IniFile ini("User.ini");
        ini.writeString(QStringLiteral("Printers"), QStringLiteral("Printer"), QStringLiteral("Εκτυπωτής"));
        // A character the code page lacks: that one line goes in UTF-8.
        ini.writeString(QStringLiteral("Printers"), QStringLiteral("PrinterPDF"), QStringLiteral("Принтер"));
    }
    const QByteArray saved = readFile("User.ini");
    // The file ended without a line end, so the save closes the last line with CR LF, leaves one
    // blank line, and then appends its sections. The bytes before that are unchanged.
    ASSERT_TRUE(saved.startsWith(CodePageIni + "\r\n\r\n[Colors]\r\nRoomsBackgr=15780518\r\n")) << saved.toStdString();
    // Both keys go in one new section. The code-page letters are stored as code-page bytes, while
    // the line whose characters the code page lacks is stored in UTF-8.
    EXPECT_TRUE(saved.endsWith("[Printers]\r\nPrinter=\xc5\xea\xf4\xf5\xf0\xf9\xf4\xde\xf2\r\nPrinterPDF="
                               + QStringLiteral("Принтер").toUtf8() + "\r\n"));
    const IniFile ini("User.ini");
    EXPECT_EQ(ini.readString(QStringLiteral("Printers"), QStringLiteral("Printer")), QStringLiteral("Εκτυπωτής"));
    EXPECT_EQ(ini.readString(QStringLiteral("Printers"), QStringLiteral("PrinterPDF")), QStringLiteral("Принтер"));
    EXPECT_EQ(ini.readString(QStringLiteral("Backup"), QStringLiteral("BackupFolder")), QStringLiteral("C:\\Αντίγραφα"));

    // A changed value in the code page's own letters stays in the code page.
    IniFile("User.ini").writeString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"), QStringLiteral("D:\\Ασφάλεια"));
    // The new value is stored in code-page bytes, and the next section header follows unchanged.
    EXPECT_TRUE(readFile("User.ini").contains("[Backup]\r\nBackupFolder=D:\\\xc1\xf3\xf6\xdc\xeb\xe5\xe9\xe1\r\n[\xc4"));
}

TEST_F(Settings, ValueWithALineBreakIsRefusedBeforeAnythingIsWritten)
{
    writeFile("User.ini", "[Backup]\r\nBackupFolder=/srv/backup\r\n");
    // A lone LF, a lone CR and a CR LF each count as a line break, at the end of a value or inside
    // it.
    for (const QString &value : {QStringLiteral("/srv/new\n[Database]\nEngine=MySQL"), QStringLiteral("/srv/new\r"),
                                 QStringLiteral("/srv/new\r\n"), QStringLiteral("\n")}) {
        IniFile ini("User.ini");
        // The refusal applies to an existing key and to a new section alike. The stored value and
        // the file's bytes stay the same.
        EXPECT_THROW(ini.writeString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"), value), LineBreakError);
        EXPECT_THROW(ini.writeString(QStringLiteral("Other"), QStringLiteral("Key"), value), LineBreakError);
        EXPECT_EQ(ini.readString(QStringLiteral("Backup"), QStringLiteral("BackupFolder")), QStringLiteral("/srv/backup"));
        EXPECT_EQ(readFile("User.ini"), QByteArray("[Backup]\r\nBackupFolder=/srv/backup\r\n"));
    }
}

// Two copies of the program in one folder: each read the file at its start,
// and each writes a key of its own later. Both keys stay.
TEST_F(Settings, TwoProgramsWritingTheFileKeepEachOthersKeys)
{
    writeFile("User.ini", "[Language]\nLanguage=English\n");
    IniFile first("User.ini");
    IniFile second("user.ini");
    // Both objects were opened before either wrote. The check at 640 shows the first object's
    // later writes did not drop the key the second one added.
    second.writeString(QStringLiteral("Printers"), QStringLiteral("Printer"), QStringLiteral("Laser"));
    first.writeString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"), QStringLiteral("/srv/backup"));
    first.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("Greek"));
    const IniFile now("User.ini");
    EXPECT_EQ(now.readString(QStringLiteral("Printers"), QStringLiteral("Printer")), QStringLiteral("Laser"));
    EXPECT_EQ(now.readString(QStringLiteral("Backup"), QStringLiteral("BackupFolder")), QStringLiteral("/srv/backup"));
    EXPECT_EQ(now.readString(QStringLiteral("Language"), QStringLiteral("Language")), QStringLiteral("Greek"));
    // The lock file is removed once each write ends.
    EXPECT_FALSE(QFile::exists(path("User.ini.lock")));
}

// Another program in the middle of its write holds the file's lock: the write
// waits, then gives up with a reason and the file stays as it was.
TEST_F(Settings, AWriteWhileAnotherProgramHoldsTheLockChangesNothing)
{
    writeFile("User.ini", "[Language]\nLanguage=English\n");
    QLockFile other(path("User.ini.lock"));
    // tryLock(0) takes the lock at once or fails; the test needs it held for the whole write.
    ASSERT_TRUE(other.tryLock(0));
    try {
        IniFile("User.ini").writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("Greek"));
        ADD_FAILURE() << "the write went past another program's lock";
    } catch (const SettingsError &e) {
        // The error text names the lock being held, in the language currently set.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(SettingsTexts::settingsBeingWritten(Globals::IsGreek()))) << e.what();
    }
    EXPECT_EQ(readFile("User.ini"), QByteArray("[Language]\nLanguage=English\n"));
}

#ifdef Q_OS_UNIX
// A program killed while it held the lock (in the middle of its write) leaves
// the lock behind; the next write takes it over, and no temporary is left.
TEST_F(Settings, ALockLeftByAKilledProgramIsTakenOver)
{
    writeFile("User.ini", "[Language]\nLanguage=English\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the lock under a relative name, so it lies in the shared working folder.
        // It is then killed while holding the lock, which leaves the lock file behind.
        QLockFile held(QStringLiteral("User.ini.lock"));
        held.tryLock(0);
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The lock is still there when the write starts, so the write has to take it over.
    ASSERT_TRUE(QFile::exists(path("User.ini.lock")));
    IniFile("User.ini").writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("Greek"));
    EXPECT_EQ(readFile("User.ini"), QByteArray("[Language]\nLanguage=Greek\n"));
    // Only User.ini remains: the taken-over lock and any temporary file are gone.
    EXPECT_EQ(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{"User.ini"});
}

// A program killed while it writes keys, at whatever moment: the file is the
// former one or a later one, whole, and the next write works.
TEST_F(Settings, ASettingsWriteKilledLeavesTheFileWhole)
{
    writeFile("User.ini", "[Language]\nLanguage=English\n");
    const QByteArray before = readFile("User.ini");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int k = 0;; ++k)
            IniFile("User.ini").writeString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"), QString(200000, QLatin1Char(char('a' + k % 26))));
    }
    // Killed once it has written a few times, in the middle of one of its writes or between two.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile("User.ini").contains("BackupFolder=c"); }, 20000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    const IniFile after("User.ini");
    EXPECT_EQ(after.readString(QStringLiteral("Language"), QStringLiteral("Language")), QStringLiteral("English"));
    const QString value = after.readString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"));
    ASSERT_EQ(value.size(), 200000);
    // The value is 200000 copies of one letter: the file holds one whole write, never a mix of
    // two.
    EXPECT_EQ(value, QString(200000, value[0]));
    QStringList left = QDir::current().entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("User.ini.lock"));   // a lock left by the killed write
    EXPECT_EQ(left, QStringList{"User.ini"});
    // The next write works despite the lock the killed child may have left, and removes that lock.
    IniFile("User.ini").writeString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"), QStringLiteral("/srv"));
    EXPECT_EQ(IniFile("User.ini").readString(QStringLiteral("Backup"), QStringLiteral("BackupFolder")), QStringLiteral("/srv"));
    EXPECT_FALSE(QFile::exists(path("User.ini.lock")));
    // The file differs from the one at the start, so some write before the kill did complete.
    EXPECT_NE(before, readFile("User.ini"));
}

// "User.ini" is a symbolic link to a writable file in another folder, and the
// working folder takes no new file: every writer writes through the link, with
// its lock beside the file it writes, and the link stays.
TEST_F(Settings, AUserIniLinkedFromAFolderThatCannotBeWrittenIsWrittenThroughTheLink)
{
    ASSERT_TRUE(QDir().mkdir(path("work")));
    ASSERT_TRUE(QDir().mkdir(path("kept")));
    writeFile("kept/settings.ini", "[Language]\nLanguage=English\n");
    const QString link = path("work/User.ini");
    ASSERT_TRUE(QFile::link(path("kept/settings.ini"), link));
    // With the working folder read-only, no lock or temporary file can be made there. Writes
    // succeed only by working beside the link's target.
    const ReadOnlyPath readOnly(path("work"));
    if (!readOnly.made)
        GTEST_SKIP() << "the folder's mode does not bind these rights and mount --bind failed";

    IniFile(link).writeString(QStringLiteral("Printers"), QStringLiteral("Printer"), QStringLiteral("Laser"));
    ParametersFile editor(link);
    ASSERT_TRUE(editor.load());
    // The editor saves its whole text with one section added. The checks at 739 and 740 show it
    // kept the key IniFile wrote before it.
    EXPECT_TRUE(editor.save(editor.text() + QStringLiteral("\n[Backup]\nBackupFolder=/srv"))) << editor.errorString().toStdString();

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const IniFile now(link);
    EXPECT_EQ(now.readString(QStringLiteral("Printers"), QStringLiteral("Printer")), QStringLiteral("Laser"));
    EXPECT_EQ(now.readString(QStringLiteral("Backup"), QStringLiteral("BackupFolder")), QStringLiteral("/srv"));
    EXPECT_EQ(now.readString(QStringLiteral("Language"), QStringLiteral("Language")), QStringLiteral("English"));
    // Only settings.ini is left in the target's folder, so the locks and temporaries made beside
    // it were removed.
    EXPECT_EQ(QDir(path("kept")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"settings.ini"});
}
#endif

TEST(DateValueTest, DayCountsAndTexts)
{
    // Day 0 is 1899-12-30, and 2015-01-01 is day 42005.
    EXPECT_EQ(DateValue::fromDate(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(DateValue::fromDate(QDate(2015, 1, 1)), 42005);
    EXPECT_EQ(DateValue::toDate(46000), QDate(2025, 12, 9));
    // The fraction of a day is ignored: 46000.75 is still 2025-12-09.
    EXPECT_EQ(DateValue::toDate(46000.75), QDate(2025, 12, 9));
    double back = 0;
    // The short date text for a day number parses back to the same whole number.
    ASSERT_TRUE(DateValue::parseShortDate(DateValue::shortDateText(46000), back));
    EXPECT_EQ(back, 46000);
}

TEST(TextUtilTest, CutsWholeCharacters)
{
    EXPECT_EQ(TextUtil::cutBytes(QStringLiteral("abc"), 2), QStringLiteral("ab"));
    // Each Greek letter takes two bytes in UTF-8. A limit of 5 keeps two letters (4 bytes) rather
    // than splitting the third, and a limit of 1 keeps nothing.
    EXPECT_EQ(TextUtil::cutBytes(QStringLiteral("αβγ"), 5), QStringLiteral("αβ"));
    EXPECT_EQ(TextUtil::cutBytes(QStringLiteral("αβγ"), 6), QStringLiteral("αβγ"));
    EXPECT_EQ(TextUtil::cutBytes(QStringLiteral("α"), 1), QString());
}

// The connection keys: the password sealed in the file and clear when read
// back; completeness judged on the stored values, so that a sealed password
// counts without being opened.
TEST_F(Settings, ConnectionSectionRoundTrip)
{
    PasswordProtect::setKeyFilePath(path(QStringLiteral("config/tersolins/secret.key")));
    struct ResetKeyPath {
        // The destructor sets the key path back to empty even when an assertion ends the test
        // early, so later tests use the default path.
        ~ResetKeyPath() { PasswordProtect::setKeyFilePath(QString()); }
    } resetKeyPath;
    const ConnectionSettings written{QStringLiteral("db.example"), QStringLiteral("desk"),
                                     QStringLiteral("secret"), QStringLiteral("hotel")};
    {
        IniFile ini(QStringLiteral("User.ini"));
        // A file without the section is incomplete.
        EXPECT_FALSE(ConnectionSettings::isComplete(ini, QStringLiteral("MySQL")));
        ConnectionSettings::writeEngine(ini, QStringLiteral("MySQL"));
        written.write(ini, QStringLiteral("MySQL"));
    }
    const IniFile ini(QStringLiteral("User.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("MySQL"), QStringLiteral("Server")), QStringLiteral("db.example"));
    EXPECT_EQ(ini.readString(QStringLiteral("MySQL"), QStringLiteral("Username")), QStringLiteral("desk"));
    EXPECT_EQ(ini.readString(QStringLiteral("MySQL"), QStringLiteral("Database")), QStringLiteral("hotel"));
    // The stored password differs from the clear one, yet isComplete at 786 accepts it without
    // opening it.
    EXPECT_NE(ini.readString(QStringLiteral("MySQL"), QStringLiteral("Password")), QStringLiteral("secret"));
    EXPECT_TRUE(ConnectionSettings::isComplete(ini, QStringLiteral("MySQL")));
    // Completeness is judged per section: the SQLite section was never written.
    EXPECT_FALSE(ConnectionSettings::isComplete(ini, QStringLiteral("SQLite")));
    EXPECT_EQ(ConnectionSettings::readEngine(ini), QStringLiteral("MySQL"));
    const ConnectionSettings read = ConnectionSettings::read(ini, QStringLiteral("MySQL"));
    EXPECT_EQ(read.server, written.server);
    EXPECT_EQ(read.userName, written.userName);
    // Reading the section gives back the clear password that was written.
    EXPECT_EQ(read.password, written.password);
    EXPECT_EQ(read.database, written.database);
}
