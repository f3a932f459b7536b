/*
 * Tests the settings side of the program: the helpers that need no window, then the colours,
 * backup folder, printers, parameters editor, about and help dialogs of the running program. Each
 * dialog is driven through prompter.dialogHandlers: a handler is pushed before its menu item is
 * triggered, plays the user on the dialog the program opens, and returns the dialog's result,
 * while prompter records the dialogs, questions, messages and errors shown. Settings are checked
 * in two places, the Globals variables and the User.ini file in the test's folder, and
 * LoadSettings copies the file into the variables. On Unix, FileSizeLimit makes writes fail
 * part-way, as on a full disk.
 */
#include "TestSupport.h"
#include "BoardCells.h"
#include "BoardColors.h"
#include "ColorButton.h"
#include "AppError.h"
#include "ColorValue.h"
#include "DateValue.h"
#include "DirectoryEdit.h"
#include "Globals.h"
#include "HelpPages.h"
#include "IniFile.h"
#include "ParametersFile.h"
#include "PrinterChoice.h"
#include "SettingsTexts.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Globals;

namespace {

// Object names of the colour dialog's twelve buttons; Defaults holds the code each one starts
// with, at the same index.
const char *const ColorButtons[12] = {
    "cbtnRoomsBackgr", "cbtnRoomsColor", "cbtnDatesBackgr", "cbtnDatesColor", "cbtnTodayColor",
    "cbtnArrDepartBackgr", "cbtnArrivalColor", "cbtnDepartureColor", "cbtnCleanCellSelect",
    "cbtnCleanOldActions", "cbtnCleanTodayActions", "cbtnCleanFutureActions"};

// Colour codes with red in the lowest byte: 15780518 is QColor(166, 202, 240), since 240·65536 +
// 202·256 + 166 = 15780518. The tenth does not fit a positive qint32, so the file holds it as
// -2147483631.
const qint32 Defaults[12] = {15780518, 255, 15780518, 16711680, 255, 9830399,
                             16711680, 255, 16776960, qint32(0x80000011u), 255, 32768};

#ifdef Q_OS_UNIX
// Every file write fails beyond `bytes` while the object lives, as on a full disk.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one read from m_old, so the destructor can put
    // the former limit back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Keeps the former limit so the destructor restores exactly what was there.
        getrlimit(RLIMIT_FSIZE, &m_old);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // test process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Limit and handler go back in this order once the object leaves scope, so the file checks
    // after the block can read and write freely.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
private:
    // The limit in force before the constructor, restored whole.
    rlimit m_old{};
    // The SIGXFSZ handler replaced by SIG_IGN, given back by the destructor.
    void (*m_oldHandler)(int) = nullptr;
};
#endif

}

// ---------------------------------------------------------------------------
// Widget-free parts

class DialogCore : public TempDirTest {};

// Each case is checked both ways: the colour becomes its code, and the code gives back the same
// colour in RGB.
TEST_F(DialogCore, ChosenColoursBecomeCodesThatReadBack)
{
    // A colour and the code expected for it, for example QColor(1, 2, 3) becomes 0x030201, red in
    // the low byte.
    struct Case {
        QColor color;
        qint32 code;
    };
    const Case cases[] = {
        {QColor(255, 0, 0), 255},
        {QColor(0, 0, 255), 16711680},
        {QColor(0, 128, 0), 32768},
        {QColor(166, 202, 240), 15780518},
        {QColor(0, 255, 255), 16776960},
        {QColor(1, 2, 3), 0x030201},
        {QColor::fromHsv(120, 255, 128), 32768},   // any colour model gives its RGB code
    };
    // toRgb makes the HSV case compare equal to the RGB colour the code reads back as.
    for (const Case &c : cases) {
        EXPECT_EQ(ColorValue::fromQColor(c.color), c.code) << c.color.name().toStdString();
        EXPECT_EQ(ColorValue::toQColor(c.code), c.color.toRgb());
    }
}

// The window system may make the colour chooser's window as small as the user
// drags it, below the dialog's own minimum: drawn a few pixels small and then
// large again, the chooser still works.
TEST_F(DialogCore, ColourChooserResizedToAFewPixelsAndBackStillWorks)
{
    // The button starts on red (255), so the check at the end shows the chooser's answer was
    // taken.
    ColorButton button;
    button.setColorCode(255);
    // The handler gets the button's QColorDialog, shows it for real and shrinks its native window
    // one pixel at a time down to 1×1.
    prompter.dialogHandlers.push_back([](QDialog &chooser) {
        chooser.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&chooser));
        QWindow *window = chooser.windowHandle();
        // Events are processed and the dialog repainted at every size, so each size is laid out
        // and drawn before the next.
        for (int side = 200; side >= 1; --side) {
            window->resize(side, side);
            QCoreApplication::processEvents();
            chooser.repaint();
        }
        // Back at a normal size, the chooser must still take a colour and accept.
        window->resize(600, 500);
        QCoreApplication::processEvents();
        chooser.repaint();
        static_cast<QColorDialog &>(chooser).setCurrentColor(QColor(1, 2, 3));
        return int(QDialog::Accepted);
    });
    // The chooser is opened by the button; the handler above answers it.
    button.choose();
    EXPECT_EQ(prompter.dialogs, QStringList{"dlgColor"});
    EXPECT_EQ(button.colorCode(), 0x030201);
}

// indexOf looks for the stored name exactly: the last entry equal to it wins, else the first
// entry, and -1 when nothing is installed.
TEST_F(DialogCore, StoredPrinterSelectsItsLastEntryElseTheFirst)
{
    struct Case {
        QStringList printers;
        const char *stored;
        int index;
    };
    // With {"PDF", "Laser", "PDF"} the stored "PDF" is found at index 2, not 0.
    const Case cases[] = {
        {{}, "PDF", -1},
        {{}, "", -1},
        {{"Laser", "PDF"}, "PDF", 1},
        {{"Laser", "PDF"}, "Gone", 0},
        {{"Laser", "PDF"}, "", 0},
        {{"Laser", "PDF"}, "pdf", 0},          // exact case only
        {{"Laser", "PDF"}, "PDF ", 0},         // no trimming
        {{"PDF", "Laser", "PDF"}, "PDF", 2},   // the later twin wins
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrinterChoice::indexOf(c.printers, QLatin1String(c.stored)), c.index) << c.stored;
}

