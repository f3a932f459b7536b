/*
 * Edits the rooms table through a one-column list. RoomsListModel holds the rooms read by
 * RoomsStore::list, and an edit in place calls back into TfrmRooms::renumber, which lets the
 * number change only when the store reports Done. Adding and deleting run through
 * changeThenReopen, so the list is read again whether the change succeeded or threw. reportChange
 * names rooms that another desk changed meanwhile. FormShow loads the list and FormClose empties
 * it.
 */
#include "Rooms.h"
#include "BookingTexts.h"
#include "Globals.h"
#include "Prompts.h"
#include "RoomsStore.h"
#include "ui_Rooms.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

TfrmRooms *frmRooms = nullptr;

// The editor's list: one column, the room number, editable in place.
class RoomsListModel : public QAbstractTableModel {
public:
    using Renumber = std::function<bool(int row, const QString &typedNumber)>;

    explicit RoomsListModel(Renumber renumber, QObject *parent)
        : QAbstractTableModel(parent), m_renumber(std::move(renumber)) {}

    void setRooms(QVector<RoomsStore::Room> rooms)
    {
        beginResetModel();
        m_rooms = std::move(rooms);
        endResetModel();
    }
    // Expects a row inside the list; btDeleteClick and setData check it before calling.
    const RoomsStore::Room &room(int row) const { return m_rooms[row]; }
    // Rows out of range, including -1 when there is no current index, give an empty string.
    QString numberAt(int row) const { return row >= 0 && row < m_rooms.size() ? m_rooms[row].room.RoomNumber : QString(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Rows exist only at the root; any valid parent has none.
        return parent.isValid() ? 0 : m_rooms.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rooms.size())
            return QVariant();
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_rooms[index.row()].room.RoomNumber;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section != 0)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (role) {
        case Qt::DisplayRole:
            return BookingTexts::roomsNumberColumn();
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::ForegroundRole:
            return QColor(0x80, 0, 0);
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rooms.size())
            return false;
        // The database is changed first. When renumber refuses, the model keeps the old number, so
        // the cell shows it again once the editor closes.
        if (!m_renumber(index.row(), value.toString()))
            return false;
        // Stored trimmed: typed " 12 " shows as "12".
        m_rooms[index.row()].room.RoomNumber = value.toString().trimmed();
        emit dataChanged(index, index);
        return true;
    }

private:
    Renumber m_renumber;
    QVector<RoomsStore::Room> m_rooms;
};

namespace {

// An edited number is held to the length of a new one.
class NumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // New edits are held to the store's maximum length; setEditorData may widen this for a
            // longer stored number.
            line->setMaxLength(RoomsStore::MaxNumberLength);
            line->setAlignment(Qt::AlignCenter);
        }
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // A longer number already held (an imported room) opens whole: cut on
        // opening, it would renumber the room when the editor merely closed.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(qMax(RoomsStore::MaxNumberLength, int(index.data(Qt::EditRole).toString().size())));
        QStyledItemDelegate::setEditorData(editor, index);
    }

protected:
    // Enter commits and closes at once. Qt's own Enter posts the commit behind
    // the events already queued, so a second Enter or a focus change that
    // came first (quick typing, a message of the renumbering) ended the edit
    // before it, and the posted commit then reached a view that no longer
    // held the editor.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *line = qobject_cast<QLineEdit *>(object);
        if (line && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The commit is emitted at once, before the close, so setData runs while the
                // editor still belongs to the view.
                emit commitData(line);
                emit closeEditor(line, QAbstractItemDelegate::SubmitModelCache);
                // The event is consumed, so the default Enter handling does not post a second
                // commit.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

}

TfrmRooms::TfrmRooms(Database &conn, QWidget *parent)
    : LastingDialog(parent), ui(new Ui::TfrmRooms), m_conn(conn)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmRooms"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->edNewRoom->setMaxLength(RoomsStore::MaxNumberLength);

    // The model calls back into this dialog for each edit, and the dialog is its parent.
    m_list = new RoomsListModel([this](int row, const QString &number) { return renumber(row, number); }, this);
    ui->DBGrid1->setModel(m_list);
    ui->DBGrid1->setItemDelegate(new NumberDelegate(ui->DBGrid1));
    ui->DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->DBGrid1->setColumnWidth(0, 92);

    connect(ui->btnNewRoom, &QPushButton::clicked, this, [this] { btnNewRoomClick(); });
    connect(ui->btDelete, &QPushButton::clicked, this, [this] { btDeleteClick(); });
    connect(ui->nbFirst, &QToolButton::clicked, this, [this] { moveTo(0); });
    // moveTo clamps, so Prior on the first row and Next on the last stay put; with no current
    // index Prior asks for -2 and lands on row 0.
    connect(ui->nbPrior, &QToolButton::clicked, this, [this] { moveTo(ui->DBGrid1->currentIndex().row() - 1); });
    connect(ui->nbNext, &QToolButton::clicked, this, [this] { moveTo(ui->DBGrid1->currentIndex().row() + 1); });
    connect(ui->nbLast, &QToolButton::clicked, this, [this] { moveTo(m_list->rowCount() - 1); });
    if (!frmRooms)
        frmRooms = this;
}

