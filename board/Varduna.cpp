#include "Varduna.h"
#include "AppError.h"
#include "BoardBuilder.h"
#include "BoardGrid.h"
#include "DateValue.h"
#include "MenuShortcuts.h"
#include "Globals.h"
#include "Prompts.h"
#include "StayChanged.h"
#include "ui_Varduna.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

TfrmCleaning::TfrmCleaning(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::TfrmCleaning), m_orderBy(Globals::OrderByRoom)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmCleaning"));
    setWindowTitle(QStringLiteral("Varduna"));
    ui->sgrdCleaning->setBoardModel(&m_board);
    ui->sgrdCleaning->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->sgrdCleaning, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_gridPopup)
            m_gridPopup->popup(ui->sgrdCleaning->viewport()->mapToGlobal(pos));
    });
    ui->dbgNotes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->dbgNotes, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_notesPopup)
            m_notesPopup->popup(ui->dbgNotes->viewport()->mapToGlobal(pos));
    });
    m_shortcuts = new MenuShortcuts(this, ui->sgrdCleaning);
    setupNotesPage();
    buildMenus();
    installMenus(menuNamed("mnTersolinsGr"), menuNamed("popTersolinsGr"), menuNamed("popTersolinsNotesGr"));
    m_colors.update(Globals::OrientVertical, FTodayIndex);
    m_colors.attach(m_board);
}

TfrmCleaning::~TfrmCleaning()
{
    delete ui;
}

BoardGrid *TfrmCleaning::sgrdCleaning() const
{
    return ui->sgrdCleaning;
}

QMenu *TfrmCleaning::menuNamed(const char *name) const
{
    return findChild<QMenu *>(QLatin1String(name));
}

QAction *TfrmCleaning::actionNamed(const char *name) const
{
    return findChild<QAction *>(QLatin1String(name));
}

void TfrmCleaning::runHandler(Handler handler, QAction *Sender)
{
    runGuarded([&] { (this->*handler)(Sender); });
}

void TfrmCleaning::runGuarded(const std::function<void()> &work)
{
    const bool knownBefore = !m_conn.writeOutcomeUnknown();
    Prompts::runGuarded(work);
    // After a write whose outcome is not known the board may show what is not
    // stored, or miss what is: it is read again from the database as soon as
    // the connection is back, at once when it opens again, else after the
    // next work that opened it.
    if (!m_conn.writeOutcomeUnknown() || (m_conn.isLost() && (!knownBefore || !m_conn.reopenIfLost())))
        return;
    Prompts::runGuarded([this] {
        LoadRooms();
        RefreshGrid();
        m_conn.forgetUnknownOutcome();
    });
}

void TfrmCleaning::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        runGuarded([this] { FormShow(); });
}

void TfrmCleaning::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        runGuarded([this] { FormClose(); });
    }
    event->accept();
}

void TfrmCleaning::FormShow()
{
    ui->PageControl1->setCurrentWidget(ui->tabTersolins);
    // The only place that sets the selection colour: a new one shows from the next showing.
    ui->sgrdCleaning->setSelectionColor(BoardColors::toColor(Globals::CleanCellSelect));
    FToday = DateValue::today();
    // A connection that could not be opened has been reported once already:
    // without one there is nothing to read, and the board stays as it is.
    const bool connected = m_conn.isOpen();
    if (connected)
        reloadNotes();
    Globals::SortBy = Globals::SortValue::ByArrival;
    setTicked("mnSortByArrival", true);
    setTicked("mnSortByDeparture", false);
    setTicked("mnSortByRoom", false);
    m_orderBy = Globals::OrderByArrival;
    if (!connected)
        return;
    LoadRooms();
    RefreshGrid();
    setEngineCaption();
}

void TfrmCleaning::FormClose()
{
    Globals::TopRow = ui->sgrdCleaning->TopRow();
    Globals::LeftCol = ui->sgrdCleaning->LeftCol();
    Globals::SaveSettings();
}

void TfrmCleaning::mnFileExitClick(QAction *)
{
    close();
}