// Loading and saving the text unchanged must write the file back byte for byte, whatever its line
// ends, byte order mark, long lines, blanks or code page.
TEST_F(DialogCore, ParametersFileWrittenBackUnchangedKeepsEveryByte)
{
    // Cases include CR LF with blanks around a value, bare LF, a byte order mark, a 600-character
    // line, a tab and a no-break space, and a code page file with mixed line ends and no final
    // line end.
    const QByteArray files[] = {
        "[Language]\r\nLanguage=Greek\r\n\r\n; σχόλιο\r\n[Backup]\r\nBackupFolder=  C:\\Αντίγραφα  \r\n",
        "[Language]\nLanguage=English\n[Colors]\nRoomsColor=255\n",
        "\xEF\xBB\xBF[Language]\r\nLanguage=Greek\r\n",
        "[Backup]\nBackupFolder=/srv/" + QByteArray(600, 'x') + "\n",
        "a\xC2\xA0non-breaking\tand tab\n\n\n",
        // Greek Windows' code page, mixed line ends and no line end at the end.
        "; \xd3\xf7\xfc\xeb\xe9\xef\r\n[Backup]\nBackupFolder=C:\\\xc1\xed\xf4\xdf\xe3\xf1\xe1\xf6\xe1\r\n\xaa\xff",
    };
    // Each case writes the bytes, loads them, and saves the loaded text as it is.
    for (const QByteArray &bytes : files) {
        writeFile(QStringLiteral("User.ini"), bytes);
        ParametersFile file;
        ASSERT_TRUE(file.load());
        // In the editor's text every line end is a bare LF, whatever the file used.
        EXPECT_FALSE(file.text().contains(QLatin1Char('\r')));
        ASSERT_TRUE(file.save(file.text()));
        EXPECT_EQ(readFile(QStringLiteral("User.ini")), bytes);
    }
}

// A file with a byte order mark and CR LF ends whose last line has none: an edited text keeps the
// mark and CR LF.
TEST_F(DialogCore, ParametersFileEditedKeepsItsLineEndsAndMark)
{
    // The last line here has no line end; after the edit it gets one.
    writeFile(QStringLiteral("User.ini"), "\xEF\xBB\xBF[Language]\r\nLanguage=Greek\r\n[Colors]\r\nRoomsColor=255");
    ParametersFile file;
    ASSERT_TRUE(file.load());
    // The editor sees no byte order mark and no CR.
    EXPECT_EQ(file.text(), QStringLiteral("[Language]\nLanguage=Greek\n[Colors]\nRoomsColor=255"));
    ASSERT_TRUE(file.save(QStringLiteral("[Language]\nLanguage=English\n[Colors]\nRoomsColor=255\nRoomsBackgr=1")));
    // The last line gets its line end like every other.
    EXPECT_EQ(readFile(QStringLiteral("User.ini")),
              "\xEF\xBB\xBF[Language]\r\nLanguage=English\r\n[Colors]\r\nRoomsColor=255\r\nRoomsBackgr=1\r\n");
    // Saving an empty text leaves the byte order mark alone in the file.
    ASSERT_TRUE(file.save(QString()));
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), "\xEF\xBB\xBF");
}

// A file in a single-byte code page shows as Greek text; saved after an edit, its unchanged
// comment keeps its original bytes.
TEST_F(DialogCore, ParametersFileInTheCodePageIsShownInGreekAndKeepsItsOtherLines)
{
    // These bytes are kept apart so the saved file can be checked to hold them unchanged.
    const QByteArray comment = "; \xd3\xf7\xfc\xeb\xe9\xef\r\n";
    writeFile(QStringLiteral("User.ini"), comment + "[Backup]\r\nBackupFolder=C:\\\xc1\xed\xf4\xdf\xe3\xf1\xe1\xf6\xe1\r\n");
    ParametersFile file;
    ASSERT_TRUE(file.load());
    EXPECT_EQ(file.text(), QStringLiteral("; Σχόλιο\n[Backup]\nBackupFolder=C:\\Αντίγραφα"));
    // Two lines are added before the comment and the folder's value is changed.
    ASSERT_TRUE(file.save(QStringLiteral("[Language]\nLanguage=Greek\n; Σχόλιο\n[Backup]\nBackupFolder=C:\\Ασφάλεια")));
    // The added lines and the changed value come out in the same code page with CR LF ends, and
    // the comment line is the same bytes as before.
    EXPECT_EQ(readFile(QStringLiteral("User.ini")),
              "[Language]\r\nLanguage=Greek\r\n" + comment + "[Backup]\r\nBackupFolder=C:\\\xc1\xf3\xf6\xdc\xeb\xe5\xe9\xe1\r\n");
}

// A lower-case user.ini is read and written in place, and no second file named User.ini appears.
TEST_F(DialogCore, ParametersFileFoundWhateverTheCaseOfItsName)
{
    writeFile(QStringLiteral("user.ini"), "[Language]\nLanguage=English\n");
    ParametersFile file;
    ASSERT_TRUE(file.load());
    EXPECT_EQ(file.text(), QStringLiteral("[Language]\nLanguage=English"));
    ASSERT_TRUE(file.save(QStringLiteral("[Language]\nLanguage=Greek")));
    // Only the lower-case file is in the folder after the save.
    EXPECT_EQ(QDir::current().entryList(QDir::Files), QStringList{QStringLiteral("user.ini")});
    EXPECT_EQ(readFile(QStringLiteral("user.ini")), "[Language]\nLanguage=Greek\n");
}

// Another copy of the program writes a key while the editor shows the file:
// the editor's text is not written over it, whether the file was there or not.
TEST_F(DialogCore, ParametersFileChangedMeanwhileIsNotWrittenOver)
{
    // Run once with a file there before the load and once without one.
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "a file" : "no file");
        QFile::remove(QStringLiteral("User.ini"));
        if (existed)
            writeFile(QStringLiteral("User.ini"), "[Language]\r\nLanguage=Greek\r\n");
        ParametersFile file;
        // load reports whether a file was there to read.
        EXPECT_EQ(file.load(), existed);
        // Another writer adds a key after the load, as another copy of the program would.
        IniFile(QStringLiteral("User.ini")).writeString(QStringLiteral("Printers"), QStringLiteral("Printer"), QStringLiteral("Laser"));
        const QByteArray other = readFile(QStringLiteral("User.ini"));
        // The save is refused, changedMeanwhile tells why, and the other writer's bytes stay.
        EXPECT_FALSE(file.save(QStringLiteral("[Language]\nLanguage=English")));
        EXPECT_TRUE(file.changedMeanwhile());
        EXPECT_EQ(readFile(QStringLiteral("User.ini")), other);
        // Read again, the file is written.
        ASSERT_TRUE(file.load());
        ASSERT_TRUE(file.save(file.text() + QStringLiteral("\n[Backup]\nBackupFolder=/srv")));
        EXPECT_FALSE(file.changedMeanwhile());
        EXPECT_TRUE(readFile(QStringLiteral("User.ini")).contains("Printer=Laser"));
        EXPECT_TRUE(readFile(QStringLiteral("User.ini")).contains("BackupFolder=/srv"));
    }
}

