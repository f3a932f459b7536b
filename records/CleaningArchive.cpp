/*
 * A dialog that shows one room's past, day by day, in a BoardModel grid whose colours, fonts and
 * alignment come from datesRole. The constructor sets the captions once through FormCreate and
 * makes itself frmArchive when no other instance holds that pointer. Each show that the program
 * asks for reads the room list again with no room chosen and clears the grid to its title row;
 * each such hide empties the list. Choosing a room loads its history through HistoryDays, shows a
 * message when wasCut reports it, and fills the grid; errors there go through Prompts::runGuarded.
 */
#include "CleaningArchive.h"
#include "ColorValue.h"
#include "Database.h"
#include "Globals.h"
#include "Prompts.h"
#include "ui_CleaningArchive.h"

#include <QFont>
#include <QHeaderView>
#include <QShowEvent>

// Set by the first instance only and cleared by that instance's destructor; the history menu opens
// the window through it.
TfrmArchive *frmArchive = nullptr;

namespace {

// The background and text colours go through ColorValue, and FontRole gets a bold font; any other
// role gives an empty QVariant, which leaves the view's default look.
QVariant colours(qint32 background, qint32 text, int role)
{
    switch (role) {
    case Qt::BackgroundRole: return ColorValue::toQColor(background);
    case Qt::ForegroundRole: return ColorValue::toQColor(text);
    case Qt::FontRole: {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    default: return QVariant();
    }
}

// The history grid's look: days and title in the board's header colours,
// arrival and departure markers in theirs; days right-aligned, actions centred.
QVariant datesRole(const BoardModel &model, int col, int row, int role, const void *)
{
    if (role == Qt::TextAlignmentRole)
        return int(col == 0 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
    // The cell's text is not read for any other role.
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::FontRole)
        return QVariant();
    const QString text = model.cell(col, row);
    // The marker checks come before the position checks, so a cell holding a marker takes the
    // marker colours wherever it lies.
    if (text == Globals::ArrivalLabel)
        return colours(Globals::ArrDepartBackgr, Globals::ArrivalColor, role);
    if (text == Globals::DepartureLabel)
        return colours(Globals::ArrDepartBackgr, Globals::DepartureColor, role);
    // Cell (0,0) matches neither header test and keeps the default look unless it holds a marker.
    if (col == 0 && row >= 1)
        return colours(Globals::DatesBackgr, Globals::DatesColor, role);
    if (row == 0 && col >= 1)
        return colours(Globals::RoomsBackgr, Globals::RoomsColor, role);
    return QVariant();
}

}

TfrmArchive::TfrmArchive(Database &conn, QWidget *owner)
    : QDialog(owner), ui(new Ui::TfrmArchive), m_conn(conn)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmArchive"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // datesRole ignores its last argument, so no context is passed.
    m_dates.setRoleFunction(datesRole, nullptr);
    ui->strgrdDates->setModel(&m_dates);
    // Fixed sections keep every row 22 pixels high and every column 100 pixels wide, whatever the
    // text.
    ui->strgrdDates->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Wide enough for a bold day text in the desktop's font.
    ui->strgrdDates->verticalHeader()->setFixedWidth(90);
    ui->strgrdDates->verticalHeader()->setDefaultSectionSize(22);
    ui->strgrdDates->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->strgrdDates->horizontalHeader()->setDefaultSectionSize(100);
    // activated fires only on a user's choice, so filling the list in FormShow does not load a
    // history.
    connect(ui->dblupRooms, qOverload<int>(&QComboBox::activated), this,
            [this] { Prompts::runGuarded([this] { dblupRoomsSelect(); }); });
    FormCreate();
    // A later instance leaves the global alone; the destructor clears it only when it names this
    // one.
    if (!frmArchive)
        frmArchive = this;
}

TfrmArchive::~TfrmArchive()
{
    if (frmArchive == this)
        frmArchive = nullptr;
    delete ui;
}

void TfrmArchive::FormCreate()
{
    const bool greek = Globals::IsGreek();
    setWindowTitle(greek ? QStringLiteral("Ιστορικό") : QStringLiteral("History"));
    ui->lbRoom->setText(greek ? QStringLiteral("Δωμάτιο") : QStringLiteral("Room"));
    ui->lbTersolinsHistory->setText(greek ? QStringLiteral("Ιστορικό καθαρισμάτων") : QStringLiteral("Tersolins history"));
    m_columnTitle = greek ? QStringLiteral("Ενέργεια") : QStringLiteral("Action");
    HistoryDays::clearGrid(m_dates, m_columnTitle);
}

void TfrmArchive::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised; only a show
    // by the program refreshes the list, so a restored window keeps its room and grid.
    if (!event->spontaneous())
        Prompts::runGuarded([this] { FormShow(); });
}

void TfrmArchive::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

// The list is read anew on every show, so added or renumbered rooms appear. Index -1 leaves no
// room chosen, and the grid keeps only its title row until the user picks one.
void TfrmArchive::FormShow()
{
    ui->dblupRooms->clear();
    ui->dblupRooms->addItems(HistoryDays::roomNumbers(m_conn));
    ui->dblupRooms->setCurrentIndex(-1);
    HistoryDays::clearGrid(m_dates, m_columnTitle);
}

void TfrmArchive::FormClose()
{
    ui->dblupRooms->clear();
}

void TfrmArchive::dblupRoomsSelect()
{
    // The room number is the list's current text as listed.
    m_history.load(m_conn, ui->dblupRooms->currentText());
    if (m_history.wasCut())
        Prompts::get().showMessage(HistoryDays::tooLongMessage());
    // The grid is still filled after the message, from what load read.
    m_history.fillGrid(m_dates, m_columnTitle);
}
