// The main window's four main menus and four pop-up menus, each language in a
// menu of its own.
#include "Varduna.h"
#include "BoardGrid.h"
#include "CleaningActions.h"
#include "DailyReport.h"
#include "Globals.h"
#include "MenuShortcuts.h"
#include "ui_Varduna.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using H = TfrmCleaning::Handler;

// Headings that are commands also get this value from addHeadings, so their action's data reads 0.
const int NoTag = 0;   // an item whose handler reads no Tag

// One row of a menu table, giving both language twins at once: each language has its own object
// name, text and key, while one Tag and one handler serve both actions. A null grName makes the
// row a separator; addItems tests only that field.
struct ItemDef {
    const char *grName;   // nullptr: a separator
    const char *enName;
    const char *grText;
    const char *enText;
    int tag;
    const char *grKey;
    const char *enKey;
    H handler;
};

// A top-level entry of a main menu. With no items it becomes a plain command action in both
// languages, running handler. With items it becomes a submenu per language, and handler goes
// unused. The one key is shown in both languages.
struct HeadingDef {
    const char *grName;
    const char *enName;
    const char *grText;
    const char *enText;
    const char *key;   // the heading's own shortcut
    H handler;         // a heading that is a command
    std::vector<ItemDef> items;
};

// All fields null. Any row whose grName is null is treated the same way, whatever its other fields
// hold.
const ItemDef Sep{nullptr, nullptr, nullptr, nullptr, NoTag, nullptr, nullptr, nullptr};

// The menu tables read best one item a line.
// clang-format off

