#include "BoardModel.h"

BoardModel::BoardModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString BoardModel::cell(int col, int row) const
{
    if (!inside(col, row))
        return QString();
    const auto found = m_cells.constFind(key(col, row));
    if (found != m_cells.constEnd())
        return *found;
    if (m_headerText && (m_headersInColumn0 ? col == 0 && row > 0 : row == 0 && col > 0))
        return m_headerText(m_headersInColumn0 ? row : col);
    return QString();
}

void BoardModel::store(int col, int row, const QString &text)
{
    if (text.isEmpty())
        m_cells.remove(key(col, row));
    else
        m_cells.insert(key(col, row), text);
}

void BoardModel::setCell(int col, int row, const QString &text)
{
    if (!inside(col, row))
        return;
    store(col, row, text);
    if (m_rebuilding)
        return;
    if (row == 0 && col == 0)
        return;
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    else if (col == 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else
        emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
}

void BoardModel::beginRebuild(int cols, int rows)
{
    beginResetModel();
    m_rebuilding = true;
    m_cols = qMax(1, cols);
    m_rows = qMax(1, rows);
    // A rebuild fills about as many cells as the last one did.
    const qsizetype previous = m_cells.size();
    m_cells.clear();
    m_cells.reserve(previous);
    m_headerText = nullptr;
}

void BoardModel::setCellQuiet(int col, int row, const QString &text)
{
    if (inside(col, row))
        store(col, row, text);
}

void BoardModel::endRebuild()
{
    m_rebuilding = false;
    endResetModel();
}

void BoardModel::setComputedHeaders(bool inColumn0, HeaderTextFunction text)
{
    m_headersInColumn0 = inColumn0;
    m_headerText = std::move(text);
}

QVector<BoardModel::StoredCell> BoardModel::storedCells() const
{
    QVector<StoredCell> cells;
    cells.reserve(m_cells.size());
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it)
        cells.push_back({int(it.key() >> 32), int(quint32(it.key())), it.value()});
    return cells;
}

void BoardModel::setRoleFunction(CellRoleFunction function, const void *context)
{
    m_roleFunction = function;
    m_roleContext = context;
}

int BoardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows - 1;
}

int BoardModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols - 1;
}

QVariant BoardModel::cellData(int col, int row, int role) const
{
    if (role == Qt::DisplayRole)
        return cell(col, row);
    if (m_roleFunction)
        return m_roleFunction(*this, col, row, role, m_roleContext);
    if (role == Qt::TextAlignmentRole)
        return int(col == 0 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
    return QVariant();
}

QVariant BoardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    return cellData(index.column() + 1, index.row() + 1, role);
}

QVariant BoardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return cellData(section + 1, 0, role);
    return cellData(0, section + 1, role);
}

Qt::ItemFlags BoardModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
