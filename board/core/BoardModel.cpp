/*
 * Holds the board as a sparse grid. Each line, a row or a column as linesAreRows chooses, keeps
 * only its filled cells in a vector sorted by position, and each cell holds the index of its text
 * in a list where every distinct text appears once. A Build fills a Store aside, and show swaps it
 * in under one model reset. setCell edits the shown store and reports the change, while
 * beginRebuild, setCellQuiet and endRebuild do many edits under a single reset. Row 0 and column 0
 * of the store are the headers, so the view's indexes run one lower, and day headers may come from
 * a function instead of stored cells.
 */
#include "BoardModel.h"

#include <algorithm>
#include <utility>

BoardModel::Store::Store(int cols, int rows, bool linesAreRows)
    : cols(qMax(1, cols)), rows(qMax(1, rows)), linesAreRows(linesAreRows)
{
    lines.resize(size_t(linesAreRows ? this->rows : this->cols));
}

int BoardModel::Store::number(const QString &text)
{
    // -1 stands for no cell; the same text gets the same number, and a text stays listed for the
    // store's whole life.
    if (text.isEmpty())
        return -1;
    const auto found = numbers.constFind(text);
    if (found != numbers.constEnd())
        return *found;
    texts.push_back(text);
    numbers.insert(text, int(texts.size() - 1));
    return int(texts.size() - 1);
}

const BoardModel::Cell *BoardModel::Store::find(int line, int at) const
{
    const std::vector<Cell> &cells = lines[size_t(line)];
    // A line's cells are sorted by position, so an empty line or one whose last cell lies before
    // at cannot hold it.
    if (cells.empty() || cells.back().at < at)
        return nullptr;
    const auto found = std::lower_bound(cells.begin(), cells.end(), at, [](const Cell &c, int a) { return c.at < a; });
    return found != cells.end() && found->at == at ? &*found : nullptr;
}

void BoardModel::Store::put(int line, int at, int number)
{
    std::vector<Cell> &cells = lines[size_t(line)];
    // The build puts most cells in order along their line.
    if (cells.empty() || cells.back().at < at) {
        if (number >= 0) {
            cells.push_back({at, number});
            ++count;
        }
        return;
    }
    // Otherwise the cell is found by binary search: an existing one takes the new text or, for -1,
    // is erased; a new one is inserted in order; -1 at an empty place changes nothing.
    const auto found = std::lower_bound(cells.begin(), cells.end(), at, [](const Cell &c, int a) { return c.at < a; });
    if (found != cells.end() && found->at == at) {
        if (number >= 0) {
            found->text = number;
        } else {
            cells.erase(found);
            --count;
        }
    } else if (number >= 0) {
        cells.insert(found, {at, number});
        ++count;
    }
}

bool BoardModel::Store::place(int col, int row, int *line, int *at) const
{
    if (col < 0 || row < 0 || col >= cols || row >= rows)
        return false;
    *line = linesAreRows ? row : col;
    *at = linesAreRows ? col : row;
    return true;
}

BoardModel::Build::Build(int cols, int rows, bool linesAreRows)
    : m_store(cols, rows, linesAreRows)
{
}

void BoardModel::Build::reserveLine(int line, int cells)
{
    // Capacity only: no cell is added and count stays as it was.
    m_store.lines[size_t(line)].reserve(size_t(qMax(0, cells)));
}

int BoardModel::Build::textNumber(const QString &text)
{
    return m_store.number(text);
}

const QString &BoardModel::Build::text(int number) const
{
    // The number must come from textNumber of this same build.
    return m_store.texts[number];
}

int BoardModel::Build::cellText(int line, int at) const
{
    // -1 for a line outside the grid or an empty place; find returns null for any place past the
    // line's last cell.
    if (line < 0 || size_t(line) >= m_store.lines.size())
        return -1;
    const Cell *found = m_store.find(line, at);
    return found ? found->text : -1;
}