std::vector<HeadingDef> boardMenu()
{
    // The board page's main menu, in display order. Most English object names are the Greek name
    // plus "1", the pattern setTicked relies on for the sort and orientation items. Some names do
    // not follow it, such as mnDatabaseChange with DatabaseChange1, mnFileExport with mnExport1,
    // and the help heading mnAbout2 with mnHelp1. Those must not be passed to setTicked. Each
    // handler reads its item's Tag through Sender->data().toInt(), so an ActionTag, CancelAllTag,
    // ReportTag or SortTag here is what that handler acts on.
    return {
        {"mnFile", "mnFile1", "Αρχείο", "File", nullptr, nullptr, {
            {"mnRestore", "mnRestore1", "Επαναφορά αντιγράφου ασφαλείας", "Restore database", NoTag, nullptr, nullptr, &TfrmCleaning::mnRestoreClick},
            {"mnBackupFolder", "mnBackupFolder1", "Φάκελος αντιγράφου ασφαλείας", "Backup folder", NoTag, nullptr, nullptr, &TfrmCleaning::mnBackupFolderClick},
            Sep,
            {"mnLangGreek", "mnLangGreek1", "Ελληνικά", "Ελληνικά", LanguageTag::Greek, nullptr, nullptr, &TfrmCleaning::mnLanguageClick},
            {"mnLangEnglish", "mnLangEnglish1", "English", "English", LanguageTag::English, nullptr, nullptr, &TfrmCleaning::mnLanguageClick},
            Sep,
            {"mnPrinters", "mnPrinters1", "Εκτυπωτές", "Printers", NoTag, nullptr, nullptr, &TfrmCleaning::mnPrintersClick},
            {"mnColors", "mnColors1", "Χρώματα", "Colours", NoTag, nullptr, nullptr, &TfrmCleaning::mnColorsClick},
            {"mnFileRooms", "mnFileRooms1", "Δωμάτια", "Rooms", NoTag, nullptr, nullptr, &TfrmCleaning::mnFileRoomsClick},
            Sep,
            {"mnDatabaseChange", "DatabaseChange1", "Αλλαγή αρχείου", "Change file", NoTag, nullptr, nullptr, &TfrmCleaning::mnDatabaseChangeClick},
            {"mnFileExport", "mnExport1", "Εξαγωγή αρχείου", "Export file", NoTag, nullptr, nullptr, &TfrmCleaning::mnFileExportClick},
            {"mnImportFile", "mnImportFile1", "Εισαγωγή αρχείου", "Import file", NoTag, nullptr, nullptr, &TfrmCleaning::mnImportFileClick},
            {"mnParametersChange", "mnParametersChange1", "Αλλαγή παραμέτρων", "Edit parameters", NoTag, nullptr, nullptr, &TfrmCleaning::mnParametersChangeClick},
            Sep,
            {"mnFileExit", "mnFileExit1", "Έξοδος", "Exit", NoTag, nullptr, nullptr, &TfrmCleaning::mnFileExitClick},
        }},
        {"mnRooms", "mnRooms1", "Κρατήσεις", "Bookings", nullptr, nullptr, {
            {"mnArrival", "mnArrival1", "Άφιξη", "Arrival", NoTag, "F2", "F2", &TfrmCleaning::mnArrivalClick},
            {"mnDeparture", "mnDeparture1", "Αναχώρηση", "Departure", NoTag, "F3", "F3", &TfrmCleaning::mnDepartureClick},
            {"mnCancelArrival", "mnCancelArrival1", "Ακύρωση άφιξης", "Cancel arrival", NoTag, nullptr, nullptr, &TfrmCleaning::mnCancelArrivalClick},
            {"mnDelayArrival", "mnDelayArrival1", "Καθυστερημένη άφιξη", "Delay arrival", ActionTag::DelayArrival, nullptr, nullptr, &TfrmCleaning::popCleaningAction},
            {"mnEarlyDeparture", "mnEarlyDeparture1", "Πρόωρη αναχώρηση", "Early departure", ActionTag::EarlyDeparture, nullptr, nullptr, &TfrmCleaning::popCleaningAction},
            Sep,
            {"mnBookingChange", "mnBookingChange1", "Αλλαγή κράτησης", "Change booking", NoTag, nullptr, nullptr, &TfrmCleaning::mnBookingChangeClick},
            {"mnRoomChange", "mnRoomChange1", "Αλλαγή δωματίου", "Change room", NoTag, nullptr, nullptr, &TfrmCleaning::mnRoomChangeClick},
            Sep,
            {"mnRoomsStatus", "mnRoomsStatus1", "Κατάσταση δωματίων", "Rooms status", NoTag, nullptr, nullptr, &TfrmCleaning::mnRoomsStatusClick},
        }},
        {"mnRoomCleaning", "mnRoomCleaning1", "Δωμάτιο", "Room", "K", nullptr, {
            {"mnCleaning", "mnCleaning1", "Καθάρισμα", "Cleaning", ActionTag::Cleaning, "K", "C", &TfrmCleaning::popCleaningAction},
            {"mnTowels", "mnTowels1", "Πετσέτες", "Towels", ActionTag::Towels, "P", "T", &TfrmCleaning::popCleaningAction},
            {"mnSheets", "mnSheets1", "Σεντόνια", "Sheets", ActionTag::Sheets, "S", "S", &TfrmCleaning::popCleaningAction},
            {"mnTowelsSheets", "mnTowelsSheets1", "Πετσέτες/Σεντόνια", "Towels/Sheets", ActionTag::TowelsSheets, "A", "A", &TfrmCleaning::popCleaningAction},
            {"mnDayCancel", "mnDayCancel1", "Ακύρωση ημέρας", "Cancel day", ActionTag::CancelDay, "F6", "F6", &TfrmCleaning::popCleaningAction},
            {"mnCancelAll", "mnCancelAll1", "Ακύρωση όλων", "Cancel all", CancelAllTag::All, "F7", "F7", &TfrmCleaning::mnCancelAllClick},
            {"mnCancelFromTomorrow", "mnCancelFromTomorrow1", "Ακύρωση από σήμερα", "Cancel all from today", CancelAllTag::FromToday, "F8", "F8", &TfrmCleaning::mnCancelAllClick},
            Sep,
            {"mnDeny", "mnDeny1", "Άρνηση", "Deny cleaning", ActionTag::Refusal, "F5", "F5", &TfrmCleaning::popCleaningAction},
        }},
        {"mnGroup", "mnGroup1", "Δωμάτια", "Rooms", nullptr, nullptr, {
            {"mnGroupClean", "mnGroupClean1", "Καθαρίσματα", "Tersolins", ActionTag::GroupCleaning, "Ctrl+K", "Ctrl+C", &TfrmCleaning::popCleaningAction},
            {"mnGroupTowels", "mnGroupTowels1", "Πετσέτες", "Towels", ActionTag::GroupTowels, "Ctrl+P", "Ctrl+T", &TfrmCleaning::popCleaningAction},
            {"mnGroupSheets", "mnGroupSheets1", "Σεντόνια", "Sheets", ActionTag::GroupSheets, "Ctrl+S", "Ctrl+S", &TfrmCleaning::popCleaningAction},
            {"mnGroupChanges", "mnGroupChanges1", "Αλλαγές", "Towels/Sheets", ActionTag::GroupTowelsSheets, "Ctrl+A", "Ctrl+A", &TfrmCleaning::popCleaningAction},
            {"mnGroupCancel", "mnGroupCancel1", "Ακύρωση ημέρας όλων", "Cancel day", ActionTag::GroupCancelDay, nullptr, nullptr, &TfrmCleaning::popCleaningAction},
        }},
        {"mnNotes", "mnNotes1", "Σημειώσεις", "Notes", nullptr, nullptr, {
            {"mnNotesView", "mnNotesView1", "Προβολή", "View", NoTag, nullptr, nullptr, &TfrmCleaning::mnNoteViewClick},
            {"mnNotesInsert", "mnNotesInsert1", "Εισαγωγή / Αλλαγή", "Insert/Modify", NoteTag::Write, nullptr, nullptr, &TfrmCleaning::mnNotesInsertModifyDeleteClick},
            {"mnNotesDelete", "mnNotesDelete1", "Διαγραφή", "Delete", NoteTag::Clear, nullptr, nullptr, &TfrmCleaning::mnNotesInsertModifyDeleteClick},
        }},
        {"mnCleaningReport", "mnCleaningReport1", "Αναφορά", "Report", nullptr, nullptr, {
            {"mnCleaningReportToday", "mnCleaningReportToday1", "Σημερινών καθαρισμάτων", "Today tersolins", ReportTag::Today, nullptr, nullptr, &TfrmCleaning::mnCleaningReportClick},
            Sep,
            {"mnCleaningReportTommorrow", "mnCleaningReportTommorrow1", "Αυριανών καθαρισμάτων", "Tomorrow tersolins", ReportTag::Tomorrow, nullptr, nullptr, &TfrmCleaning::mnCleaningReportClick},
            {"mnCleaningReportYesterday", "mnCleaningReportYesterday1", "Χθεσινών καθαρισμάτων", "Yesterday tersolins", ReportTag::Yesterday, nullptr, nullptr, &TfrmCleaning::mnCleaningReportClick},
            Sep,
            {"mnCleaningReportSelectedCell", "mnCleaningReportSelectedCell1", "Ημέρας επιλεγμένου κελιού", "Day of selected cell", ReportTag::SelectedCell, nullptr, nullptr, &TfrmCleaning::mnCleaningReportClick},
        }},
        {"mnSort", "mnSort1", "Ταξινόμηση", "Sort", nullptr, nullptr, {
            {"mnSortByArrival", "mnSortByArrival1", "Άφιξη", "Arrival", SortTag::ByArrival, nullptr, nullptr, &TfrmCleaning::SortRoomsBy},
            {"mnSortByDeparture", "mnSortByDeparture1", "Αναχώρηση", "Departure", SortTag::ByDeparture, nullptr, nullptr, &TfrmCleaning::SortRoomsBy},
            {"mnSortByRoom", "mnSortByRoom1", "Δωμάτιο", "Room", SortTag::ByRoom, nullptr, nullptr, &TfrmCleaning::SortRoomsBy},
        }},
        {"mnOrientation", "mnOrientation1", "Προσανατολισμός", "Οrientation", nullptr, nullptr, {
            {"mnOrientationVertical", "mnOrientationVertical1", "Κάθετος", "Vertical", NoTag, nullptr, nullptr, &TfrmCleaning::mnOrientationVerticalClick},
            {"mnOrientationHorizontal", "mnOrientationHorizontal1", "Οριζόντιος", "Horizontal", NoTag, nullptr, nullptr, &TfrmCleaning::mnOrientationHorizontalClick},
        }},
        {"mnCheckTersolins", "mnCheckTersolins1", "Έλεγχος", "Checkup", nullptr, &TfrmCleaning::mnCheckTersolinsClick, {}},
        {"mnCleaningArchive", "mnCleaningArchive1", "Ιστορικό", "History", nullptr, nullptr, {
            {"mnArchiveView", "mnArchiveView1", "Προβολή", "View", NoTag, nullptr, nullptr, &TfrmCleaning::mnArchiveViewClick},
            Sep,
            {"mnArchiveDelete", "mnArchiveDelete1", "Διαγραφή", "Empty history file", NoTag, nullptr, nullptr, &TfrmCleaning::mnArchiveDeleteClick},
        }},
        {"mnBackup", "mnBackup1", "Α. Ασφαλείας", "Backup", nullptr, &TfrmCleaning::mnBackupClick, {}},
        {"mnAbout2", "mnHelp1", "Βοήθεια", "Help", nullptr, nullptr, {
            {"mnHelp", "mnHelp1Help", "Βοήθεια", "Help", NoTag, nullptr, nullptr, &TfrmCleaning::mnHelpClick},
            {"mnAbout", "mnHelpAbout1", "Σχετικά", "About", NoTag, nullptr, nullptr, &TfrmCleaning::mnAboutClick},
        }},
    };
}