void TfrmCleaning::LoadRooms()
{
    FRooms.load(m_conn, m_orderBy);
    // Rooms left off the board for a date that cannot be shown are named once,
    // not at every load (a new sort order included), until the rooms change.
    QStringList unreadable = FRooms.unreadable();
    unreadable.sort();
    if (unreadable != m_reportedUnreadable && !unreadable.isEmpty())
        Prompts::get().showMessage(RoomTable::unreadableMessage(FRooms.unreadable(), Globals::IsGreek()));
    m_reportedUnreadable = unreadable;
}

void TfrmCleaning::RefreshGrid()
{
    BoardGrid *grid = ui->sgrdCleaning;
    BoardBuilder::Result r;
    try {
        r = BoardBuilder::build(m_board, FRooms, m_conn, Globals::OrientVertical, [this] {
            m_shownRooms = FRooms;
            m_shownVertical = Globals::OrientVertical;
        });
    } catch (...) {
        keepShownBoard();   // the caller reports the error
        throw;
    }
    grid->select(1, 1);
    if (!r.empty) {
        setTicked("mnOrientationVertical", Globals::OrientVertical);
        setTicked("mnOrientationHorizontal", !Globals::OrientVertical);
        // Today's place on the board's day line, also when it lies before or
        // after the board's days, so that past and future stay apart.
        FTodayIndex = DateValue::wholeDays(FToday) - DateValue::wholeDays(FRooms.firstDate()) + 1;
    }
    m_colors.update(Globals::OrientVertical, FTodayIndex);
    if (r.readCleaning) {
        grid->setTopRow(Globals::TopRow);
        grid->setLeftCol(Globals::LeftCol);
    }
}

bool TfrmCleaning::onShownStays(const std::function<void()> &write, const QString &refusedTail)
{
    try {
        write();
        return true;
    } catch (const StayChanged &changed) {
        LoadRooms();
        RefreshGrid();
        const QString message = changed.text(Globals::IsGreek());
        Prompts::get().showMessage(refusedTail.isEmpty() ? message : message + QLatin1Char(' ') + refusedTail);
        return false;
    }
}

void TfrmCleaning::keepShownBoard()
{
    // The board stays as it was built last, and so do the room table and the
    // orientation that place its cells: the selected cell still names its room
    // and day.
    FRooms = m_shownRooms;
    if (m_shownVertical && Globals::OrientVertical != *m_shownVertical) {
        Globals::OrientVertical = *m_shownVertical;
        setTicked("mnOrientationVertical", Globals::OrientVertical);
        setTicked("mnOrientationHorizontal", !Globals::OrientVertical);
    }
}

int TfrmCleaning::FindRoom(const QString &roomNumber) const
{
    return FRooms.findRoom(roomNumber);
}

QString TfrmCleaning::GetSelectedRoom() const
{
    // Room numbers are matched whole, whatever their length.
    const BoardGrid *grid = ui->sgrdCleaning;
    return Globals::OrientVertical ? grid->Cells(grid->Col(), 0) : grid->Cells(0, grid->Row());
}

double TfrmCleaning::SelectedDay() const
{
    const BoardGrid *grid = ui->sgrdCleaning;
    return FRooms.firstDate() + (Globals::OrientVertical ? grid->Row() : grid->Col()) - 1;
}

void TfrmCleaning::SortRoomsBy(QAction *Sender)
{
    setTicked("mnSortByArrival", false);
    setTicked("mnSortByRoom", false);
    setTicked("mnSortByDeparture", false);
    switch (Sender->data().toInt()) {
    case SortTag::ByArrival:
        Globals::SortBy = Globals::SortValue::ByArrival;
        setTicked("mnSortByArrival", true);
        m_orderBy = Globals::OrderByArrival;
        break;
    case SortTag::ByDeparture:
        Globals::SortBy = Globals::SortValue::ByDeparture;
        setTicked("mnSortByDeparture", true);
        m_orderBy = Globals::OrderByDeparture;
        break;
    case SortTag::ByRoom:
        Globals::SortBy = Globals::SortValue::ByRoom;
        setTicked("mnSortByRoom", true);
        m_orderBy = Globals::OrderByRoom;
        break;
    }
    LoadRooms();
    RefreshGrid();
}
