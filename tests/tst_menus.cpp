/*
 * Tests the Greek and English menus and their keys: each Greek menu and pop-up has an English twin
 * item for item, the listed items carry the given texts, tags and keys, and a key pressed on the
 * grid, on the focused menu bar or elsewhere in the window runs exactly one item of the language
 * shown. The Menus fixture starts a Tersolins program from a SQLite settings file; recordRuns then
 * logs the object name of each item triggered in the four menu pairs, and press empties that log
 * before each key, so every check sees one key's runs. MenuShortcuts::keyOf is checked directly
 * for Greek keyboard letters, and KeysOnTheBoard follows keys through to the cleaning table on
 * each engine.
 */
#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardGrid.h"
#include "CleaningActions.h"
#include "DailyReport.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "MenuShortcuts.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <map>

namespace {

// Items of a menu, headings and their lists depth first, separators left out.
QList<QAction *> itemsOf(const QMenu *menu)
{
    // Recursion puts a submenu's heading before its items, so two twins' lists line up index by
    // index only if both trees have the same shape and order.
    QList<QAction *> items;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        items << a;
        if (a->menu())
            items << itemsOf(a->menu());
    }
    return items;
}

// English names that are not the Greek name with "1" added.
const std::map<QString, QString> OtherEnglishNames = {
    {"mnDatabaseChange", "DatabaseChange1"}, {"mnFileExport", "mnExport1"}, {"mnAbout2", "mnHelp1"}, {"mnHelp", "mnHelp1Help"}, {"mnAbout", "mnHelpAbout1"}};

// Items whose English twin carries another key.
const std::map<QString, std::pair<QString, QString>> OtherEnglishKeys = {
    {"mnCleaning", {"K", "C"}}, {"mnTowels", {"P", "T"}}, {"mnGroupClean", {"Ctrl+K", "Ctrl+C"}}, {"mnGroupTowels", {"Ctrl+P", "Ctrl+T"}}, {"popClean", {"K", "C"}}, {"popTowels", {"P", "T"}}, {"popGroupClean", {"Ctrl+K", "Ctrl+C"}}, {"popGroupTowels", {"Ctrl+P", "Ctrl+T"}}};

// Each pair is a Greek menu and its English twin; the twin test compares them item by item, and
// recordRuns watches all eight.
const char *const MenuPairs[][2] = {{"mnTersolinsGr", "mnTersolinsEn"},
                                    {"mnTersolinsNotesGr", "mnTersolinsNotesEn"},
                                    {"popTersolinsGr", "popTersolinsEn"},
                                    {"popTersolinsNotesGr", "popTersolinsNotesEn"}};

}

class Menus : public TempDirTest {
protected:
    void start(const QString &language)
    {
        writeSqliteIni(language);
        program = std::make_unique<Tersolins>();
        ASSERT_TRUE(program->createWindows());
        win = program->mainWindow();
        win->show();
        // Lets the shown window finish its pending events before the grid takes the focus that the
        // key tests rely on.
        QCoreApplication::processEvents();
        grid = win->sgrdCleaning();
        grid->setFocus();
    }
    void TearDown() override
    {
        // The program goes first, so it is destroyed while the temporary directory it works in
        // still exists.
        program.reset();
        TempDirTest::TearDown();
    }
    // Records each run of every item of every menu.
    void recordRuns()
    {
        // The window is each connection's context, so logging stops with that window; after every
        // start the items must be hooked again.
        for (const auto &pair : MenuPairs)
            for (const char *name : pair)
                for (QAction *a : itemsOf(win->menuNamed(name)))
                    QObject::connect(a, &QAction::triggered, win, [this, a] { runs << a->objectName(); });
    }
    void press(QWidget *w, const QKeySequence &key)
    {
        runs.clear();
        // Only the first key combination of the sequence is clicked, which is all the single-key
        // shortcuts used here need.
        const QKeyCombination k = key[0];
        QTest::keyClick(w, k.key(), k.keyboardModifiers());
    }
    QStringList menuBarNames() const
    {
        QStringList names;
        for (QAction *a : win->menuBar()->actions())
            names << a->objectName();
        return names;
    }

    std::unique_ptr<Tersolins> program;
    TfrmCleaning *win = nullptr;
    BoardGrid *grid = nullptr;
    QStringList runs;
};

