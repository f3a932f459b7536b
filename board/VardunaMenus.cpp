// The main window's four main menus and four pop-up menus, each language in a
// menu of its own. An item without a handler yet is shown disabled.
#include "Varduna.h"
#include "BoardGrid.h"
#include "Globals.h"
#include "MenuShortcuts.h"
#include "ui_Varduna.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using H = TfrmCleaning::Handler;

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

struct HeadingDef {
    const char *grName;
    const char *enName;
    const char *grText;
    const char *enText;
    const char *key;       // the heading's own shortcut
    H handler;             // a heading that is a command
    std::vector<ItemDef> items;
};

const ItemDef Sep{nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr};

std::vector<HeadingDef> boardMenu()
{
    return {
        {"mnFile", "mnFile1", "Αρχείο", "File", nullptr, nullptr, {
            {"mnRestore", "mnRestore1", "Επαναφορά αντιγράφου ασφαλείας", "Restore database", 0, nullptr, nullptr, &TfrmCleaning::mnRestoreClick},
            {"mnBackupFolder", "mnBackupFolder1", "Φάκελος αντιγράφου ασφαλείας", "Backup folder", 0, nullptr, nullptr, &TfrmCleaning::mnBackupFolderClick},
            Sep,
            {"mnLangGreek", "mnLangGreek1", "Ελληνικά", "Ελληνικά", 1, nullptr, nullptr, &TfrmCleaning::mnLanguageClick},
            {"mnLangEnglish", "mnLangEnglish1", "English", "English", 2, nullptr, nullptr, &TfrmCleaning::mnLanguageClick},
            Sep,
            {"mnPrinters", "mnPrinters1", "Εκτυπωτές", "Printers", 0, nullptr, nullptr, &TfrmCleaning::mnPrintersClick},
            {"mnColors", "mnColors1", "Χρώματα", "Colours", 0, nullptr, nullptr, &TfrmCleaning::mnColorsClick},
            {"mnFileRooms", "mnFileRooms1", "Δωμάτια", "Rooms", 0, nullptr, nullptr, &TfrmCleaning::mnFileRoomsClick},
            Sep,
            {"mnDatabaseChange", "DatabaseChange1", "Αλλαγή αρχείου", "Change file", 0, nullptr, nullptr, &TfrmCleaning::mnDatabaseChangeClick},
            {"mnFileExport", "mnExport1", "Εξαγωγή αρχείου", "Export file", 0, nullptr, nullptr, &TfrmCleaning::mnFileExportClick},
            {"mnImportFile", "mnImportFile1", "Εισαγωγή αρχείου", "Import file", 0, nullptr, nullptr, &TfrmCleaning::mnImportFileClick},
            {"mnParametersChange", "mnParametersChange1", "Αλλαγή παραμέτρων", "Edit parameters", 0, nullptr, nullptr, &TfrmCleaning::mnParametersChangeClick},
            Sep,
            {"mnFileExit", "mnFileExit1", "Έξοδος", "Exit", 0, nullptr, nullptr, &TfrmCleaning::mnFileExitClick},
        }},
        {"mnRooms", "mnRooms1", "Κρατήσεις", "Bookings", nullptr, nullptr, {
            {"mnArrival", "mnArrival1", "Άφιξη", "Arrival", 0, "F2", "F2", &TfrmCleaning::mnArrivalClick},
            {"mnDeparture", "mnDeparture1", "Αναχώρηση", "Departure", 0, "F3", "F3", &TfrmCleaning::mnDepartureClick},
            {"mnCancelArrival", "mnCancelArrival1", "Ακύρωση άφιξης", "Cancel arrival", 0, nullptr, nullptr, &TfrmCleaning::mnCancelArrivalClick},
            {"mnDelayArrival", "mnDelayArrival1", "Καθυστερημένη άφιξη", "Delay arrival", 6, nullptr, nullptr, &TfrmCleaning::popCleaningAction},
            {"mnEarlyDeparture", "mnEarlyDeparture1", "Πρόωρη αναχώρηση", "Early departure", 7, nullptr, nullptr, &TfrmCleaning::popCleaningAction},
            Sep,
            {"mnBookingChange", "mnBookingChange1", "Αλλαγή κράτησης", "Change booking", 0, nullptr, nullptr, &TfrmCleaning::mnBookingChangeClick},
            {"mnRoomChange", "mnRoomChange1", "Αλλαγή δωματίου", "Change room", 0, nullptr, nullptr, &TfrmCleaning::mnRoomChangeClick},
            Sep,
            {"mnRoomsStatus", "mnRoomsStatus1", "Κατάσταση δωματίων", "Rooms status", 0, nullptr, nullptr, &TfrmCleaning::mnRoomsStatusClick},
        }},
        {"mnRoomCleaning", "mnRoomCleaning1", "Δωμάτιο", "Room", "K", nullptr, {
            {"mnCleaning", "mnCleaning1", "Καθάρισμα", "Cleaning", 1, "K", "C", &TfrmCleaning::popCleaningAction},
            {"mnTowels", "mnTowels1", "Πετσέτες", "Towels", 2, "P", "T", &TfrmCleaning::popCleaningAction},
            {"mnSheets", "mnSheets1", "Σεντόνια", "Sheets", 3, "S", "S", &TfrmCleaning::popCleaningAction},
            {"mnTowelsSheets", "mnTowelsSheets1", "Πετσέτες/Σεντόνια", "Towels/Sheets", 4, "A", "A", &TfrmCleaning::popCleaningAction},
            {"mnDayCancel", "mnDayCancel1", "Ακύρωση ημέρας", "Cancel day", 5, "F6", "F6", &TfrmCleaning::popCleaningAction},
            {"mnCancelAll", "mnCancelAll1", "Ακύρωση όλων", "Cancel all", 1, "F7", "F7", &TfrmCleaning::mnCancelAllClick},
            {"mnCancelFromTomorrow", "mnCancelFromTomorrow1", "Ακύρωση από σήμερα", "Cancel all from today", 2, "F8", "F8", &TfrmCleaning::mnCancelAllClick},
            Sep,
            {"mnDeny", "mnDeny1", "Άρνηση", "Deny cleaning", 20, "F5", "F5", &TfrmCleaning::popCleaningAction},
        }},
        {"mnGroup", "mnGroup1", "Δωμάτια", "Rooms", nullptr, nullptr, {
            {"mnGroupClean", "mnGroupClean1", "Καθαρίσματα", "Tersolins", 11, "Ctrl+K", "Ctrl+C", &TfrmCleaning::popCleaningAction},
            {"mnGroupTowels", "mnGroupTowels1", "Πετσέτες", "Towels", 12, "Ctrl+P", "Ctrl+T", &TfrmCleaning::popCleaningAction},
            {"mnGroupSheets", "mnGroupSheets1", "Σεντόνια", "Sheets", 13, "Ctrl+S", "Ctrl+S", &TfrmCleaning::popCleaningAction},
            {"mnGroupChanges", "mnGroupChanges1", "Αλλαγές", "Towels/Sheets", 14, "Ctrl+A", "Ctrl+A", &TfrmCleaning::popCleaningAction},
            {"mnGroupCancel", "mnGroupCancel1", "Ακύρωση ημέρας όλων", "Cancel day", 15, nullptr, nullptr, &TfrmCleaning::popCleaningAction},
        }},
        {"mnNotes", "mnNotes1", "Σημειώσεις", "Notes", nullptr, nullptr, {
            {"mnNotesView", "mnNotesView1", "Προβολή", "View", 0, nullptr, nullptr, &TfrmCleaning::mnNoteViewClick},
            {"mnNotesInsert", "mnNotesInsert1", "Εισαγωγή / Αλλαγή", "Insert/Modify", 1, nullptr, nullptr, &TfrmCleaning::mnNotesInsertModifyDeleteClick},
            {"mnNotesDelete", "mnNotesDelete1", "Διαγραφή", "Delete", 2, nullptr, nullptr, &TfrmCleaning::mnNotesInsertModifyDeleteClick},
        }},
        {"mnCleaningReport", "mnCleaningReport1", "Αναφορά", "Report", nullptr, nullptr, {
            {"mnCleaningReportToday", "mnCleaningReportToday1", "Σημερινών καθαρισμάτων", "Today tersolins", 1, nullptr, nullptr, &TfrmCleaning::mnCleaningReportClick},
            Sep,
            {"mnCleaningReportTommorrow", "mnCleaningReportTommorrow1", "Αυριανών καθαρισμάτων", "Tomorrow tersolins", 2, nullptr, nullptr, &TfrmCleaning::mnCleaningReportClick},
            {"mnCleaningReportYesterday", "mnCleaningReportYesterday1", "Χθεσινών καθαρισμάτων", "Yesterday tersolins", 3, nullptr, nullptr, &TfrmCleaning::mnCleaningReportClick},
            Sep,
            {"mnCleaningReportSelectedCell", "mnCleaningReportSelectedCell1", "Ημέρας επιλεγμένου κελιού", "Day of selected cell", 4, nullptr, nullptr, &TfrmCleaning::mnCleaningReportClick},
        }},
        {"mnSort", "mnSort1", "Ταξινόμηση", "Sort", nullptr, nullptr, {
            {"mnSortByArrival", "mnSortByArrival1", "Άφιξη", "Arrival", 1, nullptr, nullptr, &TfrmCleaning::SortRoomsBy},
            {"mnSortByDeparture", "mnSortByDeparture1", "Αναχώρηση", "Departure", 2, nullptr, nullptr, &TfrmCleaning::SortRoomsBy},
            {"mnSortByRoom", "mnSortByRoom1", "Δωμάτιο", "Room", 3, nullptr, nullptr, &TfrmCleaning::SortRoomsBy},
        }},
        {"mnOrientation", "mnOrientation1", "Προσανατολισμός", "Οrientation", nullptr, nullptr, {
            {"mnOrientationVertical", "mnOrientationVertical1", "Κάθετος", "Vertical", 0, nullptr, nullptr, &TfrmCleaning::mnOrientationVerticalClick},
            {"mnOrientationHorizontal", "mnOrientationHorizontal1", "Οριζόντιος", "Horizontal", 0, nullptr, nullptr, &TfrmCleaning::mnOrientationHorizontalClick},
        }},
        {"mnCheckTersolins", "mnCheckTersolins1", "Έλεγχος", "Checkup", nullptr, &TfrmCleaning::mnCheckTersolinsClick, {}},
        {"mnCleaningArchive", "mnCleaningArchive1", "Ιστορικό", "History", nullptr, nullptr, {
            {"mnArchiveView", "mnArchiveView1", "Προβολή", "View", 0, nullptr, nullptr, &TfrmCleaning::mnArchiveViewClick},
            Sep,
            {"mnArchiveDelete", "mnArchiveDelete1", "Διαγραφή", "Empty history file", 0, nullptr, nullptr, &TfrmCleaning::mnArchiveDeleteClick},
        }},
        {"mnBackup", "mnBackup1", "Α. Ασφαλείας", "Backup", nullptr, &TfrmCleaning::mnBackupClick, {}},
        {"mnAbout2", "mnHelp1", "Βοήθεια", "Help", nullptr, nullptr, {
            {"mnHelp", "mnHelp1Help", "Βοήθεια", "Help", 0, nullptr, nullptr, &TfrmCleaning::mnHelpClick},
            {"mnAbout", "mnHelpAbout1", "Σχετικά", "About", 0, nullptr, nullptr, &TfrmCleaning::mnAboutClick},
        }},
    };
}