TfrmRooms::~TfrmRooms()
{
    if (frmRooms == this)
        frmRooms = nullptr;
    delete ui;
}

bool TfrmRooms::FormShow()
{
    openList();
    return true;
}

void TfrmRooms::FormClose()
{
    m_list->setRooms({});
}

void TfrmRooms::openList()
{
    // The row is read before the model reset clears the current index; -1, for no row, becomes 0.
    const int row = ui->DBGrid1->currentIndex().row();
    m_list->setRooms(RoomsStore::list(m_conn));
    moveTo(qMax(0, row));
}

void TfrmRooms::moveTo(int row)
{
    const int last = m_list->rowCount() - 1;
    // An empty list leaves the view with no current row.
    if (last < 0)
        return;
    ui->DBGrid1->setCurrentIndex(m_list->index(qBound(0, row, last), 0));
}

void TfrmRooms::changeThenReopen(const std::function<void()> &change)
{
    try {
        change();
    } catch (...) {
        openList();
        throw;
    }
    openList();
}

void TfrmRooms::btnNewRoomClick()
{
    const QString typed = ui->edNewRoom->text();
    // The field is emptied before the change, so a failed add also clears it; blank input adds
    // nothing.
    ui->edNewRoom->clear();
    if (typed.trimmed().isEmpty())
        return;
    Prompts::runGuarded([&] {
        // The capacity is the edPax value as it stands at the click.
        changeThenReopen([&] { RoomsStore::addRoom(m_conn, typed, ui->edPax->value()); });
        // Reached only when the add did not throw, so focus returns to the field only after a
        // successful add.
        ui->edNewRoom->setFocus();
    });
}

void TfrmRooms::btDeleteClick()
{
    // Room numbers are matched whole, whatever their length.
    const int row = ui->DBGrid1->currentIndex().row();
    // The question comes before the row check, so an empty list still asks but deletes nothing.
    if (!Prompts::get().askYesNo(BookingTexts::roomsDeleteCaption(), BookingTexts::roomsDeleteQuestion()))
        return;
    if (row < 0 || row >= m_list->rowCount())
        return;   // an empty list: nothing to delete
    // A copy is kept because changeThenReopen resets the model, which would leave a reference to
    // the old row.
    const RoomsStore::Room room = m_list->room(row);
    // Stays Done when deleteRoom does not return, so reportChange adds no message then.
    RoomsStore::Change change = RoomsStore::Change::Done;
    Prompts::runGuarded([&] { changeThenReopen([&] { change = RoomsStore::deleteRoom(m_conn, room); }); });
    reportChange(change, room.room.RoomNumber);
}

bool TfrmRooms::renumber(int row, const QString &typedNumber)
{
    const RoomsStore::Room room = m_list->room(row);
    RoomsStore::Change change = RoomsStore::Change::Unchanged;
    Prompts::runGuarded([&] { change = RoomsStore::renumberRoom(m_conn, room, typedNumber); });
    if (change == RoomsStore::Change::RoomGone) {
        reportChange(change, room.room.RoomNumber);
        // The list is read again once the edit has ended, not inside it.
        QMetaObject::invokeMethod(
            this, [this] { openList(); }, Qt::QueuedConnection);
    }
    // Any result but Done makes setData keep the old number.
    return change == RoomsStore::Change::Done;
}

void TfrmRooms::reportChange(RoomsStore::Change change, const QString &room)
{
    const bool greek = Globals::IsGreek();
    // Done and Unchanged give no message.
    if (change == RoomsStore::Change::RoomGone)
        Prompts::get().showMessage(BookingTexts::roomGoneMeanwhile(room, greek));
    else if (change == RoomsStore::Change::StayChanged)
        Prompts::get().showMessage(BookingTexts::stayChangedMeanwhile(room, greek));
}
