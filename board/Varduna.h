#pragma once
#include "BoardColors.h"
#include "BoardModel.h"
#include "DailyReport.h"
#include "Database.h"
#include "NotesListModel.h"
#include "RoomTable.h"

#include <QMainWindow>
#include <optional>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QTableView;
class BoardGrid;
class MenuShortcuts;
namespace Ui {
class TfrmCleaning;
}

// The Tags of the main window's own menu items, by the handler that reads them.
namespace SortTag {   // SortRoomsBy; Globals::SortValue numbers the stored choice
enum Tag : int {
    ByArrival = 1,
    ByDeparture = 2,
    ByRoom = 3
};
}
namespace LanguageTag {   // mnLanguageClick
enum Tag : int {
    Greek = 1,
    English = 2
};
}
namespace NoteTag {   // mnNotesInsertModifyDeleteClick
enum Tag : int {
    Write = 1,
    Clear = 2
};
}

// The main window: the cleaning board and its notes page.
class TfrmCleaning : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmCleaning(QWidget *parent = nullptr);
    ~TfrmCleaning() override;

    // Loads the settings and, on a first start, asks for them; false ends the program.
    bool FormCreate();
    // Takes today, opens the board in arrival order and sets the caption.
    void FormShow();
    // Stores the scroll position and the display settings.
    void FormClose();

    Database &UniConn() { return m_conn; }
    BoardGrid *sgrdCleaning() const;
    // For tests: the room table, the board's cells and the notes grid.
    const RoomTable &rooms() const { return FRooms; }
    BoardModel &boardModel() { return m_board; }
    QTableView *dbgNotes() const;

    // Handlers of the menu items: each takes the item that was chosen.
    using Handler = void (TfrmCleaning::*)(QAction *Sender);

    // Handlers
    void mnFileExitClick(QAction *Sender);
    void mnDatabaseChangeClick(QAction *Sender);
    void mnLanguageClick(QAction *Sender);
    void SortRoomsBy(QAction *Sender);
    // Board drawing and orientation
    void mnOrientationVerticalClick(QAction *Sender);
    void mnOrientationHorizontalClick(QAction *Sender);
    // Cleaning actions, empty-day check and room status
    void popCleaningAction(QAction *Sender);
    void mnCancelAllClick(QAction *Sender);
    void mnCheckTersolinsClick(QAction *Sender);
    void mnRoomsStatusClick(QAction *Sender);
    // Notes on the board and the notes page
    void mnNotesInsertModifyDeleteClick(QAction *Sender);
    void mnNoteViewClick(QAction *Sender);
    void mnNotesModifyFromNotesClick(QAction *Sender);
    void mnNotesDeleteFromNotesClick(QAction *Sender);
    void PageControl1Change();
    // Rooms and bookings: the rooms editor, bookings, room change, departures
    void mnFileRoomsClick(QAction *Sender);
    void mnArrivalClick(QAction *Sender);
    void mnBookingChangeClick(QAction *Sender);
    void mnCancelArrivalClick(QAction *Sender);
    void mnRoomChangeClick(QAction *Sender);
    void mnDepartureClick(QAction *Sender);
    // History and daily report (records)
    void mnArchiveViewClick(QAction *Sender);
    void mnArchiveDeleteClick(QAction *Sender);
    void mnCleaningReportClick(QAction *Sender);
    // Export and import of the tables (records)
    void mnFileExportClick(QAction *Sender);
    void mnImportFileClick(QAction *Sender);
    // Backup and restore of the database (records)
    void mnBackupClick(QAction *Sender);
    void mnRestoreClick(QAction *Sender);
    // Settings dialogs, about box and help page (settings)
    void mnColorsClick(QAction *Sender);
    void mnBackupFolderClick(QAction *Sender);
    void mnPrintersClick(QAction *Sender);
    void mnParametersChangeClick(QAction *Sender);
    void mnAboutClick(QAction *Sender);
    void mnHelpClick(QAction *Sender);

    // Runs a handler as the event loop would: an error it lets go is reported and the program goes on.
    void runHandler(Handler handler, QAction *Sender);
    void runGuarded(const std::function<void()> &work);

    // Board
    void LoadRooms();
    void RefreshGrid();
    int FindRoom(const QString &roomNumber) const;
    QString GetSelectedRoom() const;
    double SelectedDay() const;

    // The board's today (the day the window was last shown) and its day index on the board.
    double today() const { return FToday; }
    int todayIndex() const { return FTodayIndex; }
    // For tests: the lists of the last daily report.
    const DailyReport::Data &reportData() const { return FReport; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void ConnectDatabase();
    void SetLanguage();
    void setEngineCaption();
    // The bare title "Varduna" and the two page captions of the current language.
    void setCaptions();
    // Puts a main menu into the menu bar and pop-up menus on the two grids.
    void installMenus(QMenu *mainMenu, QMenu *gridPopup, QMenu *notesPopup);
    void installMenusForPage(bool notesPage);
    void setOrientation(bool vertical);
    // Runs a write of a board command on the stays the board showed. When
    // another desk changed one of them meanwhile (the write, rolled back, left
    // nothing), the rooms and the board are read again and the room is named;
    // false then.
    bool onShownStays(const std::function<void()> &write, const QString &refusedTail = QString());
    // After a failed rebuild: the room table and orientation of the board shown.
    void keepShownBoard();
    // The notes page: its grid over the notes list, and the list read anew.
    void setupNotesPage();
    void reloadNotes();
    int currentNoteRow() const;
    // Writes the answer of the notes page's box on one entry of its list.
    void writeListedNote(const CleaningRow &entry, const QString &answer);

public:
    QMenu *menuNamed(const char *name) const;
    QAction *actionNamed(const char *name) const;
    // The menus of the shown page in the current language: the board's or the
    // notes page's main menu, and the pop-up menus of both grids.
    void installMenusForPage();
    // Ticks or unticks a Greek menu item and its English twin.
    void setTicked(const char *greekName, bool ticked);
    // For tests: the board's colours as it draws them.
    const BoardColors &boardColors() const { return m_colors; }

private:
    QMenu *m_gridPopup = nullptr;
    QMenu *m_notesPopup = nullptr;

    Ui::TfrmCleaning *ui;
    Database m_conn{QStringLiteral("UniConn")};
    RoomTable FRooms;
    // The room table and orientation of the board shown: a rebuild that fails
    // leaves that board, and they go back with it.
    RoomTable m_shownRooms;
    std::optional<bool> m_shownVertical;   // none before the first board
    double FToday = 0;
    int FTodayIndex = 0;
    QStringList m_reportedUnreadable;   // the rooms last named as left off the board
    BoardModel m_board;
    BoardColors m_colors;
    MenuShortcuts *m_shortcuts = nullptr;
    NotesListModel m_notes;
    QString m_orderBy;
    DailyReport::Data FReport;
    bool m_closed = false;
};