TEST_F(Menus, EnglishTwinsMirrorTheGreekItems)
{
    start("Greek");
    for (const auto &pair : MenuPairs) {
        const QList<QAction *> gr = itemsOf(win->menuNamed(pair[0]));
        const QList<QAction *> en = itemsOf(win->menuNamed(pair[1]));
        // Sizes are asserted first because the loop below compares the two lists by index.
        ASSERT_EQ(gr.size(), en.size()) << pair[0];
        ASSERT_FALSE(gr.isEmpty());
        for (int i = 0; i < gr.size(); ++i) {
            const QString name = gr[i]->objectName();
            const auto other = OtherEnglishNames.find(name);
            // The English name is the Greek one plus "1" unless it is listed: "mnCleaning" gives
            // "mnCleaning1", but "mnHelp" gives "mnHelp1Help".
            EXPECT_EQ(en[i]->objectName(), other == OtherEnglishNames.end() ? name + "1" : other->second);
            EXPECT_EQ(en[i]->data().toInt(), gr[i]->data().toInt()) << name.toStdString();
            const auto keys = OtherEnglishKeys.find(name);
            // Shortcuts must match, except for the listed items whose Greek letter key has an
            // English counterpart, such as K becoming C and Ctrl+P becoming Ctrl+T.
            if (keys == OtherEnglishKeys.end()) {
                EXPECT_EQ(en[i]->shortcut(), gr[i]->shortcut()) << name.toStdString();
            } else {
                EXPECT_EQ(gr[i]->shortcut(), QKeySequence(keys->second.first)) << name.toStdString();
                EXPECT_EQ(en[i]->shortcut(), QKeySequence(keys->second.second)) << name.toStdString();
            }
        }
    }
}

TEST_F(Menus, ItemsCarryTheirTextsTagsAndKeys)
{
    start("Greek");
    // Items without a tag are expected to read 0 from data().toInt().
    const int NoTag = 0;
    struct Row {
        const char *name;
        const char *text;
        int tag;
        const char *key;
    };
    const Row rows[] = {
        {"mnRoomCleaning", "Δωμάτιο", NoTag, "K"},
        {"mnRoomCleaning1", "Room", NoTag, "K"},
        {"mnCleaning", "Καθάρισμα", ActionTag::Cleaning, "K"},
        {"mnCleaning1", "Cleaning", ActionTag::Cleaning, "C"},
        {"mnOrientation1", "Οrientation", NoTag, ""},
        {"mnLangGreek1", "Ελληνικά", LanguageTag::Greek, ""},
        {"mnLangEnglish", "English", LanguageTag::English, ""},
        {"mnDelayArrival", "Καθυστερημένη άφιξη", ActionTag::DelayArrival, ""},
        {"mnEarlyDeparture1", "Early departure", ActionTag::EarlyDeparture, ""},
        {"mnArrival", "Άφιξη", NoTag, "F2"},
        {"mnDeparture1", "Departure", NoTag, "F3"},
        {"mnCancelAll", "Ακύρωση όλων", CancelAllTag::All, "F7"},
        {"mnCancelFromTomorrow1", "Cancel all from today", CancelAllTag::FromToday, "F8"},
        {"mnDeny", "Άρνηση", ActionTag::Refusal, "F5"},
        {"mnGroupClean1", "Tersolins", ActionTag::GroupCleaning, "Ctrl+C"},
        {"mnGroupCancel", "Ακύρωση ημέρας όλων", ActionTag::GroupCancelDay, ""},
        {"mnCleaningReportTommorrow", "Αυριανών καθαρισμάτων", ReportTag::Tomorrow, ""},
        {"mnSortByRoom", "Δωμάτιο", SortTag::ByRoom, ""},
        {"mnArchiveDelete1", "Empty history file", NoTag, ""},
        {"mnColors1", "Colours", NoTag, ""},
        {"popCancel1", "Day cancel", ActionTag::CancelDay, "F6"},
        {"popGroupChanges", "Ομδ Πετσέτες/Σεντόνια", ActionTag::GroupTowelsSheets, "Ctrl+A"},
        {"popCleaningDeny1", "Deny cleaning", ActionTag::Refusal, "F5"},
        {"popNoteDelete", "Διαγραφή σημείωσης", NoteTag::Clear, ""},
        {"mnNotesPageModify1", "Modify", NoTag, ""},
        {"popNotesDelete", "Διαγραφή", NoTag, ""},
    };
    for (const Row &r : rows) {
        QAction *a = win->actionNamed(r.name);
        // ASSERT stops the test at the first missing item, because the checks below would
        // dereference it; an empty key string gives an empty QKeySequence.
        ASSERT_TRUE(a) << r.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(r.text)) << r.name;
        EXPECT_EQ(a->data().toInt(), r.tag) << r.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.key))) << r.name;
    }
    // The English heading's first letter is the Greek capital omicron.
    EXPECT_EQ(win->actionNamed("mnOrientation1")->text().at(0).unicode(), 0x039F);
    // With Greek menus the bar holds twelve headings, and the last one is mnAbout2.
    EXPECT_EQ(menuBarNames().size(), 12);
    EXPECT_EQ(menuBarNames().value(11), QStringLiteral("mnAbout2"));
}

