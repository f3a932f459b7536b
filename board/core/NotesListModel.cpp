/*
 * Serves the notes page's list as a flat, read-only Qt table model. reload reads the rows through
 * CleaningTable, and setRows swaps them in inside a model reset. data gives each row's room, short
 * date, action label and note, with the note column left-aligned and the others centred.
 * headerData gives bold maroon titles in English or Greek. setGreek only switches the titles and
 * tells the view that the header changed.
 */
#include "NotesListModel.h"
#include "BoardBuilder.h"
#include "DateValue.h"

#include <QColor>
#include <QFont>

namespace {

// The note column is left-aligned, title and cells; the others are centred.
QVariant alignment(int column)
{
    // Qt::AlignCenter already centres vertically too; the flags are returned as an int, which Qt's
    // alignment role accepts.
    return int(column == NotesListModel::NoteColumn ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
}

}

NotesListModel::NotesListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void NotesListModel::reload(Database &db)
{
    setRows(CleaningTable(db).notes());
}

void NotesListModel::setRows(const QVector<CleaningRow> &rows)
{
    // The reset must begin before m_rows is replaced, so that views drop their indexes into the
    // old rows first.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void NotesListModel::setGreek(bool greek)
{
    m_greek = greek;
    // The cells do not read m_greek, so only the header, all ColumnCount sections of it, is
    // reported as changed.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int NotesListModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: any valid parent has no child rows.
    return parent.isValid() ? 0 : m_rows.size();
}

int NotesListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant NotesListModel::data(const QModelIndex &index, int role) const
{
    // An index whose row is past the current rows yields no data instead of reading past the
    // vector.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const CleaningRow &r = m_rows[index.row()];
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column());
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case RoomColumn: return r.room;
    case DateColumn: return DateValue::shortDateText(r.day);
    // The label of the current language; "#" before a refusal; nothing for a note alone.
    case ActionColumn: return BoardBuilder::actionText(r.action, QString());
    case NoteColumn: return r.note;
    default: return QVariant();
    }
}

QVariant NotesListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();   // the row indicator carries no text
    if (role == Qt::DisplayRole) {
        static const char *const greek[] = {"Δωμάτιο", "Ημερομηνία", "Ενέργεια", "Σημείωση"};
        static const char *const english[] = {"Room", "Date", "Action", "Note"};
        if (section < 0 || section >= ColumnCount)
            return QVariant();
        return QString::fromUtf8(m_greek ? greek[section] : english[section]);
    }
    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role == Qt::ForegroundRole)
        return QColor(0x80, 0, 0);   // maroon
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    return QVariant();
}

Qt::ItemFlags NotesListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // There is no ItemIsEditable flag, so a view cannot edit the list's cells.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
