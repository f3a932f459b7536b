#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

// The board's cell texts as a string grid: column 0 and row 0 are the fixed
// header lines, cell (0, 0) the corner. The view shows row 0 as its horizontal
// header, column 0 as its vertical header and the rest as data cells, so model
// index (r, c) is grid cell (c + 1, r + 1).
//
// Only cells that hold text are stored, and the day headers are computed when
// asked for, so that memory follows the rooms and rows that exist and not the
// span of days (a stay that ends in a far year would otherwise cost a cell per
// room and day).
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

    // The texts of one header line computed on demand: header cell n (n >= 1)
    // of column 0 (inColumn0) or of row 0 is text(n), unless a text was stored
    // there. Holds until the next rebuild.
    using HeaderTextFunction = std::function<QString(int n)>;
    void setComputedHeaders(bool inColumn0, HeaderTextFunction text);

    // The cells holding a stored text, in no particular order (computed headers not included).
    struct StoredCell {
        int col = 0;
        int row = 0;
        QString text;
    };
    QVector<StoredCell> storedCells() const;
    // For tests and the benchmark: how many cells hold a stored text.
    int storedCellCount() const { return int(m_cells.size()); }

    // How the cells are coloured: set by the window (colours, today).
    using CellRoleFunction = QVariant (*)(const BoardModel &model, int col, int row, int role, const void *context);
    void setRoleFunction(CellRoleFunction function, const void *context);

    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    static quint64 key(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }
    bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < m_cols && row < m_rows; }
    void store(int col, int row, const QString &text);
    QVariant cellData(int col, int row, int role) const;

    int m_cols = 1;
    int m_rows = 1;
    QHash<quint64, QString> m_cells;
    bool m_headersInColumn0 = false;
    HeaderTextFunction m_headerText;
    bool m_rebuilding = false;
    CellRoleFunction m_roleFunction = nullptr;
    const void *m_roleContext = nullptr;
};
