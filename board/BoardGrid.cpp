#include "BoardGrid.h"
#include "BoardModel.h"
#include "Globals.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace {

// What the model's roles give a cell.
struct CellLook {
    QString text;
    QVariant background;
    QVariant foreground;
    bool bold = false;
    Qt::Alignment alignment;
};

// Laid-out texts by text and boldness: the board shows few distinct texts, and
// laying a text out is most of the cost of drawing it.
class TextCache {
public:
    const QStaticText &get(const QString &text, const QFont &font)
    {
        // Day headers change with the board's span: a long-running program starts afresh now and then.
        if (!(font == m_font) || m_texts.size() > 4096) {
            m_font = font;
            m_texts.clear();
        }
        auto it = m_texts.find(text);
        if (it == m_texts.end()) {
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            laidOut.prepare(QTransform(), font);
            it = m_texts.insert(text, laidOut);
        }
        return *it;
    }

private:
    QFont m_font;
    QHash<QString, QStaticText> m_texts;
};

struct TextCaches {
    TextCache normal;
    TextCache bold;
};

// Draws one cell flat, as a string grid does: the board's background or, for
// the selected cell without one, the selection colour; the text in the
// board's colour, boldness and alignment. The board's own colours win over the
// selection's, so a selected marker keeps its background and a selected action
// its text colour. Plain drawing keeps a repaint of the whole visible board
// well within one frame.
void drawCell(QPainter *painter, const QRect &rect, const CellLook &look, const QBrush &fallbackBackground,
              const QColor &fallbackText, const QFont &font, TextCaches &caches)
{
    if (look.background.canConvert<QBrush>())
        painter->fillRect(rect, qvariant_cast<QBrush>(look.background));
    else if (fallbackBackground.style() != Qt::NoBrush)
        painter->fillRect(rect, fallbackBackground);
    if (look.text.isEmpty())
        return;
    QFont f = font;
    if (look.bold)
        f.setBold(true);
    const QStaticText &text = (look.bold ? caches.bold : caches.normal).get(look.text, f);
    const QRect room = rect.adjusted(3, 0, -3, 0);
    const QSizeF size = text.size();
    qreal x = room.left() + (room.width() - size.width()) / 2;
    if (look.alignment & Qt::AlignRight)
        x = room.right() + 1 - size.width();
    else if (look.alignment & Qt::AlignLeft)
        x = room.left();
    const qreal y = room.top() + (room.height() - size.height()) / 2;
    // The view and the header set their own pens for the grid lines; only a clip needs undoing.
    painter->setFont(f);
    painter->setPen(look.foreground.canConvert<QBrush>() ? qvariant_cast<QBrush>(look.foreground).color() : fallbackText);
    if (size.width() <= room.width()) {
        painter->drawStaticText(QPointF(x, y), text);
        return;
    }
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->drawStaticText(QPointF(x, y), text);
    painter->restore();
}

template <typename Data>
CellLook lookOf(const Data &data)
{
    CellLook look;
    look.text = data(Qt::DisplayRole).toString();
    look.background = data(Qt::BackgroundRole);
    look.foreground = data(Qt::ForegroundRole);
    const QVariant font = data(Qt::FontRole);
    look.bold = font.isValid() && qvariant_cast<QFont>(font).bold();
    look.alignment = Qt::Alignment(data(Qt::TextAlignmentRole).toInt());
    return look;
}

class BoardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const CellLook look = lookOf([&](int role) { return index.data(role); });
        drawCell(painter, option.rect, look, selected ? option.palette.brush(QPalette::Highlight) : QBrush(),
                 option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), option.font, m_texts);
    }

private:
    mutable TextCaches m_texts;
};

// The fixed row and column, flat: each header cell in the board's colours with
// the grid's lines around it.
class BoardHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        const QAbstractItemModel *m = model();
        const CellLook look = lookOf([&](int role) { return m->headerData(logicalIndex, orientation(), role); });
        drawCell(painter, rect, look, palette().brush(QPalette::Button), palette().color(QPalette::ButtonText), font(),
                 m_texts);
        QStyleOptionViewItem opt;
        opt.initFrom(this);
        painter->save();
        painter->setPen(QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, this))));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    mutable TextCaches m_texts;
};

}

BoardGrid::BoardGrid(QWidget *parent)
    : QTableView(parent)
{
    setHorizontalHeader(new BoardHeader(Qt::Horizontal, this));
    setVerticalHeader(new BoardHeader(Qt::Vertical, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A column is 70 wide, or as wide as a bold day header needs in this font
    // (a horizontal board has the day headers as its column titles).
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int dayWidth = 0;
    for (const QStringList *names : {&Globals::DayNamesGreek, &Globals::DayNamesEnglish})
        for (const QString &name : *names)
            dayWidth = qMax(dayWidth, metrics.horizontalAdvance(name + QStringLiteral("  28/08")) + 10);
    horizontalHeader()->setDefaultSectionSize(qMax(70, dayWidth));
    verticalHeader()->setDefaultSectionSize(qMax(24, metrics.height() + 6));
    verticalHeader()->setFixedWidth(qMax(90, dayWidth));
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

int BoardGrid::ColCount() const { return m_model ? m_model->colCount() : 1; }
int BoardGrid::RowCount() const { return m_model ? m_model->rowCount() : 1; }
QString BoardGrid::Cells(int col, int row) const { return m_model ? m_model->cell(col, row) : QString(); }

int BoardGrid::withinLines(int line, int count)
{
    // Lines 1 to count - 1 hold data. A stored scroll position comes from a file the user may edit, or from
    // the parameters editor: any int, which must not overflow on its way.
    return qBound(1, line, qMax(1, count - 1));
}

int BoardGrid::TopRow() const { return verticalScrollBar()->value() + 1; }
int BoardGrid::LeftCol() const { return horizontalScrollBar()->value() + 1; }

void BoardGrid::setTopRow(int row)
{
    // After a rebuild the view lays itself out later; the scroll range must be known now.
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(withinLines(row, RowCount()) - 1);
}

void BoardGrid::setLeftCol(int col)
{
    executeDelayedItemsLayout();
    updateGeometries();
    horizontalScrollBar()->setValue(withinLines(col, ColCount()) - 1);
}

void BoardGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit cellDoubleClicked();
}