TEST_F(Menus, WithTheGridFocusedEachPopupKeyRunsItsItemOnce)
{
    for (const QString language : {"Greek", "English"}) {
        SCOPED_TRACE(language.toStdString());
        start(language);
        recordRuns();
        const QMenu *popup = win->menuNamed(language == "Greek" ? "popTersolinsGr" : "popTersolinsEn");
        int keys = 0;
        for (QAction *item : itemsOf(popup)) {
            // Only items with a key are pressed; each language's pop-up is expected to hold ten of
            // them.
            if (item->shortcut().isEmpty())
                continue;
            ++keys;
            press(grid, item->shortcut());
            // Exactly one run, the pop-up item itself, shows that no main menu item with the same
            // key fired as well while the grid had focus.
            EXPECT_EQ(runs, QStringList{item->objectName()}) << item->shortcut().toString().toStdString();
        }
        EXPECT_EQ(keys, 10);
        // The program is destroyed before the next language's start builds a new one.
        program.reset();
    }
}

TEST_F(Menus, KRunsNothingInEnglishAndTheGreekCleaningInGreek)
{
    start("English");
    recordRuns();
    // In English the cleaning keys are C and Ctrl+C, so the Greek K and Ctrl+K must run nothing.
    press(grid, QKeySequence("K"));
    EXPECT_TRUE(runs.isEmpty()) << runs.join(',').toStdString();
    press(grid, QKeySequence("Ctrl+K"));
    EXPECT_TRUE(runs.isEmpty()) << runs.join(',').toStdString();
    program.reset();

    start("Greek");
    recordRuns();
    // In Greek, K runs only the pop-up's cleaning item, and the English C runs nothing.
    press(grid, QKeySequence("K"));
    EXPECT_EQ(runs, QStringList{"popClean"});
    press(grid, QKeySequence("C"));
    EXPECT_TRUE(runs.isEmpty());
}

// The menu bar, once it has the focus (Alt, or a click on it), is where the
// items' keys would reach Qt's own shortcuts: there the Greek Room heading and
// its Cleaning both carry K, which Qt calls ambiguous and drops. Each key is
// the program's alone: K runs the main menu's Cleaning once, and Qt says nothing.
TEST_F(Menus, AKeyOnTheFocusedMenuBarRunsItsItemOnceAndQtFindsNoAmbiguity)
{
    for (const char *language : {"Greek", "English"}) {
        SCOPED_TRACE(language);
        start(QString::fromLatin1(language));
        recordRuns();
        win->activateWindow();
        // The window must be active for focus to reach the menu bar and for the key click to be
        // delivered there.
        ASSERT_TRUE(QTest::qWaitForWindowActive(win));
        const bool greek = QLatin1String(language) == QLatin1String("Greek");
        struct Case {
            const char *key;
            const char *runs;   // nullptr: nothing
        };
        const Case cases[] = {
            {"K", greek ? "mnCleaning" : nullptr},
            {"C", greek ? nullptr : "mnCleaning1"},
            {"F7", greek ? "mnCancelAll" : "mnCancelAll1"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.key);
            win->menuBar()->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == win->menuBar(); }));
            QStringList warnings;
            {
                // Warnings Qt prints during the press are collected only inside this scope; an
                // ambiguous shortcut would show up here.
                const QtWarnings recorded;
                press(win->menuBar(), QKeySequence(QLatin1String(c.key)));
                warnings = recorded.texts();
            }
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
            // A null runs entry means the key must run no item at all.
            EXPECT_EQ(runs, c.runs ? QStringList{QLatin1String(c.runs)} : QStringList());
        }
        program.reset();
    }
}

TEST_F(Menus, MainMenuKeysWorkOnTheGridAndElsewhereInTheWindow)
{
    start("English");
    recordRuns();
    // On the grid, the main menu's function keys run their English items, one run each.
    press(grid, QKeySequence("F2"));
    EXPECT_EQ(runs, QStringList{"mnArrival1"});
    press(grid, QKeySequence("F3"));
    EXPECT_EQ(runs, QStringList{"mnDeparture1"});
    press(grid, QKeySequence("F7"));
    EXPECT_EQ(runs, QStringList{"mnCancelAll1"});

    // Off the grid the pop-up's keys are the main menu's.
    QTabBar *tabs = win->findChild<QTabWidget *>("PageControl1")->tabBar();
    // On the tab bar, C runs the main menu's mnCleaning1 rather than the pop-up's item.
    press(tabs, QKeySequence("C"));
    EXPECT_EQ(runs, QStringList{"mnCleaning1"});
    press(tabs, QKeySequence("F3"));
    EXPECT_EQ(runs, QStringList{"mnDeparture1"});
}