// The notes page's menu: both headings have no items, so each becomes a command directly in the
// menu bar.
std::vector<HeadingDef> notesMenu()
{
    return {
        {"mnNotesPageModify", "mnNotesPageModify1", "Αλλαγή", "Modify", nullptr, &TfrmCleaning::mnNotesModifyFromNotesClick, {}},
        {"mnNotesPageDelete", "mnNotesPageDelete1", "Διαγραφή", "Delete", nullptr, &TfrmCleaning::mnNotesDeleteFromNotesClick, {}},
    };
}

// The board grid's pop-up. Its items carry the same Tags, keys and handlers as the matching main
// menu items, so both routes reach popCleaningAction or the note handlers with identical input.
std::vector<ItemDef> boardPopup()
{
    return {
        {"popClean", "popClean1", "Καθάρισμα", "Cleaning", ActionTag::Cleaning, "K", "C", &TfrmCleaning::popCleaningAction},
        {"popTowels", "popTowels1", "Πετσέτες", "Towels", ActionTag::Towels, "P", "T", &TfrmCleaning::popCleaningAction},
        {"popSheets", "popSheets1", "Σεντόνια", "Sheets", ActionTag::Sheets, "S", "S", &TfrmCleaning::popCleaningAction},
        {"popChanges", "popChanges1", "Πετσέτες/Σεντόνια", "Towels/Sheets", ActionTag::TowelsSheets, "A", "A", &TfrmCleaning::popCleaningAction},
        {"popCancel", "popCancel1", "Ακύρωση ημέρας", "Day cancel", ActionTag::CancelDay, "F6", "F6", &TfrmCleaning::popCleaningAction},
        Sep,
        {"popGroupClean", "popGroupClean1", "Ομδ Καθαρίσματα", "Group Tersolins", ActionTag::GroupCleaning, "Ctrl+K", "Ctrl+C", &TfrmCleaning::popCleaningAction},
        {"popGroupTowels", "popGroupTowels1", "Ομδ Πετσέτες", "Group Towels", ActionTag::GroupTowels, "Ctrl+P", "Ctrl+T", &TfrmCleaning::popCleaningAction},
        {"popGroupSheets", "popGroupSheets1", "Ομδ Σεντόνια", "Group Sheets", ActionTag::GroupSheets, "Ctrl+S", "Ctrl+S", &TfrmCleaning::popCleaningAction},
        {"popGroupChanges", "popGroupChanges1", "Ομδ Πετσέτες/Σεντόνια", "Group Towels/Sheets", ActionTag::GroupTowelsSheets, "Ctrl+A", "Ctrl+A", &TfrmCleaning::popCleaningAction},
        {"popGroupCancel", "popGroupCancel1", "Ομδ Ακύρωση ημέρας", "Group Day Cancel", ActionTag::GroupCancelDay, nullptr, nullptr, &TfrmCleaning::popCleaningAction},
        Sep,
        {"popCleaningDeny", "popCleaningDeny1", "Άρνηση", "Deny cleaning", ActionTag::Refusal, "F5", "F5", &TfrmCleaning::popCleaningAction},
        Sep,
        {"popNotesView", "popNotesView1", "Προβολή σημείωσης", "Note View", NoTag, nullptr, nullptr, &TfrmCleaning::mnNoteViewClick},
        {"popNotesInsert", "popNotesInsert1", "Εισαγωγή / Αλλαγή σημείωσης", "Note Insert/Modify", NoteTag::Write, nullptr, nullptr, &TfrmCleaning::mnNotesInsertModifyDeleteClick},
        {"popNoteDelete", "popNoteDelete1", "Διαγραφή σημείωσης", "Note Delete", NoteTag::Clear, nullptr, nullptr, &TfrmCleaning::mnNotesInsertModifyDeleteClick},
    };
}

