#include "BoardGrid.h"
#include "BoardModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Draws a cell as the grid prepares it, except that the board's own colours
// win over the selection's: a selected marker keeps its background, a selected
// action its text colour.
class BoardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        const QVariant text = index.data(Qt::ForegroundRole);
        if (text.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, qvariant_cast<QBrush>(text));
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>())
            option->palette.setBrush(QPalette::Highlight, qvariant_cast<QBrush>(background));
    }
};

}

BoardGrid::BoardGrid(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(70);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setFixedWidth(90);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setHighlightSections(true);
    setItemDelegate(new BoardDelegate(this));
}

void BoardGrid::setSelectionColor(const QColor &color)
{
    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Highlight, color);
    setPalette(p);
}

void BoardGrid::setBoardModel(BoardModel *model)
{
    m_model = model;
    setModel(model);
}

int BoardGrid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

int BoardGrid::Row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void BoardGrid::select(int col, int row)
{
    if (!m_model)
        return;
    // The selection stays within the data cells, as in a grid with fixed lines.
    const int r = qBound(1, row, qMax(1, m_model->rowCount() - 1)) - 1;
    const int c = qBound(1, col, qMax(1, m_model->colCount() - 1)) - 1;
    const QModelIndex i = m_model->index(r, c);
    if (!i.isValid()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(i);
}

void BoardGrid::setCol(int col) { select(col, Row()); }
void BoardGrid::setRow(int row) { select(Col(), row); }

int BoardGrid::ColCount() const { return m_model ? m_model->colCount() : 1; }
int BoardGrid::RowCount() const { return m_model ? m_model->rowCount() : 1; }
QString BoardGrid::Cells(int col, int row) const { return m_model ? m_model->cell(col, row) : QString(); }

int BoardGrid::TopRow() const { return verticalScrollBar()->value() + 1; }
int BoardGrid::LeftCol() const { return horizontalScrollBar()->value() + 1; }

void BoardGrid::setTopRow(int row)
{
    // After a rebuild the view lays itself out later; the scroll range must be known now.
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(qMax(0, row - 1));
}

void BoardGrid::setLeftCol(int col)
{
    executeDelayedItemsLayout();
    updateGeometries();
    horizontalScrollBar()->setValue(qMax(0, col - 1));
}

void BoardGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit cellDoubleClicked();
}
