#pragma once
#include <QColor>
#include <QTableView>

class BoardModel;

// The board grid in the terms its handlers use: a string grid whose row 0 and
// column 0 are fixed header lines. Col and Row are the selected cell in grid
// coordinates (the first data cell is (1, 1)); TopRow and LeftCol the first
// visible data row and column.
class BoardGrid : public QTableView {
    Q_OBJECT
public:
    explicit BoardGrid(QWidget *parent = nullptr);

    void setBoardModel(BoardModel *model);
    BoardModel *boardModel() const { return m_model; }

    int Col() const;
    int Row() const;
    void select(int col, int row);
    // For tests: the grid's size in cells, the header lines included.
    int ColCount() const;
    int RowCount() const;
    QString Cells(int col, int row) const;

    // The background of the selected cell, focused or not.
    void setSelectionColor(const QColor &color);

    int TopRow() const;
    int LeftCol() const;
    void setTopRow(int row);
    void setLeftCol(int col);

signals:
    void cellDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // A first visible line kept within the data lines of a grid of count lines.
    static int withinLines(int line, int count);

    BoardModel *m_model = nullptr;
};
