/*
 * Checks that switching the program's language from its menus turns the board's cells, the menu
 * bar, the tab captions, the saved setting and the global labels over together, on each database
 * engine. The fixture seeds two rooms and one cleaning row per action code around a fixed today;
 * each test then starts the program, triggers a language item and reads the grid back cell by
 * cell. The cases are a switch to English and back, a lower-case "greek" setting, choosing the
 * language already shown, and a settings file that cannot be written.
 */
#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardGrid.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "IniFile.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QTabWidget>

using namespace Globals;

class LanguageSwitch : public ProgramTest {
protected:
    // Two rooms from Monday 4 to Tuesday 12 March 2024, every action code on room 1.
    void seed()
    {
        // T becomes today; with arrival T - 2 and departure T + 6, the board spans nine day rows
        // under header row 0.
        T = DateValue::fromDate(QDate(2024, 3, 6));
        DateValue::setToday(T);
        for (const char *number : {"1", "2"})
            db().execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) "
                         "VALUES (:n, 2, 2, :a, :d)",
                         {{"n", number}, {"a", T - 2}, {"d", T + 6}});
        using namespace ActionCode;
        const int codes[] = {Cleaning, Towels, Sheets, TowelsSheets, RoomChange, DelayedArrival, EarlyDeparture};
        // The codes land on T - 1 to T + 5, which are grid rows 2 to 8 of room 1; row 1 is the
        // arrival day and row 9 the departure day, so column(1) starts and ends with the arrival
        // and departure labels.
        for (int i = 0; i < 7; ++i)
            action("1", T - 1 + i, codes[i]);
        // Room 2's refused cleaning on T - 1 is the one cell expected with the "#" prefix: cell
        // (2, 2) reads "#Κ" in Greek and "#C" in English.
        action("2", T - 1, ActionCode::RefusedCleaning);
    }
    void action(const QString &room, double day, int code)
    {
        db().execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                     "VALUES (:n, :d, :c, '')",
                     {{"n", room}, {"d", day}, {"c", code}});
    }
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 0; row < win->sgrdCleaning()->RowCount(); ++row)
            texts << win->sgrdCleaning()->Cells(col, row);
        return texts;
    }
    // The first menu bar entry tells which language's menus are installed: "mnFile" for Greek,
    // "mnFile1" for English.
    QString firstMenu() const { return win->menuBar()->actions().value(0)->objectName(); }
    QString tabText(const char *page) const
    {
        auto *pages = win->findChild<QTabWidget *>("PageControl1");
        return pages->tabText(pages->indexOf(win->findChild<QWidget *>(page)));
    }
    QString engineCaption(bool greek) const
    {
        if (engine() == DbEngine::SQLite)
            return greek ? QStringLiteral("Varduna - Τοπικό") : QStringLiteral("Varduna - Local");
        return greek ? QStringLiteral("Varduna - Δίκτυο") : QStringLiteral("Varduna - Network");
    }
    double T = 0;
};

