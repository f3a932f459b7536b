#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <vector>

// The board's cell texts as a string grid: column 0 and row 0 are the fixed
// header lines, cell (0, 0) the corner. The view shows row 0 as its horizontal
// header, column 0 as its vertical header and the rest as data cells, so model
// index (r, c) is grid cell (c + 1, r + 1).
//
// Only cells that hold text are stored, and the day headers are computed when
// asked for, so that memory follows the rooms and rows that exist and not the
// span of days (a stay that ends in a far year would otherwise cost a cell per
// room and day). The cells are kept per line of the grid (a column, or a row
// when the rows are the lines), each line a run sorted along it of (place,
// text number), the texts themselves once each in a table: a board repeats a
// few labels over hundreds of thousands of cells.
class BoardModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit BoardModel(QObject *parent = nullptr);

    // Grid dimensions, fixed lines included (at least 1 by 1).
    int colCount() const { return m_store.cols; }
    int rowCount() const { return m_store.rows; }
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);   // notifies the view

    // A rebuild: reset to cols x rows empty cells, fill with setCellQuiet, end.
    void beginRebuild(int cols, int rows);
    void setCellQuiet(int col, int row, const QString &text);
    void endRebuild();

    using HeaderTextFunction = std::function<QString(int n)>;

private:
    // A cell holding text: its place along its line and its text's number.
    struct Cell {
        qint32 at;
        qint32 text;
    };
    struct Store {
        int cols = 1;
        int rows = 1;
        bool linesAreRows = false;
        std::vector<std::vector<Cell>> lines;   // each sorted by place
        qsizetype count = 0;                    // the cells held
        QVector<QString> texts;
        QHash<QString, int> numbers;   // text to its place in texts
        bool headersInColumn0 = false;
        HeaderTextFunction headerText;

        Store(int cols, int rows, bool linesAreRows);
        int number(const QString &text);
        const Cell *find(int line, int at) const;
        void put(int line, int at, int number);
        // Cell (col, row) as line and place; false when outside the grid.
        bool place(int col, int row, int *line, int *at) const;
    };

public:
    // A grid built aside, cell by cell along its lines, and then shown whole
    // with show(): the model stays as it was while it is built, so that a build
    // that fails leaves the board as it was.
    class Build {
    public:
        // linesAreRows: the cells are put line by line along the rows.
        Build(int cols, int rows, bool linesAreRows);
        Build(const Build &) = delete;
        Build &operator=(const Build &) = delete;

        // Room for about `cells` cells on a line (line 0 to the line count - 1).
        void reserveLine(int line, int cells);
        // The number of a text, the same for equal texts; -1 for an empty one.
        int textNumber(const QString &text);
        const QString &text(int number) const;
        // The number of the text at place `at` of the line; -1 when empty.
        int cellText(int line, int at) const;
        // Puts text number `number` at place `at` of the line (-1 empties it).
        void put(int line, int at, int number);
        // The texts of one header line computed on demand: header cell n
        // (n >= 1) of column 0 (inColumn0) or of row 0 is text(n), unless a
        // text was put there.
        void setComputedHeaders(bool inColumn0, HeaderTextFunction text);

    private:
        friend class BoardModel;
        Store m_store;
    };
    // Shows the built grid in place of the current one (the build is left empty).
    void show(Build &build);

    // The cells holding a stored text, in no particular order (computed headers not included).
    struct StoredCell {
        int col = 0;
        int row = 0;
        QString text;
    };
    QVector<StoredCell> storedCells() const;
    // For tests and the benchmark: how many cells hold a stored text.
    int storedCellCount() const { return int(m_store.count); }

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

    Store m_store;
    bool m_rebuilding = false;
    CellRoleFunction m_roleFunction = nullptr;
    const void *m_roleContext = nullptr;
};