std::vector<HeadingDef> notesMenu()
{
    return {
        {"mnNotesPageModify", "mnNotesPageModify1", "Αλλαγή", "Modify", nullptr, &TfrmCleaning::mnNotesModifyFromNotesClick, {}},
        {"mnNotesPageDelete", "mnNotesPageDelete1", "Διαγραφή", "Delete", nullptr, &TfrmCleaning::mnNotesDeleteFromNotesClick, {}},
    };
}

std::vector<ItemDef> boardPopup()
{
    return {
        {"popClean", "popClean1", "Καθάρισμα", "Cleaning", 1, "K", "C", &TfrmCleaning::popCleaningAction},
        {"popTowels", "popTowels1", "Πετσέτες", "Towels", 2, "P", "T", &TfrmCleaning::popCleaningAction},
        {"popSheets", "popSheets1", "Σεντόνια", "Sheets", 3, "S", "S", &TfrmCleaning::popCleaningAction},
        {"popChanges", "popChanges1", "Πετσέτες/Σεντόνια", "Towels/Sheets", 4, "A", "A", &TfrmCleaning::popCleaningAction},
        {"popCancel", "popCancel1", "Ακύρωση ημέρας", "Day cancel", 5, "F6", "F6", &TfrmCleaning::popCleaningAction},
        Sep,
        {"popGroupClean", "popGroupClean1", "Ομδ Καθαρίσματα", "Group Tersolins", 11, "Ctrl+K", "Ctrl+C", &TfrmCleaning::popCleaningAction},
        {"popGroupTowels", "popGroupTowels1", "Ομδ Πετσέτες", "Group Towels", 12, "Ctrl+P", "Ctrl+T", &TfrmCleaning::popCleaningAction},
        {"popGroupSheets", "popGroupSheets1", "Ομδ Σεντόνια", "Group Sheets", 13, "Ctrl+S", "Ctrl+S", &TfrmCleaning::popCleaningAction},
        {"popGroupChanges", "popGroupChanges1", "Ομδ Πετσέτες/Σεντόνια", "Group Towels/Sheets", 14, "Ctrl+A", "Ctrl+A", &TfrmCleaning::popCleaningAction},
        {"popGroupCancel", "popGroupCancel1", "Ομδ Ακύρωση ημέρας", "Group Day Cancel", 15, nullptr, nullptr, &TfrmCleaning::popCleaningAction},
        Sep,
        {"popCleaningDeny", "popCleaningDeny1", "Άρνηση", "Deny cleaning", 20, "F5", "F5", &TfrmCleaning::popCleaningAction},
        Sep,
        {"popNotesView", "popNotesView1", "Προβολή σημείωσης", "Note View", 0, nullptr, nullptr, &TfrmCleaning::mnNoteViewClick},
        {"popNotesInsert", "popNotesInsert1", "Εισαγωγή / Αλλαγή σημείωσης", "Note Insert/Modify", 1, nullptr, nullptr, &TfrmCleaning::mnNotesInsertModifyDeleteClick},
        {"popNoteDelete", "popNoteDelete1", "Διαγραφή σημείωσης", "Note Delete", 2, nullptr, nullptr, &TfrmCleaning::mnNotesInsertModifyDeleteClick},
    };
}