// A failed load leaves an empty text; saving that empty text must not create or empty a file.
TEST_F(DialogCore, ParametersFileThatCouldNotBeReadIsNotEmptied)
{
    ParametersFile missing;
    EXPECT_FALSE(missing.load());
    EXPECT_TRUE(missing.text().isEmpty());
    // Nothing was shown: OK with the empty text creates or empties nothing.
    EXPECT_TRUE(missing.save(QString()));
    EXPECT_FALSE(QFile::exists(QStringLiteral("User.ini")));
    // What the user typed is written, with the platform's line end.
    EXPECT_TRUE(missing.save(QStringLiteral("[Language]\nLanguage=English")));
#ifdef Q_OS_WIN
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), "[Language]\r\nLanguage=English\r\n");
#else
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), "[Language]\nLanguage=English\n");
#endif

    // A settings file in a folder that is not there: the save fails and says so.
    ParametersFile nowhere(path(QStringLiteral("no folder/User.ini")));
    EXPECT_FALSE(nowhere.load());
    EXPECT_FALSE(nowhere.save(QStringLiteral("x")));
    EXPECT_FALSE(nowhere.errorString().isEmpty());
}

#ifdef Q_OS_UNIX
// The 8000-character value cannot fit under the 4096-byte limit, so the write fails part-way;
// writeString throws SettingsError and the former file stays byte for byte.
TEST_F(DialogCore, SettingsWriteThatFailsHalfWayKeepsTheFormerFile)
{
    const QByteArray before = "[Backup]\r\nBackupFolder=/srv\r\n";
    writeFile(QStringLiteral("User.ini"), before);
    IniFile ini(QStringLiteral("User.ini"));
    FileSizeLimit limit(4096);
    EXPECT_THROW(ini.writeString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"), QString(8000, QLatin1Char('x'))),
                 SettingsError);
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
}
#endif

// With no key set, each language has its own built-in address, and the two differ.
TEST_F(DialogCore, HelpPagesAreSettingsWithBuiltInAddresses)
{
    EXPECT_EQ(HelpPages::address(true), QUrl(QLatin1String(HelpPages::DefaultGreek)));
    EXPECT_EQ(HelpPages::address(false), QUrl(QLatin1String(HelpPages::DefaultEnglish)));
    EXPECT_NE(HelpPages::address(true), HelpPages::address(false));
    writeFile(QStringLiteral("User.ini"),
              "[Help]\nPageGreek= https://hotel.example/odigies \nPageEnglish=www.hotel.example/help\n");
    EXPECT_EQ(HelpPages::address(true), QUrl(QStringLiteral("https://hotel.example/odigies")));
    EXPECT_EQ(HelpPages::address(false), QUrl(QStringLiteral("http://www.hotel.example/help")));
    // An empty key falls back on the built-in address.
    writeFile(QStringLiteral("User.ini"), "[Help]\nPageGreek=\n");
    EXPECT_EQ(HelpPages::address(true), QUrl(QLatin1String(HelpPages::DefaultGreek)));
}

// ---------------------------------------------------------------------------
// The dialogs in the running program

class Dialogs : public ProgramTest {
protected:
    // The injected printer list and help opener are cleared before the program closes, so the next
    // test starts with neither.
    void TearDown() override
    {
        PrinterChoice::setInstalledPrinters(nullptr);
        HelpPages::setOpener(nullptr);
        ProgramTest::TearDown();
    }
    // The program on a board with room 101 from Monday to Thursday.
    void startBoard(const QString &language = QStringLiteral("Greek"))
    {
        // The board's week is fixed so the cells are the same on every run: today is the Tuesday,
        // room 101 stays Monday to Thursday, and the Tuesday has a cleaning row with code 0.
        prepareDatabase(language);
        const double monday = DateValue::fromDate(QDate(2024, 3, 4));
        DateValue::setToday(monday + 1);
        BoardCells::addRoom(db(), QStringLiteral("101"), monday, monday + 3);
        BoardCells::addRow(db(), QStringLiteral("101"), monday + 1, 0);
        startProgram();
    }
    // Opens a dialog by its menu item; the handler plays the user.
    void open(const char *item, std::function<int(QDialog &)> user)
    {
        // The handler waits in the queue until the program opens its next dialog.
        prompter.dialogHandlers.push_back(std::move(user));
        win->actionNamed(item)->trigger();
    }
    // Answers Yes to the warning, edits the file's text in the editor and presses OK.
    void editParameters(const std::function<QString(const QString &)> &edit)
    {
        // The yes answers the warning shown before the editor opens; with no, the editor would not
        // open.
        prompter.yesNoAnswers.push_back(true);
        // The handler runs while trigger runs, so `edit` taken by reference is still alive when it
        // is called.
        open("mnParametersChange", [&](QDialog &d) {
            auto *memo = child<QPlainTextEdit>(d, "memParameters");
            memo->setPlainText(edit(memo->toPlainText()));
            child<QPushButton>(d, "btOK")->click();
            return d.result();
        });
    }
    // The file read as UTF-8, for checks on its text and line ends.
    QString iniText() const { return QString::fromUtf8(readFile(QStringLiteral("User.ini"))); }
    // A key read back from the file through IniFile, as the program reads it.
    QString iniValue(const char *section, const char *key) const
    {
        return IniFile(QLatin1String(SettingsFileName)).readString(QLatin1String(section), QLatin1String(key));
    }
    // The room header's and today's action colours as the board draws them.
    QColor roomHeaderBackground() const { return win->boardColors().style(1, 0, QStringLiteral("101")).background; }
    // The text colour of today's cell on row 1, as the board's colours give it.
    QColor todayActionColor() const
    {
        return win->boardColors().style(1, win->todayIndex(), CleaningLabel).text;
    }
};

// The labels follow Language as it is at each opening; only "Greek" exactly gives the Greek texts,
// and the dialog has no Cancel button.
TEST_P(Dialogs, ColourDialogTextsFollowTheLanguageAtEachOpening)
{
    startProgram();
    struct Case {
        const char *language;
        const char *item;
        QStringList texts;
    };
    const Case cases[] = {
        {"Greek", "mnColors", {"Χρώματα", "Φόντο δωματίων", "Χρώμα δωματίων", "Φόντο ημερομ", "Χρώμα ημερομ", "Χρώμα σήμερα", "Φόντο άφιξ/αναχ", "Χρώμα άφιξης", "Χρώμα αναχώ", "Φόντο επιλ κελιού", "Καθαρ. παλιά", "Καθαρ σημερινά", "Καθαρ. μελλοντικά", "Αρχικά", "OK"}},
        {"English", "mnColors", {"Colors", "Backgr Rooms", "Color Rooms", "Backgr dates", "Color dates", "Color today", "Backgr Arr/Dep", "Color arriv", "Color depart", "Backgr sel cell", "Old tersolins", "Today tersolins", "Future tersolins", "Reset", "OK"}},
        // "greek" is not Greek.
        {"greek", "mnColors1", {"Colors", "Backgr Rooms", "Color Rooms", "Backgr dates", "Color dates", "Color today", "Backgr Arr/Dep", "Color arriv", "Color depart", "Backgr sel cell", "Old tersolins", "Today tersolins", "Future tersolins", "Reset", "OK"}},
    };
    // Language is changed between openings on the same running program, so the texts must be set
    // when the dialog is built, not once at start.
    for (const Case &c : cases) {
        Language = QLatin1String(c.language);
        open(c.item, [&](QDialog &d) {
            QStringList texts{d.windowTitle()};
            // The labels are named Label1 to Label12.
            for (int i = 1; i <= 12; ++i)
                texts << child<QLabel>(d, QStringLiteral("Label%1").arg(i).toLatin1().constData())->text();
            texts << child<QPushButton>(d, "btnReset")->text() << child<QPushButton>(d, "btnOK")->text();
            EXPECT_EQ(texts, c.texts) << c.language;
            EXPECT_EQ(d.findChildren<QPushButton *>(QStringLiteral("btnCancel")).size(), 0);
            return int(QDialog::Rejected);
        });
    }
    // The dialog's object name is recorded at each of the three openings.
    EXPECT_EQ(prompter.dialogs, QStringList({"frmColors", "frmColors", "frmColors"}));
}