TEST_F(Menus, GreekKeyboardLettersCountAsTheirKeys)
{
    struct Case {
        int key;
        const char *text;
        Qt::KeyboardModifiers mods;
        const char *expected;
    };
    // keyOf maps a Greek letter to the Latin key it shares on the keyboard and keeps its
    // modifiers; function keys and Latin letters come back unchanged.
    const Case cases[] = {
        {0x039A, "κ", Qt::NoModifier, "K"},
        {0x03A0, "π", Qt::ControlModifier, "Ctrl+P"},
        {0x03A3, "σ", Qt::NoModifier, "S"},
        {0x03A3, "ς", Qt::NoModifier, "W"},   // the final sigma sits on the W key
        {0x03A8, "ψ", Qt::NoModifier, "C"},
        {Qt::Key_F6, "", Qt::NoModifier, "F6"},
        {Qt::Key_K, "k", Qt::NoModifier, "K"},
    };
    for (const Case &c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString::fromUtf8(c.text));
        EXPECT_EQ(MenuShortcuts::keyOf(e), QKeySequence(QString::fromLatin1(c.expected))) << c.text;
    }

    start("Greek");
    recordRuns();
    runs.clear();
    // A real key event carrying kappa reaches the Greek grid and runs the pop-up's cleaning item,
    // just as K does.
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key(0x039A), QStringLiteral("κ"), Qt::NoModifier);
    EXPECT_EQ(runs, QStringList{"popClean"});
}

TEST_F(Menus, TheMainMenuFollowsThePageAndTheLanguage)
{
    start("English");
    EXPECT_EQ(menuBarNames().value(0), QStringLiteral("mnFile1"));
    auto *pages = win->findChild<QTabWidget *>("PageControl1");
    pages->setCurrentWidget(win->findChild<QWidget *>("TabNotes"));
    // On the notes page the bar holds only the two notes items.
    EXPECT_EQ(menuBarNames(), (QStringList{"mnNotesPageModify1", "mnNotesPageDelete1"}));
    recordRuns();
    press(pages->tabBar(), QKeySequence("F2"));   // the board's keys belong to the board page
    EXPECT_TRUE(runs.isEmpty());
    pages->setCurrentWidget(win->findChild<QWidget *>("tabTersolins"));
    // Returning to the board page restores the full English bar.
    EXPECT_EQ(menuBarNames().value(0), QStringLiteral("mnFile1"));
}

// The keys on a real board, through to the database.
class KeysOnTheBoard : public ProgramTest {};

TEST_P(KeysOnTheBoard, EachKeyActsOnceOnTheSelectedCellInTheLanguageShown)
{
    const double T = DateValue::fromDate(QDate(2025, 6, 10));
    DateValue::setToday(T);
    // Room 1 stays from T - 1 to T + 3, so grid row 1 is its arrival day and row 3 is T + 1.
    db().execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) "
                 "VALUES ('1', 2, 2, :a, :d)",
                 {{"a", T - 1}, {"d", T + 3}});
    startProgram();
    BoardGrid *grid = win->sgrdCleaning();
    auto pressOn = [&](QKeySequence key) {
        grid->setFocus();
        grid->select(1, 3);   // room 1, the day after today
        const QKeyCombination k = key[0];
        QTest::keyClick(grid, k.key(), k.keyboardModifiers());
    };
    const int NoRow = -1;
    // Reads the action of whatever row the table holds, so it relies on the board keeping at most
    // one row for this cell; it gives NoRow when the table is empty.
    auto actions = [&] {
        return scalar("SELECT COUNT(*) FROM cleaning").toInt() == 0
            ? NoRow
            : scalar("SELECT cleaning_action FROM cleaning").toInt();
    };

    pressOn(QKeySequence("K"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), 1);
    EXPECT_EQ(actions(), ActionCode::Cleaning);
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("Κ"));

    win->actionNamed("mnLangEnglish")->trigger();
    // Switching to English turns the same cell's letter into C.
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("C"));
    pressOn(QKeySequence("T"));
    EXPECT_EQ(actions(), ActionCode::Towels);
    pressOn(QKeySequence("K"));   // no English item runs on K
    EXPECT_EQ(actions(), ActionCode::Towels);
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("T"));
    // F6 cancels the day and removes its row, so actions() falls back to NoRow.
    pressOn(QKeySequence("F6"));
    EXPECT_EQ(actions(), NoRow);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// Runs the board key test once for each database engine.
INSTANTIATE_ENGINES(KeysOnTheBoard);