std::vector<ItemDef> notesPopup()
{
    return {
        {"popNotesModify", "popNotesModify1", "Αλλαγή", "Modify", 0, nullptr, nullptr, &TfrmCleaning::mnNotesModifyFromNotesClick},
        {"popNotesDelete", "popNotesDelete1", "Διαγραφή", "Delete", 0, nullptr, nullptr, &TfrmCleaning::mnNotesDeleteFromNotesClick},
    };
}

}

// A menu item: its Tag is kept in the action's data.
static QAction *makeAction(TfrmCleaning *w, QMenu *menu, const char *name, const char *text, int tag,
                           const char *key, H handler)
{
    auto *a = new QAction(QString::fromUtf8(text), menu);
    a->setObjectName(QLatin1String(name));
    a->setData(tag);
    if (key)
        MenuShortcuts::setDisplayShortcut(a, QKeySequence(QLatin1String(key)));
    a->setEnabled(handler != nullptr);
    if (handler)
        QObject::connect(a, &QAction::triggered, w, [w, a, handler] { w->runHandler(handler, a); });
    menu->addAction(a);
    return a;
}

static void addItems(TfrmCleaning *w, QMenu *gr, QMenu *en, const std::vector<ItemDef> &items)
{
    for (const ItemDef &item : items) {
        if (!item.grName) {
            gr->addSeparator();
            en->addSeparator();
            continue;
        }
        makeAction(w, gr, item.grName, item.grText, item.tag, item.grKey, item.handler);
        makeAction(w, en, item.enName, item.enText, item.tag, item.enKey, item.handler);
    }
}

