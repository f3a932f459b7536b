#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QVector>

// The board's cell texts as a string grid: column 0 and row 0 are the fixed
// header lines, cell (0, 0) the corner. The view shows row 0 as its horizontal
// header, column 0 as its vertical header and the rest as data cells, so model
// index (r, c) is grid cell (c + 1, r + 1).
class BoardModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BoardModel(QObject *parent = nullptr);

    // Grid dimensions, fixed lines included (at least 1 by 1).
    int colCount() const { return m_cols; }
    int rowCount() const { return m_rows; }
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);   // notifies the view

    // A rebuild: reset to cols x rows empty cells, fill with setCellQuiet, end.
    void beginRebuild(int cols, int rows);
    void setCellQuiet(int col, int row, const QString &text);
    void endRebuild();

    // How the cells are coloured: set by the window (colours, today).
    using CellRoleFunction = QVariant (*)(const BoardModel &model, int col, int row, int role, const void *context);
    void setRoleFunction(CellRoleFunction function, const void *context);

    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QVariant cellData(int col, int row, int role) const;

    int m_cols = 1;
    int m_rows = 1;
    QVector<QString> m_cells{QString()};
    bool m_rebuilding = false;
    CellRoleFunction m_roleFunction = nullptr;
    const void *m_roleContext = nullptr;
};