// The notes grid's pop-up runs the same handlers as the notes page's two menu commands.
std::vector<ItemDef> notesPopup()
{
    return {
        {"popNotesModify", "popNotesModify1", "Αλλαγή", "Modify", NoTag, nullptr, nullptr, &TfrmCleaning::mnNotesModifyFromNotesClick},
        {"popNotesDelete", "popNotesDelete1", "Διαγραφή", "Delete", NoTag, nullptr, nullptr, &TfrmCleaning::mnNotesDeleteFromNotesClick},
    };
}
// clang-format on

}

// A menu item: its Tag is kept in the action's data.
static QAction *makeAction(TfrmCleaning *w, QMenu *menu, const char *name, const char *text, int tag,
                           const char *key, H handler)
{
    // The action is parented to its menu and lives as long as it does. Text is read as UTF-8
    // because the tables hold Greek literals.
    auto *a = new QAction(QString::fromUtf8(text), menu);
    // The object name from the table is how the window finds this action again by name, for
    // example in buildMenus and setTicked.
    a->setObjectName(QLatin1String(name));
    // Handlers read this Tag back with data().toInt(); items and headings without one store NoTag,
    // 0.
    a->setData(tag);
    // Only rows with a non-null key get a call here; the others keep no shortcut from the table.
    if (key)
        MenuShortcuts::setDisplayShortcut(a, QKeySequence(QLatin1String(key)));
    // The lambda captures this very action, so the handler receives the item that fired it and its
    // Tag. Passing w as context ends the connection with the window. Going through runHandler
    // means an error the handler lets go is reported rather than ending the program.
    QObject::connect(a, &QAction::triggered, w, [w, a, handler] { w->runHandler(handler, a); });
    menu->addAction(a);
    return a;
}