static void addHeadings(TfrmCleaning *w, QMenu *gr, QMenu *en, const std::vector<HeadingDef> &headings)
{
    for (const HeadingDef &h : headings) {
        if (h.items.empty()) {
            makeAction(w, gr, h.grName, h.grText, 0, h.key, h.handler);
            makeAction(w, en, h.enName, h.enText, 0, h.key, h.handler);
            continue;
        }
        for (int lang = 0; lang < 2; ++lang) {
            QMenu *parent = lang == 0 ? gr : en;
            auto *sub = new QMenu(QString::fromUtf8(lang == 0 ? h.grText : h.enText), parent);
            sub->setObjectName(QLatin1String(lang == 0 ? h.grName : h.enName));
            sub->menuAction()->setObjectName(QLatin1String(lang == 0 ? h.grName : h.enName));
            if (h.key)   // a heading's key opens nothing and runs nothing
                MenuShortcuts::setDisplayShortcut(sub->menuAction(), QKeySequence(QLatin1String(h.key)));
            parent->addMenu(sub);
        }
        addItems(w, gr->findChild<QMenu *>(QLatin1String(h.grName), Qt::FindDirectChildrenOnly),
                 en->findChild<QMenu *>(QLatin1String(h.enName), Qt::FindDirectChildrenOnly), h.items);
    }
}