TEST_P(LanguageSwitch, ChoosingEnglishTurnsTheWholeBoardAtOnce)
{
    seed();
    startProgram();
    EXPECT_EQ(column(0), (QStringList{"", "Δευ  04/03", "Τρι  05/03", "Τετ  06/03", "Πεμ  07/03", "Παρ  08/03", "Σαβ  09/03", "Κυρ  10/03", "Δευ  11/03", "Τρι  12/03"}));
    EXPECT_EQ(column(1), (QStringList{"1", "Αφιξη", "Κ", "Π", "Σ", "Π/Σ", "ΜΤΦ", "ΑΦΞ", "ΑΝΧ", "Αναχωρ"}));
    EXPECT_EQ(win->sgrdCleaning()->Cells(2, 2), QStringLiteral("#Κ"));
    EXPECT_EQ(firstMenu(), QStringLiteral("mnFile"));

    win->actionNamed("mnLangEnglish")->trigger();

    // The switch saves the choice in User.ini and sets Globals::Language, as well as rewriting
    // every text checked below.
    EXPECT_EQ(IniFile("User.ini").readString("Language", "Language"), QStringLiteral("English"));
    EXPECT_EQ(Globals::Language, QStringLiteral("English"));
    EXPECT_EQ(column(0), (QStringList{"", "Mon  04/03", "Tus  05/03", "Wed  06/03", "Thu  07/03", "Fri  08/03", "Sat  09/03", "Sun  10/03", "Mon  11/03", "Tus  12/03"}));
    EXPECT_EQ(column(1), (QStringList{"1", "Arriv", "C", "T", "S", "T/S", "CNG", "ARR", "DEP", "Depart"}));
    EXPECT_EQ(win->sgrdCleaning()->Cells(2, 2), QStringLiteral("#C"));
    EXPECT_EQ(DayNames, DayNamesEnglish);
    EXPECT_EQ(firstMenu(), QStringLiteral("mnFile1"));
    EXPECT_EQ(tabText("tabTersolins"), QStringLiteral("Tersolins"));
    EXPECT_EQ(tabText("TabNotes"), QStringLiteral("Notes"));
    // The bare title stays until the window is shown again.
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Varduna"));
    win->hide();
    win->show();
    EXPECT_EQ(win->windowTitle(), engineCaption(false));

    // mnLangGreek1 is the Greek item of the English menus; choosing it brings back the Greek
    // cells, menu bar and tab caption.
    win->actionNamed("mnLangGreek1")->trigger();
    EXPECT_EQ(column(1).value(1), QStringLiteral("Αφιξη"));
    EXPECT_EQ(firstMenu(), QStringLiteral("mnFile"));
    EXPECT_EQ(tabText("tabTersolins"), QStringLiteral("Καθαρίσματα"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(LanguageSwitch, LowerCaseGreekGivesEnglish)
{
    // A stored Language of "greek" in lower case starts the program with every English text, the
    // title's engine caption included.
    prepareDatabase("greek");
    seed();
    startProgram();
    EXPECT_EQ(firstMenu(), QStringLiteral("mnFile1"));
    EXPECT_EQ(column(1).value(1), QStringLiteral("Arriv"));
    EXPECT_EQ(column(0).value(1), QStringLiteral("Mon  04/03"));
    EXPECT_EQ(tabText("TabNotes"), QStringLiteral("Notes"));
    EXPECT_EQ(win->windowTitle(), engineCaption(false));
    EXPECT_EQ(ArrivalLabel, QStringLiteral("Arriv"));
    EXPECT_EQ(EarlyDepartureLabel, QStringLiteral("DEP"));
}

TEST_P(LanguageSwitch, ChoosingTheLanguageShownRewritesItAndRebuilds)
{
    seed();
    startProgram();
    const QByteArray before = readFile("User.ini");
    action("2", T + 1, ActionCode::Towels);   // written behind the board's back
    win->actionNamed("mnLangGreek")->trigger();
    EXPECT_EQ(readFile("User.ini"), before);
    // Cell (2, 4) is room 2 on T + 1; it shows the Towels row written straight to the database
    // only because choosing Greek again rebuilt the board.
    EXPECT_EQ(win->sgrdCleaning()->Cells(2, 4), QStringLiteral("Π"));
    EXPECT_EQ(firstMenu(), QStringLiteral("mnFile"));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Varduna"));
}

TEST_P(LanguageSwitch, AnUnwritableSettingsFileKeepsTheFormerTexts)
{
    seed();
    startProgram();
    // Putting a directory where User.ini was makes the save fail, which the switch is expected to
    // report as exactly one error while the texts stay Greek.
    ASSERT_TRUE(QFile::remove("User.ini"));
    ASSERT_TRUE(QDir().mkdir("User.ini"));
    win->actionNamed("mnLangEnglish")->trigger();
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(Globals::Language, QStringLiteral("English"));
    EXPECT_EQ(firstMenu(), QStringLiteral("mnFile"));
    EXPECT_EQ(column(1).value(1), QStringLiteral("Αφιξη"));
    EXPECT_EQ(ArrivalLabel, QStringLiteral("Αφιξη"));
    QDir().rmdir("User.ini");
}

INSTANTIATE_ENGINES(LanguageSwitch);