// Builds the Greek and English twins of each row in one pass, so both menus get the same order,
// the same separators and the same Tags.
static void addItems(TfrmCleaning *w, QMenu *gr, QMenu *en, const std::vector<ItemDef> &items)
{
    for (const ItemDef &item : items) {
        // A separator goes into both languages, keeping the twin menus aligned item for item.
        if (!item.grName) {
            gr->addSeparator();
            en->addSeparator();
            continue;
        }
        makeAction(w, gr, item.grName, item.grText, item.tag, item.grKey, item.handler);
        makeAction(w, en, item.enName, item.enText, item.tag, item.enKey, item.handler);
    }
}

// Turns each heading into a command action or a pair of submenus, then fills both submenus from
// the heading's items.
static void addHeadings(TfrmCleaning *w, QMenu *gr, QMenu *en, const std::vector<HeadingDef> &headings)
{
    for (const HeadingDef &h : headings) {
        // A heading with no items is added directly to the container as a command, with NoTag and
        // the heading's own key in both languages.
        if (h.items.empty()) {
            makeAction(w, gr, h.grName, h.grText, NoTag, h.key, h.handler);
            makeAction(w, en, h.enName, h.enText, NoTag, h.key, h.handler);
            continue;
        }
        // lang 0 builds the Greek submenu under gr; lang 1 builds the English one under en.
        for (int lang = 0; lang < 2; ++lang) {
            QMenu *parent = lang == 0 ? gr : en;
            auto *sub = new QMenu(QString::fromUtf8(lang == 0 ? h.grText : h.enText), parent);
            sub->setObjectName(QLatin1String(lang == 0 ? h.grName : h.enName));
            // The heading's entry is what the container's actions() lists, and so what
            // installMenus copies into the menu bar. Giving it the submenu's name lets it be found
            // by the same name.
            sub->menuAction()->setObjectName(QLatin1String(lang == 0 ? h.grName : h.enName));
            if (h.key)   // a heading's key opens nothing and runs nothing
                MenuShortcuts::setDisplayShortcut(sub->menuAction(), QKeySequence(QLatin1String(h.key)));
            parent->addMenu(sub);
        }
        // The two submenus just made are found again by name among the containers' direct children
        // only, so a deeper menu of the same name cannot be picked. Heading names must therefore
        // differ within each container, or findChild may return the wrong one.
        addItems(w, gr->findChild<QMenu *>(QLatin1String(h.grName), Qt::FindDirectChildrenOnly),
                 en->findChild<QMenu *>(QLatin1String(h.enName), Qt::FindDirectChildrenOnly), h.items);
    }
}