void TfrmCleaning::buildMenus()
{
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

    for (const char *name : {"mnSortByArrival", "mnSortByDeparture", "mnSortByRoom", "mnSortByArrival1",
                             "mnSortByDeparture1", "mnSortByRoom1", "mnOrientationVertical",
                             "mnOrientationHorizontal", "mnOrientationVertical1", "mnOrientationHorizontal1"})
        actionNamed(name)->setCheckable(true);
    setTicked("mnSortByArrival", true);
}

void TfrmCleaning::setTicked(const char *greekName, bool ticked)
{
    // The English twin shows the same tick, so that either menu tells the board's state.
    actionNamed(greekName)->setChecked(ticked);
    actionNamed((QByteArray(greekName) + '1').constData())->setChecked(ticked);
}

void TfrmCleaning::installMenus(QMenu *mainMenu, QMenu *gridPopup, QMenu *notesPopup)
{
    menuBar()->clear();
    menuBar()->addActions(mainMenu->actions());
    m_gridPopup = gridPopup;
    m_notesPopup = notesPopup;
    m_shortcuts->setMenus(mainMenu, gridPopup);
}

void TfrmCleaning::installMenusForPage()
{
    installMenusForPage(ui->PageControl1->currentWidget() == ui->TabNotes);
}

void TfrmCleaning::installMenusForPage(bool notesPage)
{
    const bool greek = Globals::IsGreek();
    const char *mainMenu = notesPage ? (greek ? "mnTersolinsNotesGr" : "mnTersolinsNotesEn")
                                     : (greek ? "mnTersolinsGr" : "mnTersolinsEn");
    installMenus(menuNamed(mainMenu), menuNamed(greek ? "popTersolinsGr" : "popTersolinsEn"),
                 menuNamed(greek ? "popTersolinsNotesGr" : "popTersolinsNotesEn"));
}