// Each button starts on its default code, and OK writes all twelve to the [Colors] section in
// ColorButtons' order with CR LF ends.
TEST_P(Dialogs, ColourOkWithoutChangesWritesTheSameTwelveValues)
{
    startBoard();
    open("mnColors", [&](QDialog &d) {
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(child<ColorButton>(d, ColorButtons[i])->colorCode(), Defaults[i]) << ColorButtons[i];
        child<QPushButton>(d, "btnOK")->click();
        return d.result();
    });
    // ColorSettings lists the twelve variables in the same order as ColorButtons and Defaults.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(*ColorSettings[i].value, Defaults[i]);
    EXPECT_TRUE(iniText().contains(QStringLiteral(
        "[Colors]\r\nRoomsBackgr=15780518\r\nRoomsColor=255\r\nDatesBackgr=15780518\r\nDatesColor=16711680\r\n"
        "TodayColor=255\r\nArrDepartBackgr=9830399\r\nArrivalColor=16711680\r\nDepartureColor=255\r\n"
        "CleanCellSelect=16776960\r\nCleanOldActions=-2147483631\r\nCleanTodayActions=255\r\n"
        "CleanFutureActions=32768\r\n")))
        << iniText().toStdString();
}

// The chooser opens on the button's colour, its answer reaches the button at once, and the
// variable, the file and the board only change on the dialog's OK.
TEST_P(Dialogs, ChosenColourTakesEffectOnTheBoardAfterOk)
{
    startBoard();
    // The top-left cell of the board, whose header background must follow the room colour.
    const QModelIndex header = win->boardModel().index(0, 0);
    open("mnColors", [&](QDialog &d) {
        // The colour chooser opens on the button's colour and is answered with a new one.
        prompter.dialogHandlers.push_back([](QDialog &chooser) {
            auto &c = static_cast<QColorDialog &>(chooser);
            EXPECT_EQ(c.currentColor(), QColor(166, 202, 240));
            c.setCurrentColor(QColor(10, 20, 30));
            return int(QDialog::Accepted);
        });
        child<ColorButton>(d, "cbtnRoomsBackgr")->click();
        // A chooser closed without OK leaves the button as it was.
        child<ColorButton>(d, "cbtnCleanTodayActions")->click();
        // QColor(10, 20, 30) gives 30·65536 + 20·256 + 10 = 0x1E140A, written in the file as
        // 1971210.
        EXPECT_EQ(child<ColorButton>(d, "cbtnRoomsBackgr")->colorCode(), 0x1E140A);
        EXPECT_EQ(child<ColorButton>(d, "cbtnCleanTodayActions")->colorCode(), 255);
        // Nothing changes before OK.
        EXPECT_EQ(RoomsBackgr, 15780518);
        child<QPushButton>(d, "btnOK")->click();
        return d.result();
    });
    // One colour dialog and two choosers, in the order they opened.
    EXPECT_EQ(prompter.dialogs, QStringList({"frmColors", "dlgColor", "dlgColor"}));
    EXPECT_EQ(RoomsBackgr, 0x1E140A);
    EXPECT_EQ(iniValue("Colors", "RoomsBackgr"), QStringLiteral("1971210"));
    EXPECT_EQ(roomHeaderBackground(), QColor(10, 20, 30));
    EXPECT_EQ(win->boardModel().headerData(header.column(), Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(10, 20, 30));
}

// A colour chosen and then the dialog closed: the variable, the file and the board keep the former
// colour.
TEST_P(Dialogs, ColourChangedThenClosedKeepsTheFormerColours)
{
    startBoard();
    open("mnColors", [&](QDialog &d) {
        prompter.dialogHandlers.push_back([](QDialog &chooser) {
            static_cast<QColorDialog &>(chooser).setCurrentColor(QColor(10, 20, 30));
            return int(QDialog::Accepted);
        });
        child<ColorButton>(d, "cbtnRoomsBackgr")->click();
        return int(QDialog::Rejected);   // the close box
    });
    EXPECT_EQ(RoomsBackgr, 15780518);
    EXPECT_EQ(iniValue("Colors", "RoomsBackgr"), QStringLiteral("15780518"));
    EXPECT_EQ(roomHeaderBackground(), QColor(166, 202, 240));
}

// Reset puts the defaults in place at once, in the variables, the file and the board, even though
// the dialog is then closed without OK.
TEST_P(Dialogs, ResetAppliesAtOnceEvenWhenTheDialogIsClosed)
{
    startBoard();
    // Non-default colours set straight in the variables; the file still holds the defaults.
    RoomsBackgr = 0x112233;
    CleanTodayActions = 0x445566;
    CleanOldActions = 0x778899;
    // The board is redrawn so the check below shows the changed colour before Reset.
    win->RefreshGrid();
    ASSERT_EQ(roomHeaderBackground(), QColor(0x33, 0x22, 0x11));
    open("mnColors", [&](QDialog &d) {
        EXPECT_EQ(child<ColorButton>(d, "cbtnRoomsBackgr")->colorCode(), 0x112233);
        // Counts finished signals, to show Reset does not close the dialog.
        QSignalSpy closed(&d, &QDialog::finished);
        child<QPushButton>(d, "btnReset")->click();
        EXPECT_EQ(closed.count(), 0);   // Reset leaves the dialog open
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(child<ColorButton>(d, ColorButtons[i])->colorCode(), Defaults[i]) << ColorButtons[i];
        EXPECT_EQ(RoomsBackgr, 15780518);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(roomHeaderBackground(), QColor(166, 202, 240));
    EXPECT_EQ(todayActionColor(), QColor(255, 0, 0));
    EXPECT_EQ(iniValue("Colors", "RoomsBackgr"), QStringLiteral("15780518"));
    EXPECT_EQ(iniValue("Colors", "CleanTodayActions"), QStringLiteral("255"));
    EXPECT_EQ(iniValue("Colors", "CleanOldActions"), QStringLiteral("-2147483631"));
}

// Titles and labels follow the language; the field shows the folder in memory, and a closed dialog
// takes nothing and writes nothing.
TEST_P(Dialogs, BackupFolderDialog)
{
    startProgram();
    BackupFolder = QStringLiteral("/srv/old");
    for (const char *language : {"Greek", "English"}) {
        Language = QLatin1String(language);
        open("mnBackupFolder", [&](QDialog &d) {
            const bool greek = IsGreek();
            EXPECT_EQ(d.windowTitle(), greek ? QStringLiteral("Αντίγραφα ασφαλείας") : QStringLiteral("Backup"));
            EXPECT_EQ(child<QLabel>(d, "lbFolder")->text(),
                      greek ? QStringLiteral("Φάκελος αντιγράφων ασφαλείας") : QStringLiteral("Backup folder"));
            EXPECT_EQ(child<DirectoryEdit>(d, "dirBackupFolder")->text(), QStringLiteral("/srv/old"));
            EXPECT_TRUE(child<QPushButton>(d, "btOk")->isDefault());
            // Typed, then the close box: nothing is taken.
            child<DirectoryEdit>(d, "dirBackupFolder")->setText(QStringLiteral("/elsewhere"));
            return int(QDialog::Rejected);
        });
    }
    EXPECT_EQ(BackupFolder, QStringLiteral("/srv/old"));
    EXPECT_FALSE(iniText().contains(QStringLiteral("BackupFolder")));

    // A typed text is stored as typed, blanks included.
    const QString typed = QStringLiteral("  /media/usb stick/Αντίγραφα ");
    // The other menu's item opens the same dialog.
    open("mnBackupFolder1", [&](QDialog &d) {
        child<DirectoryEdit>(d, "dirBackupFolder")->setText(typed);
        child<QPushButton>(d, "btOk")->click();
        return d.result();
    });
    EXPECT_EQ(BackupFolder, typed);
    EXPECT_TRUE(iniText().endsWith(QStringLiteral("[Backup]\r\nBackupFolder=") + typed + QStringLiteral("\r\n")));
    LoadSettings();
    EXPECT_EQ(BackupFolder, typed);
}

// A folder that holds a line break is refused with a message in the user's language, the dialog
// stays open, and neither the variable nor the file changes.
TEST_P(Dialogs, BackupFolderWithALineBreakIsRefusedAndNothingIsWritten)
{
    startProgram();
    BackupFolder = QStringLiteral("/srv/old");
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    const struct {
        const char *language;
        QString message;
    } cases[] = {
        {"Greek", QStringLiteral("Η τιμή του \"BackupFolder\" περιέχει αλλαγή γραμμής και δεν αποθηκεύτηκε. Γράψτε την σε μία γραμμή.")},
        {"English", QStringLiteral("The value of \"BackupFolder\" holds a line break and was not saved. Enter it on one line.")},
    };
    for (const auto &c : cases) {
        Language = QLatin1String(c.language);
        prompter.messages.clear();
        open("mnBackupFolder", [&](QDialog &d) {
            // Pasted from a list of folders: the break comes with it.
            QGuiApplication::clipboard()->setText(QStringLiteral("/srv/new\r\n[Database]\r\nEngine=MySQL"));
            auto *field = child<DirectoryEdit>(d, "dirBackupFolder");
            field->lineEdit()->selectAll();
            field->lineEdit()->paste();
            EXPECT_TRUE(field->text().contains(QLatin1Char('\n'))) << field->text().toStdString();
            child<QPushButton>(d, "btOk")->click();
            EXPECT_FALSE(d.result() == QDialog::Accepted);   // still open to mend the value
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(prompter.messages, QStringList{c.message});
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(BackupFolder, QStringLiteral("/srv/old"));
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
}

// The chooser opens in directory mode; the folder it gives is stored with the platform's
// separators and no separator at the end.
TEST_P(Dialogs, BackupFolderChosenInTheChooserIsStoredAsGiven)
{
    startProgram();
    const QString chosen = path(QStringLiteral("back ups"));
    QDir().mkpath(chosen);
    open("mnBackupFolder", [&](QDialog &d) {
        prompter.dialogHandlers.push_back([&](QDialog &chooser) {
            auto &c = static_cast<QFileDialog &>(chooser);
            EXPECT_EQ(c.fileMode(), QFileDialog::Directory);
            c.setDirectory(QDir::currentPath());
            c.selectFile(chosen);
            return int(QDialog::Accepted);
        });
        // The first click uses the handler above; the second finds none and must leave the field
        // as it is.
        child<QAbstractButton>(d, "btDirectory")->click();
        // A chooser closed without a choice leaves the text.
        child<QAbstractButton>(d, "btDirectory")->click();
        EXPECT_EQ(child<DirectoryEdit>(d, "dirBackupFolder")->text(), QDir::toNativeSeparators(chosen));
        child<QPushButton>(d, "btOk")->click();
        return d.result();
    });
    EXPECT_EQ(prompter.dialogs, QStringList({"frmBackupFolder", "dlgSelectDirectory", "dlgSelectDirectory"}));
    EXPECT_EQ(BackupFolder, QDir::toNativeSeparators(chosen));
    EXPECT_FALSE(BackupFolder.endsWith(QDir::separator()));
    EXPECT_EQ(iniValue("Backup", "BackupFolder"), BackupFolder);
}

#ifdef Q_OS_UNIX
// A folder name too long for the 4096-byte limit: the error is shown, the variable keeps the
// folder for the run, and the file stays as it was.
TEST_P(Dialogs, BackupFolderThatCannotBeWrittenIsReportedAndStaysForTheRun)
{
    startProgram();
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    const QString folder = QStringLiteral("/srv/") + QString(8000, QLatin1Char('b'));
    open("mnBackupFolder", [&](QDialog &d) {
        child<DirectoryEdit>(d, "dirBackupFolder")->setText(folder);
        // The limit lives only for the OK click, so the file read below is not limited.
        FileSizeLimit limit(4096);
        child<QPushButton>(d, "btOk")->click();
        return d.result();
    });
    ASSERT_EQ(prompter.errors.size(), 1);
    // section takes the message's text up to its first double quote, so the check does not hang on
    // the name and reason placed in it.
    EXPECT_TRUE(prompter.errors[0].startsWith(SettingsTexts::settingsNotWritten(Globals::IsGreek(), QString(), QString()).section(QLatin1Char('"'), 0, 0))) << prompter.errors[0].toStdString();
    EXPECT_EQ(BackupFolder, folder);
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
}
#endif

// With {"Laser", "PDF", "Laser"} installed, "Laser" selects index 2, the last match, and "Gone"
// falls back to index 0.
TEST_P(Dialogs, PrinterDialogTextsAndTheStoredChoice)
{
    startProgram();
    PrinterChoice::setInstalledPrinters([] { return QStringList{"Laser", "PDF", "Laser"}; });
    PrinterName = QStringLiteral("Laser");
    PrinterPdfName = QStringLiteral("Gone");   // no longer installed
    for (const char *language : {"Greek", "English"}) {
        Language = QLatin1String(language);
        open("mnPrinters", [&](QDialog &d) {
            const bool greek = IsGreek();
            EXPECT_EQ(d.windowTitle(), greek ? QStringLiteral("Εκτυπωτές") : QStringLiteral("Printers"));
            EXPECT_EQ(child<QLabel>(d, "lbPrinter")->text(), greek ? QStringLiteral("Εκτυπωτής") : QStringLiteral("Printer"));
            EXPECT_EQ(child<QLabel>(d, "lbPrinterPDF")->text(),
                      greek ? QStringLiteral("Εκτυπωτής PDF") : QStringLiteral("Printer PDF"));
            auto *printer = child<QComboBox>(d, "cbxPrinter");
            auto *pdf = child<QComboBox>(d, "cbxPrinterPdf");
            EXPECT_FALSE(printer->isEditable());
            EXPECT_EQ(printer->count(), 3);
            EXPECT_EQ(pdf->itemText(1), QStringLiteral("PDF"));
            EXPECT_EQ(printer->currentIndex(), 2);
            EXPECT_EQ(pdf->currentIndex(), 0);
            return int(QDialog::Rejected);
        });
    }
    // Closing both dialogs writes no [Printers] section.
    EXPECT_FALSE(iniText().contains(QStringLiteral("[Printers]")));

    // OK writes both names, the unchanged printer included.
    open("mnPrinters1", [&](QDialog &d) {
        child<QComboBox>(d, "cbxPrinterPdf")->setCurrentIndex(1);
        child<QPushButton>(d, "btOK")->click();
        return d.result();
    });
    EXPECT_TRUE(iniText().endsWith(QStringLiteral("[Printers]\r\nPrinter=Laser\r\nPrinterPDF=PDF\r\n")));
    // The printing follows at the next loading of the settings.
    EXPECT_EQ(PrinterPdfName, QStringLiteral("Gone"));
    LoadSettings();
    EXPECT_EQ(PrinterPdfName, QStringLiteral("PDF"));
}

// The list is the machine's own printers in their order, and a stored name not among them selects
// the first, or none when there is no printer.
TEST_P(Dialogs, PrinterDialogListsTheInstalledPrinters)
{
    startProgram();
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    PrinterName = QStringLiteral("No such printer");
    open("mnPrinters", [&](QDialog &d) {
        auto *printer = child<QComboBox>(d, "cbxPrinter");
        QStringList listed;
        for (int i = 0; i < printer->count(); ++i)
            listed << printer->itemText(i);
        EXPECT_EQ(listed, installed);
        EXPECT_EQ(printer->currentIndex(), installed.isEmpty() ? -1 : 0);
        child<QPushButton>(d, "btOK")->click();
        return d.result();
    });
    // Without printers both names are stored empty.
    const QString first = installed.value(0);
    EXPECT_TRUE(iniText().endsWith(QStringLiteral("[Printers]\r\nPrinter=") + first + QStringLiteral("\r\nPrinterPDF=")
                                   + first + QStringLiteral("\r\n")));
}

// Answering no to the warning, in each language: no editor opens, the settings are not loaded
// again, and the file stays.
TEST_P(Dialogs, ParametersWarningInBothLanguagesAndNoChangesNothing)
{
    startProgram();
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    BackupFolder = QStringLiteral("in memory only");
    for (const char *language : {"Greek", "English"}) {
        Language = QLatin1String(language);
        prompter.yesNoAnswers.push_back(false);
        // The Greek and English menus each have their own item.
        win->actionNamed(IsGreek() ? "mnParametersChange" : "mnParametersChange1")->trigger();
    }
    EXPECT_EQ(prompter.questions,
              QStringList({"*** ΠΡΟΣΟΧΗ *** ΠΡΟΣΟΧΗ *** ΠΡΟΣΟΧΗ ***|Με τυχόν λάθος τιμές μπορεί το πρόγραμμα να μην ξεκινάει\n"
                           "Να προχωρήσω;",
                           "*** WARNING *** WARNING *** WARNING ***|With wrong values programm may crash\nContinue?"}));
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_EQ(BackupFolder, QStringLiteral("in memory only"));   // not loaded again
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
}

// OK on an unchanged text writes the same bytes back and loads the settings again.
TEST_P(Dialogs, ParametersOkWithoutChangesRewritesTheSameBytesAndReloads)
{
    startProgram();
    // A long line, a comment and a blank line, in the file's CR LF line ends.
    IniFile(QLatin1String(SettingsFileName)).writeString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"), QStringLiteral("/srv/") + QString(400, QChar(0x03AC)));
    // Appends a blank line and a comment so the rewrite must keep them too.
    QByteArray before = readFile(QStringLiteral("User.ini")) + "\r\n; σχόλιο\r\n";
    writeFile(QStringLiteral("User.ini"), before);
    // A value that exists only in memory; after OK it must be the file's value again.
    BackupFolder = QStringLiteral("in memory only");
    prompter.yesNoAnswers.push_back(true);
    open("mnParametersChange", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("User.ini"));
        auto *memo = child<QPlainTextEdit>(d, "memParameters");
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // The editor's text drops the last line end, so a file with N CR LF ends shows N lines.
        EXPECT_EQ(memo->document()->blockCount(), QString::fromUtf8(before).count(QStringLiteral("\r\n")));
        EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("[Language]\nLanguage=Greek\n[Database]")));
        child<QPushButton>(d, "btOK")->click();
        return d.result();
    });
    EXPECT_EQ(prompter.dialogs, QStringList{"frmUserEdit"});
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
    EXPECT_EQ(BackupFolder, QStringLiteral("/srv/") + QString(400, QChar(0x03AC)));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// An edit written through the editor reaches the variables and the board: 3355443 is 0x333333, a
// grey.
TEST_P(Dialogs, ParametersEditedAreLoadedAndTheBoardFollows)
{
    startBoard();
    editParameters([](const QString &text) {
        return text + QStringLiteral("\n[Colors]\nRoomsBackgr=3355443\n[Printers]\nPrinter=Laser");
    });
    EXPECT_TRUE(iniText().endsWith(QStringLiteral("Database=tersolins.db\r\n[Colors]\r\nRoomsBackgr=3355443\r\n"
                                                  "[Printers]\r\nPrinter=Laser\r\n")));
    EXPECT_EQ(RoomsBackgr, 3355443);
    EXPECT_EQ(PrinterName, QStringLiteral("Laser"));
    EXPECT_EQ(roomHeaderBackground(), QColor(0x33, 0x33, 0x33));
}

// Closing the editor writes nothing but still loads the settings, so the colour set only in memory
// goes back to the file's value.
TEST_P(Dialogs, ParametersClosedWriteNothingButReloadTheSettings)
{
    startBoard();
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    RoomsBackgr = 0x112233;
    prompter.yesNoAnswers.push_back(true);
    open("mnParametersChange1", [&](QDialog &d) {
        child<QPlainTextEdit>(d, "memParameters")->setPlainText(QStringLiteral("[Language]\nLanguage=English"));
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
    EXPECT_EQ(RoomsBackgr, 15780518);
    EXPECT_EQ(roomHeaderBackground(), QColor(166, 202, 240));
}

// A colour that is not a whole number is reported and the default is used; the program keeps
// running, and a second edit mends it.
TEST_P(Dialogs, ParametersWithABrokenColourAreReportedAndTheProgramGoesOn)
{
    startBoard();
    editParameters([](const QString &text) { return text + QStringLiteral("\n[Colors]\nRoomsColor=κόκκινο"); });
    EXPECT_EQ(prompter.errors, QStringList{"Το χρώμα RoomsColor στο User.ini δεν είναι ακέραιος αριθμός (\"κόκκινο\"): "
                                           "χρησιμοποιείται το αρχικό χρώμα."});
    EXPECT_TRUE(iniText().endsWith(QStringLiteral("[Colors]\r\nRoomsColor=κόκκινο\r\n")));
    // The board still answers; the editor mends the file.
    EXPECT_EQ(win->sgrdCleaning()->Cells(1, 0), QStringLiteral("101"));
    // Only one error in all: the mended value is read without a new one.
    editParameters([](QString text) { return text.replace(QStringLiteral("κόκκινο"), QStringLiteral("65280")); });
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(RoomsColor, 65280);
}

// With no file, the message comes in each language, the editor is empty, and OK creates nothing.
TEST_P(Dialogs, ParametersFileThatCannotBeReadOrWrittenIsReportedAndKept)
{
    startProgram();
    // No file: the message in the language, an empty editor, and OK creates nothing.
    QFile::remove(QStringLiteral("User.ini"));
    for (const char *language : {"Greek", "English"}) {
        Language = QLatin1String(language);
        prompter.yesNoAnswers.push_back(true);
        open("mnParametersChange", [&](QDialog &d) {
            EXPECT_TRUE(child<QPlainTextEdit>(d, "memParameters")->toPlainText().isEmpty());
            child<QPushButton>(d, "btOK")->click();
            return d.result();
        });
    }
    EXPECT_EQ(prompter.messages, QStringList({"Υπάρχει πρόβλημα στο αρχείο παραμέτρων!", "Parameters file error!"}));
    EXPECT_FALSE(QFile::exists(QStringLiteral("User.ini")));

#ifdef Q_OS_UNIX
    // A write that fails half-way (a full disk) leaves the former file whole;
    // the message says why and the editor stays open with the text as typed.
    prompter.messages.clear();
    // A new file is written so that the failed write below has a former file to keep.
    writeSqliteIni(QStringLiteral("English"));
    Language = QStringLiteral("English");
    const QByteArray before = readFile(QStringLiteral("User.ini"));
    prompter.yesNoAnswers.push_back(true);
    QString typed;
    open("mnParametersChange", [&](QDialog &d) {
        auto *memo = child<QPlainTextEdit>(d, "memParameters");
        // 8000 added characters cannot fit under the 4096-byte limit set below.
        typed = memo->toPlainText() + QLatin1Char('\n') + QString(8000, QLatin1Char(';'));
        memo->setPlainText(typed);
        FileSizeLimit limit(4096);
        child<QPushButton>(d, "btOK")->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(memo->toPlainText(), typed);
        return d.result();
    });
    EXPECT_EQ(prompter.messages, QStringList{SettingsTexts::parametersNotWritten(false, SettingsTexts::fileNotWrittenWhole(false))});
    EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
    // Only User.ini is left, so no partial or temporary copy remains beside it.
    EXPECT_EQ(QDir::current().entryList({QStringLiteral("*.ini*")}, QDir::Files), QStringList{"User.ini"});
#endif
}

// OK while the file cannot be written (another program holds its lock, or the
// file may not be written): nothing is written, the editor stays open with the
// text as typed and the message says why, in the user's language; once the
// reason has gone, the next OK writes the text.
TEST_P(Dialogs, ParametersEditorThatCannotWriteKeepsTheTextAndSaysWhy)
{
    // Each case makes one fault, checks that OK writes nothing and keeps the text, then lifts the
    // fault and checks that OK writes.
    startProgram();
    struct Case {
        const char *language;
        // The fault, until the pointer goes; null where it cannot be had here.
        std::function<std::shared_ptr<void>()> hold;
        QString reason;
    };
    const Case cases[] = {
        {"Greek",
         [this]() -> std::shared_ptr<void> {
             // Another holder of the settings file's lock.
             auto other = std::make_shared<QLockFile>(path(QStringLiteral("User.ini.lock")));
             EXPECT_TRUE(other->tryLock(0));
             return other;
         },
         SettingsTexts::settingsBeingWritten(true)},
        {"English",
         [this]() -> std::shared_ptr<void> {
             // The file made read-only for as long as the object lives; null when that could not
             // be done.
             auto readOnly = std::make_shared<ReadOnlyPath>(path(QStringLiteral("User.ini")));
             return readOnly->made ? readOnly : nullptr;
         },
         SettingsTexts::fileMayNotBeWritten(false)},
        // A file that is there and cannot be read now (a folder of its name).
        {"Greek",
         [this]() -> std::shared_ptr<void> {
             // Moves the file aside and puts a folder of its name in its place; the destructor
             // removes the folder and moves the file back.
             struct FolderInItsPlace {
                 QString file, aside;
                 ~FolderInItsPlace()
                 {
                     QDir().rmdir(file);
                     QFile::rename(aside, file);
                 }
             };
             auto held = std::make_shared<FolderInItsPlace>();
             held->file = path(QStringLiteral("User.ini"));
             held->aside = path(QStringLiteral("aside.ini"));
             EXPECT_TRUE(QFile::rename(held->file, held->aside));
             EXPECT_TRUE(QDir().mkdir(held->file));
             return held;
         },
         SettingsTexts::settingsUnreadable(true)},
    };
    // Turns false when a fault could not be made, so the test is skipped rather than failed.
    bool allMade = true;
    for (const Case &c : cases) {
        Language = QLatin1String(c.language);
        const bool greek = IsGreek();
        prompter.messages.clear();
        prompter.yesNoAnswers.push_back(true);
        // The reason goes into the typed line, so each case's text can be found in the file
        // afterwards.
        const QString line = QStringLiteral("; ") + c.reason;
        QString typed;
        open("mnParametersChange", [&](QDialog &d) {
            auto *memo = child<QPlainTextEdit>(d, "memParameters");
            typed = memo->toPlainText() + QLatin1Char('\n') + line;
            memo->setPlainText(typed);
            const QByteArray before = readFile(QStringLiteral("User.ini"));
            // The fault lives only for this if statement, so it is gone by the second OK below.
            if (const std::shared_ptr<void> fault = c.hold()) {
                child<QPushButton>(d, "btOK")->click();
            } else {
                allMade = false;
                return int(QDialog::Rejected);
            }
            EXPECT_NE(d.result(), QDialog::Accepted) << c.reason.toStdString();
            EXPECT_EQ(memo->toPlainText(), typed);
            EXPECT_EQ(readFile(QStringLiteral("User.ini")), before);
            EXPECT_EQ(prompter.messages, QStringList{SettingsTexts::parametersNotWritten(greek, c.reason)});
            // The fault has ended; this OK writes the same text and closes the dialog.
            child<QPushButton>(d, "btOK")->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
            return d.result();
        });
        if (!allMade)
            GTEST_SKIP() << "a file's mode does not bind these rights and mount --bind failed";
        EXPECT_EQ(prompter.messages.size(), 1);
        // The case's line, written by the second OK.
        EXPECT_TRUE(readFile(QStringLiteral("User.ini")).contains(line.toUtf8())) << c.reason.toStdString();
    }
}

// The two full messages, and the short reasons that go inside them, in each language.
TEST(DialogTexts, ParametersNotWrittenInBothLanguages)
{
    EXPECT_EQ(SettingsTexts::parametersNotWritten(false, SettingsTexts::settingsBeingWritten(false)),
              QStringLiteral("Parameters file error! ( another program is writing it )\nNothing was written; the text "
                             "stays as you typed it: press OK to try again, or close the window to leave the file as it was."));
    EXPECT_EQ(SettingsTexts::parametersNotWritten(true, SettingsTexts::settingsBeingWritten(true)),
              QStringLiteral("Υπάρχει πρόβλημα στο αρχείο παραμέτρων! ( άλλο πρόγραμμα το γράφει αυτή τη στιγμή )\nΔεν "
                             "γράφτηκε τίποτα· το κείμενο μένει όπως το γράψατε: πατήστε OK για να δοκιμάσετε ξανά ή "
                             "κλείστε το παράθυρο για να μείνει το αρχείο όπως ήταν."));
    EXPECT_EQ(SettingsTexts::fileMayNotBeWritten(true), QStringLiteral("το αρχείο δεν επιτρέπεται να γραφτεί"));
    EXPECT_EQ(SettingsTexts::fileNotWrittenWhole(true), QStringLiteral("το αρχείο δεν γράφτηκε ολόκληρο"));
}

// The editor's OK after another program wrote the file: nothing is written,
// the message says so and the editor shows the file as it is now; the next OK writes.
TEST_P(Dialogs, ParametersEditorKeepsAKeyAnotherProgramWroteMeanwhile)
{
    startProgram();
    prompter.yesNoAnswers.push_back(true);
    QString shownAfter;
    bool openAfter = false;
    open("mnParametersChange", [&](QDialog &d) {
        auto *memo = child<QPlainTextEdit>(d, "memParameters");
        memo->setPlainText(memo->toPlainText() + QStringLiteral("\n[Backup]\nBackupFolder=/srv/mine"));
        // The other program's write, made while the editor is open.
        IniFile(QLatin1String(SettingsFileName)).writeString(QStringLiteral("Printers"), QStringLiteral("Printer"), QStringLiteral("Laser"));
        child<QPushButton>(d, "btOK")->click();
        // Taken right after the refused OK, before the second one closes the dialog.
        openAfter = d.result() != QDialog::Accepted;
        shownAfter = memo->toPlainText();
        memo->setPlainText(memo->toPlainText() + QStringLiteral("\n[Backup]\nBackupFolder=/srv/mine"));
        child<QPushButton>(d, "btOK")->click();
        return d.result();
    });
    EXPECT_EQ(prompter.messages, QStringList{SettingsTexts::parametersChangedMeanwhile(true)});
    EXPECT_TRUE(openAfter);
    EXPECT_TRUE(shownAfter.contains(QStringLiteral("Printer=Laser")));
    EXPECT_FALSE(shownAfter.contains(QStringLiteral("/srv/mine")));
    // Both keys are in the settings at the end: the other program's and the one typed.
    EXPECT_EQ(PrinterName, QStringLiteral("Laser"));
    EXPECT_EQ(BackupFolder, QStringLiteral("/srv/mine"));
}

TEST(DialogTexts, ParametersChangedMeanwhileInBothLanguages)
{
    EXPECT_EQ(SettingsTexts::parametersChangedMeanwhile(false),
              QStringLiteral("Another program changed the parameters file meanwhile. Nothing was written; the file is shown as it is now."));
    EXPECT_EQ(SettingsTexts::parametersChangedMeanwhile(true),
              QStringLiteral("Άλλο πρόγραμμα άλλαξε στο μεταξύ το αρχείο παραμέτρων. Δεν γράφτηκε τίποτα· το αρχείο φαίνεται όπως είναι τώρα."));
}

// The title is the same in both languages; the engine label follows Engine and Language, and OK is
// the default button and holds the focus.
TEST_P(Dialogs, AboutBoxShowsTheEngineInBothLanguages)
{
    startProgram();
    struct Case {
        const char *language;
        const char *engine;
        const char *database;
        const char *version;
    };
    const Case cases[] = {
        {"Greek", "SQLite", "Βάση δεδομένων : SQLite", "Έκδοση : 2.0"},
        {"English", "SQLite", "Database : SQLite", "Version : 2.0"},
        {"English", "MySQL", "Database : MySQL", "Version : 2.0"},
    };
    for (const Case &c : cases) {
        Language = QLatin1String(c.language);
        Engine = QLatin1String(c.engine);
        // The Greek and English menus have their own items.
        open(IsGreek() ? "mnAbout" : "mnHelpAbout1", [&](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Σχετικά"));
            EXPECT_EQ(child<QLabel>(d, "lbDBase")->text(), QString::fromUtf8(c.database));
            EXPECT_EQ(child<QLabel>(d, "lbVersion")->text(), QString::fromUtf8(c.version));
            auto *ok = child<QPushButton>(d, "btOK");
            EXPECT_EQ(ok->text(), QString::fromUtf8("\u039F\u039A"));
            EXPECT_TRUE(ok->isDefault());
            EXPECT_EQ(d.focusWidget(), ok);
            ok->click();
            return d.result();
        });
    }
    EXPECT_EQ(prompter.dialogs, QStringList({"dlgAbout", "dlgAbout", "dlgAbout"}));
}

// Each language opens its page through the injected opener: Greek the built-in one, English the
// address set in the file; "GREEK" is not taken as Greek.
TEST_P(Dialogs, HelpOpensThePageOfTheLanguage)
{
    startProgram();
    QList<QUrl> opened;
    HelpPages::setOpener([&](const QUrl &url) { opened << url; });
    // Only the English page is set, so the Greek one stays built in.
    IniFile(QLatin1String(SettingsFileName)).writeString(QStringLiteral("Help"), QStringLiteral("PageEnglish"), QStringLiteral("https://hotel.example/help/en"));
    win->actionNamed("mnHelp")->trigger();
    Language = QStringLiteral("English");
    win->actionNamed("mnHelp1Help")->trigger();
    Language = QStringLiteral("GREEK");
    win->actionNamed("mnHelp")->trigger();
    // The third opening, with Language "GREEK", goes to the English page.
    EXPECT_EQ(opened, QList<QUrl>({QUrl(QLatin1String(HelpPages::DefaultGreek)), QUrl(QStringLiteral("https://hotel.example/help/en")), QUrl(QStringLiteral("https://hotel.example/help/en"))}));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The database plays no part in these dialogs.
INSTANTIATE_TEST_SUITE_P(Engines, Dialogs, ::testing::Values(DbEngine::SQLite), engineName);