// Builds all eight containers at once, Greek and English for each of the four menus. None is shown
// until installMenusForPage copies one main menu into the bar and picks the pop-ups, so switching
// language or page only reinstalls menus.
void TfrmCleaning::buildMenus()
{
    // A container is parented to the window so it lives as long as the window. It is never shown
    // as a menu itself; only its actions go into the bar, or it serves as a pop-up.
    auto container = [this](const char *name) {
        auto *m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    QMenu *boardGr = container("mnTersolinsGr");
    QMenu *boardEn = container("mnTersolinsEn");
    addHeadings(this, boardGr, boardEn, boardMenu());
    QMenu *notesGr = container("mnTersolinsNotesGr");
    QMenu *notesEn = container("mnTersolinsNotesEn");
    addHeadings(this, notesGr, notesEn, notesMenu());
    QMenu *popGr = container("popTersolinsGr");
    QMenu *popEn = container("popTersolinsEn");
    addItems(this, popGr, popEn, boardPopup());
    QMenu *popNotesGr = container("popTersolinsNotesGr");
    QMenu *popNotesEn = container("popTersolinsNotesEn");
    addItems(this, popNotesGr, popNotesEn, notesPopup());

    // Both languages are listed explicitly. actionNamed's result is used without a check, so each
    // name here must exist in the tables above.
    for (const char *name : {"mnSortByArrival", "mnSortByDeparture", "mnSortByRoom", "mnSortByArrival1",
                             "mnSortByDeparture1", "mnSortByRoom1", "mnOrientationVertical",
                             "mnOrientationHorizontal", "mnOrientationVertical1", "mnOrientationHorizontal1"})
        actionNamed(name)->setCheckable(true);
    // Arrival starts ticked, matching FormShow, which opens the board in arrival order. setTicked
    // ticks the English twin as well.
    setTicked("mnSortByArrival", true);
}

// The twin's name is built by appending '1', so "mnSortByRoom" also ticks "mnSortByRoom1". The
// Greek name passed must have a twin that follows this pattern.
void TfrmCleaning::setTicked(const char *greekName, bool ticked)
{
    // The English twin shows the same tick, so that either menu tells the board's state.
    actionNamed(greekName)->setChecked(ticked);
    // The temporary QByteArray lasts until the end of the full statement, so constData stays valid
    // for the lookup.
    actionNamed((QByteArray(greekName) + '1').constData())->setChecked(ticked);
}

void TfrmCleaning::installMenus(QMenu *mainMenu, QMenu *gridPopup, QMenu *notesPopup)
{
    // Takes the previous page's or language's entries off the bar. They stay in their container
    // menus, so they can be installed again later.
    menuBar()->clear();
    // The bar gets the container's own QAction objects rather than copies. Ticks and Tags set on
    // them therefore show in the bar unchanged.
    menuBar()->addActions(mainMenu->actions());
    // Kept so the two grids open the pop-ups of the current language.
    m_gridPopup = gridPopup;
    m_notesPopup = notesPopup;
    // The shortcut handler gets the main menu and the board grid's pop-up; the notes pop-up is not
    // passed to it.
    m_shortcuts->setMenus(mainMenu, gridPopup);
}

// The page is chosen by which tab is current, so this overload always matches the page on screen.
void TfrmCleaning::installMenusForPage()
{
    installMenusForPage(ui->PageControl1->currentWidget() == ui->TabNotes);
}

// Only the main menu depends on the page; both pop-ups are installed either way. For example,
// English on the notes page gives mnTersolinsNotesEn, popTersolinsEn and popTersolinsNotesEn.
// Greek on the board gives mnTersolinsGr with popTersolinsGr and popTersolinsNotesGr.
void TfrmCleaning::installMenusForPage(bool notesPage)
{
    // The language is read at call time, so this must run again after the language changes for the
    // menus to follow it.
    const bool greek = Globals::IsGreek();
    const char *mainMenu = notesPage ? (greek ? "mnTersolinsNotesGr" : "mnTersolinsNotesEn")
                                     : (greek ? "mnTersolinsGr" : "mnTersolinsEn");
    installMenus(menuNamed(mainMenu), menuNamed(greek ? "popTersolinsGr" : "popTersolinsEn"),
                 menuNamed(greek ? "popTersolinsNotesGr" : "popTersolinsNotesEn"));
}