void BoardModel::Build::put(int line, int at, int number)
{
    // A place outside the grid is left, as setCellQuiet leaves it.
    if (line >= 0 && at >= 0 && size_t(line) < m_store.lines.size()
        && at < (m_store.linesAreRows ? m_store.cols : m_store.rows))
        m_store.put(line, at, number);
}

void BoardModel::Build::setComputedHeaders(bool inColumn0, HeaderTextFunction text)
{
    // With inColumn0 the function is given the row of each column-0 cell below the corner;
    // otherwise it is given the column of each row-0 cell.
    m_store.headersInColumn0 = inColumn0;
    m_store.headerText = std::move(text);
}

BoardModel::BoardModel(QObject *parent)
    : QAbstractTableModel(parent), m_store(1, 1, false)
{
}

QString BoardModel::cell(int col, int row) const
{
    int line = 0;
    int at = 0;
    if (!m_store.place(col, row, &line, &at))
        return QString();
    // A stored cell wins over a computed header, so the room numbers the build stores at place 0
    // are shown as stored.
    if (const Cell *found = m_store.find(line, at))
        return m_store.texts[found->text];
    if (m_store.headerText && (m_store.headersInColumn0 ? col == 0 && row > 0 : row == 0 && col > 0))
        return m_store.headerText(m_store.headersInColumn0 ? row : col);
    return QString();
}

void BoardModel::setCell(int col, int row, const QString &text)
{
    int line = 0;
    int at = 0;
    if (!m_store.place(col, row, &line, &at))
        return;
    // Empty text gives -1, which erases the cell.
    m_store.put(line, at, m_store.number(text));
    // During a rebuild the final reset tells the view, so no signal is sent per cell.
    if (m_rebuilding)
        return;
    // The store's row and column 0 are the header sections, numbered from 0 in the view: store
    // column 3 is horizontal section 2. The corner has no section at all.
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
    // The new store has lines along columns and no header function, until cells are set again.
    m_store = Store(cols, rows, false);
}

void BoardModel::setCellQuiet(int col, int row, const QString &text)
{
    int line = 0;
    int at = 0;
    if (m_store.place(col, row, &line, &at))
        m_store.put(line, at, m_store.number(text));
}

void BoardModel::endRebuild()
{
    m_rebuilding = false;
    endResetModel();
}

void BoardModel::show(Build &build)
{
    beginResetModel();
    // The old cells go before the view looks again, so that two grids are
    // held together only while the new one is built.
    m_store = std::exchange(build.m_store, Store(1, 1, false));
    endResetModel();
}

QVector<BoardModel::StoredCell> BoardModel::storedCells() const
{
    QVector<StoredCell> cells;
    // Cells come out line by line, each line's in position order, turned back into column and row;
    // computed headers are not among them.
    cells.reserve(m_store.count);
    for (size_t line = 0; line < m_store.lines.size(); ++line)
        for (const Cell &c : m_store.lines[line]) {
            const int major = int(line);
            cells.push_back({m_store.linesAreRows ? c.at : major, m_store.linesAreRows ? major : c.at,
                             m_store.texts[c.text]});
        }
    return cells;
}

void BoardModel::setRoleFunction(CellRoleFunction function, const void *context)
{
    // The context is kept as given and not owned; a null function gives back the default
    // alignment.
    m_roleFunction = function;
    m_roleContext = context;
}

int BoardModel::rowCount(const QModelIndex &parent) const
{
    // The header row and column are not counted: a 1 by 1 store shows no rows and no columns.
    return parent.isValid() ? 0 : m_store.rows - 1;
}

int BoardModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_store.cols - 1;
}

QVariant BoardModel::cellData(int col, int row, int role) const
{
    // Display text always comes from the store; every other role goes to the role function when
    // one is set.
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
    // View indexes are one lower than the store's, whose row and column 0 hold the headers.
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
