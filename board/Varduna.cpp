#include "Varduna.h"
#include "AppError.h"
#include "BoardBuilder.h"
#include "BoardGrid.h"
#include "DateValue.h"
#include "Globals.h"
#include "Prompts.h"
#include "ui_Varduna.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

TfrmCleaning *frmCleaning = nullptr;

TfrmCleaning::TfrmCleaning(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::TfrmCleaning)
    , m_orderBy(Globals::OrderByRoom)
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
    setupNotesPage();
    buildMenus();
    installMenus(menuNamed("mnTersolinsGr"), menuNamed("popTersolinsGr"), menuNamed("popTersolinsNotesGr"));
    if (!frmCleaning)
        frmCleaning = this;
}

TfrmCleaning::~TfrmCleaning()
{
    if (frmCleaning == this)
        frmCleaning = nullptr;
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

void TfrmCleaning::installMenus(QMenu *mainMenu, QMenu *gridPopup, QMenu *notesPopup)
{
    menuBar()->clear();
    menuBar()->addActions(mainMenu->actions());
    m_gridPopup = gridPopup;
    m_notesPopup = notesPopup;
}

void TfrmCleaning::runHandler(Handler handler, QAction *Sender)
{
    runGuarded([&] { (this->*handler)(Sender); });
}

void TfrmCleaning::runGuarded(const std::function<void()> &work)
{
    Prompts::runGuarded(work);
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
    FToday = DateValue::today();
    reloadNotes();
    Globals::SortBy = 1;
    actionNamed("mnSortByArrival")->setChecked(true);
    actionNamed("mnSortByDeparture")->setChecked(false);
    actionNamed("mnSortByRoom")->setChecked(false);
    m_orderBy = Globals::OrderByArrival;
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
}

void TfrmCleaning::RefreshGrid()
{
    BoardGrid *grid = ui->sgrdCleaning;
    const BoardBuilder::Result r = BoardBuilder::build(m_board, FRooms, m_conn, Globals::OrientVertical, FToday);
    grid->select(1, 1);
    if (r.empty)
        return;
    actionNamed("mnOrientationVertical")->setChecked(Globals::OrientVertical);
    actionNamed("mnOrientationHorizontal")->setChecked(!Globals::OrientVertical);
    if (r.todayIndex > 0)
        FTodayIndex = r.todayIndex;
    if (r.readCleaning) {
        grid->setTopRow(Globals::TopRow);
        grid->setLeftCol(Globals::LeftCol);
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
    actionNamed("mnSortByArrival")->setChecked(false);
    actionNamed("mnSortByRoom")->setChecked(false);
    actionNamed("mnSortByDeparture")->setChecked(false);
    switch (Sender->data().toInt()) {
    case 1:
        Globals::SortBy = 1;
        actionNamed("mnSortByArrival")->setChecked(true);
        m_orderBy = Globals::OrderByArrival;
        break;
    case 2:
        Globals::SortBy = 2;
        actionNamed("mnSortByDeparture")->setChecked(true);
        m_orderBy = Globals::OrderByDeparture;
        break;
    case 3:
        Globals::SortBy = 0;
        actionNamed("mnSortByRoom")->setChecked(true);
        m_orderBy = Globals::OrderByRoom;
        break;
    }
    // The English items keep the tick of the layout; checkable actions toggle on a click.
    actionNamed("mnSortByArrival1")->setChecked(true);
    actionNamed("mnSortByDeparture1")->setChecked(false);
    actionNamed("mnSortByRoom1")->setChecked(false);
    LoadRooms();
    RefreshGrid();
}
