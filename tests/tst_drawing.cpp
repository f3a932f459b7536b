/*
 * Tests how the cleaning board is coloured and drawn. The Drawing tests call BoardColors and
 * BoardModel directly. In them a colour code or system colour code becomes a QColor, and
 * BoardColors::style picks a cell's background, text colour and boldness from its position, the
 * orientation, today's day index and its text. The Board tests seed rooms and cleaning actions for
 * each database engine, start the program's window and check its grid: cell texts, header and cell
 * roles, pixels of the painted viewport, orientation and sort switches, and how the scroll
 * position in User.ini is restored, clamped and saved. Board cells are (column, row) with row 0
 * and column 0 as headers, so model indexes and header sections sit one lower.
 */
#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardColors.h"
#include "BoardGrid.h"
#include "BoardModel.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "IniFile.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QDialog>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

using namespace Globals;

namespace {

// Converts a stored colour code exactly as the code under test does, so every expectation here
// follows the same mapping.
QColor rgb(qint32 code) { return BoardColors::toColor(code); }

}

class Drawing : public TempDirTest {};

TEST_F(Drawing, ColourCodesAndSystemColours)
{
    // Ordinary codes hold red in the low byte, then green, then blue: 15780518 is 0xF0CAA6, giving
    // red 0xA6 = 166, green 0xCA = 202 and blue 0xF0 = 240.
    EXPECT_EQ(BoardColors::toColor(255), QColor(255, 0, 0));
    EXPECT_EQ(BoardColors::toColor(15780518), QColor(166, 202, 240));
    EXPECT_EQ(BoardColors::toColor(9830399), QColor(255, 255, 149));
    EXPECT_EQ(BoardColors::toColor(32768), QColor(0, 128, 0));
    const QPalette p = QGuiApplication::palette();
    // Codes with the top bit set name a palette role, not a colour, so the expected value comes
    // from the running application's palette.
    EXPECT_EQ(BoardColors::toColor(qint32(0x80000011u)), p.color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(BoardColors::toColor(qint32(0x8000000Du)), p.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(BoardColors::toColor(qint32(0x80000005u)), p.color(QPalette::Active, QPalette::Base));
}

TEST_F(Drawing, EveryKindOfCellFollowsTheTableInBothOrientations)
{
    // Distinct colours, so that each cell shows which setting it took.
    qint32 code = 1;
    // Settings take codes 1, 2, 3 and so on in table order; each is a different colour, so a wrong
    // setting shows as a wrong colour.
    for (const ColorSetting &c : ColorSettings)
        *c.value = code++;
    // Past actions get a system colour code instead, so their expected colour is a palette colour
    // obtained through rgb.
    CleanOldActions = qint32(0x80000011u);
    struct Case {
        bool vertical;
        int col;
        int row;
        const char *text;
        qint32 background;
        qint32 textColor;
        bool bold;   // -1: the grid's own
    };
    // G marks the grid's own look: style must return an invalid QColor there, leaving the colour
    // to the grid.
    const qint32 G = -1;
    // Each case has today at day index 5. Vertical boards keep dates in column 0 and use the row
    // as day index; horizontal ones keep dates in row 0 and use the column, so vertical (2, 4) and
    // horizontal (4, 9) are both the day before today.
    const Case cases[] = {
        // corner
        {true, 0, 0, "", G, G, false},
        {false, 0, 0, "", G, G, false},
        // day headers: today (index 5) and another day
        {true, 0, 5, "Παρ  05/01", DatesBackgr, TodayColor, true},
        {true, 0, 4, "Πεμ  04/01", DatesBackgr, DatesColor, true},
        {false, 5, 0, "Fri  05/01", DatesBackgr, TodayColor, true},
        {false, 6, 0, "Sat  06/01", DatesBackgr, DatesColor, true},
        // room headers
        {true, 3, 0, "101", RoomsBackgr, RoomsColor, true},
        {false, 0, 3, "101", RoomsBackgr, RoomsColor, true},
        // markers of both languages, with or without a note
        {true, 2, 4, "Αφιξη", ArrDepartBackgr, ArrivalColor, true},
        {true, 2, 6, "*Arriv", ArrDepartBackgr, ArrivalColor, true},
        {false, 4, 2, "*Αφιξη", ArrDepartBackgr, ArrivalColor, true},
        {true, 2, 5, "Depart", ArrDepartBackgr, DepartureColor, true},
        {false, 7, 1, "*Αναχωρ", ArrDepartBackgr, DepartureColor, true},
        // actions: past, today and future by the day index of the orientation
        {true, 2, 4, "Κ", G, CleanOldActions, false},
        {true, 2, 5, "#Π", G, CleanTodayActions, false},
        {true, 2, 6, "*Σ", G, CleanFutureActions, false},
        {true, 9, 5, "T/S", G, CleanTodayActions, false},
        {false, 4, 9, "C", G, CleanOldActions, false},
        {false, 5, 9, "*", G, CleanTodayActions, false},
        {false, 6, 1, "ΜΤΦ", G, CleanFutureActions, false},
        // a text that only begins like a marker is an action
        {true, 2, 6, "Arrival", G, CleanFutureActions, false},
        {true, 2, 6, "**Arriv", G, CleanFutureActions, false},
        // an empty data cell keeps the grid's look
        {true, 2, 6, "", G, G, false},
    };
    for (const Case &c : cases) {
        // A fresh BoardColors for each case keeps one case's orientation and today index out of
        // the next.
        BoardColors colors;
        colors.update(c.vertical, 5);
        const BoardColors::Style s = colors.style(c.col, c.row, QString::fromUtf8(c.text));
        // Names orientation, cell and text so that a failing expectation points at its case.
        const std::string where = (c.vertical ? "vertical (" : "horizontal (") + std::to_string(c.col) + ","
            + std::to_string(c.row) + ") " + c.text;
        EXPECT_EQ(s.background, c.background == G ? QColor() : rgb(c.background)) << where;
        EXPECT_EQ(s.text, c.textColor == G ? QColor() : rgb(c.textColor)) << where;
        EXPECT_EQ(s.bold, c.bold) << where;
    }
}

TEST_F(Drawing, ColumnZeroIsRightJustifiedAndTheRestCentred)
{
    BoardModel model;
    BoardColors colors;
    colors.update(true, 1);
    // Attached before the rebuild, so the model's roles answer from colors: a vertical board with
    // today at row 1.
    colors.attach(model);
    // setCellQuiet takes board (column, row): cell (0, 1) becomes vertical header section 0, (1,
    // 0) horizontal section 0, and (1, 1) model index (0, 0).
    model.beginRebuild(3, 3);
    model.setCellQuiet(0, 1, "Δευ  05/01");
    model.setCellQuiet(1, 0, "101");
    model.setCellQuiet(1, 1, "Αφιξη");
    model.endRebuild();
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    const int centre = int(Qt::AlignCenter);
    EXPECT_EQ(model.headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), right);      // (0, 1)
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), centre);   // (1, 0)
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), centre);         // (1, 1)
    // Cell (1, 1) holds the arrival marker, drawn bold; the empty cell (2, 2) gives no font at
    // all.
    EXPECT_TRUE(model.data(model.index(0, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::FontRole).isValid());
}

// The board on a real window: drawing, orientation and scroll position.
class Board : public ProgramTest {
protected:
    void seed()
    {
        // Today is pinned to T so day indexes do not depend on when the test runs. Room 1 spans
        // T-2 to T+3, so vertical rows 1 to 6 are T-2 to T+3.
        T = DateValue::fromDate(QDate(2024, 3, 6));
        DateValue::setToday(T);
        room("1", T - 2, T + 3);
        room("2", T, T + 2);
        // Room 1 gets a past, a today and a future action, one for each action colour; room 2's
        // noted action sits on its arrival day.
        action("1", T - 1, ActionCode::Cleaning, "");
        action("1", T, ActionCode::Towels, "");
        action("1", T + 1, ActionCode::Sheets, "note");
        action("2", T, ActionCode::NoteOnly, "note");
    }
    void room(const QString &number, double arrival, double departure)
    {
        db().execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) "
                     "VALUES (:n, 2, 2, :a, :d)",
                     {{"n", number}, {"a", arrival}, {"d", departure}});
    }
    void action(const QString &number, double day, int code, const QString &note)
    {
        db().execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                     "VALUES (:n, :d, :c, :note)",
                     {{"n", number}, {"d", day}, {"c", code}, {"note", note}});
    }
    // A long board: forty rooms over 300 days.
    void longBoard()
    {
        // Forty rooms over 300 days make a board that scrolls both ways, far enough for row 120
        // and column 7.
        T = DateValue::fromDate(QDate(2024, 1, 1));
        DateValue::setToday(T);
        for (int i = 1; i <= 40; ++i)
            room(QString::number(i), T, T + 300);
    }
    // Row 120 and column 7 as the scroll position stored in the settings file.
    void storePosition()
    {
        IniFile ini("User.ini");
        ini.writeString("Tersolins", "TopRow", "120");
        ini.writeString("Tersolins", "LeftCol", "7");
    }
    BoardGrid *grid() const { return win->sgrdCleaning(); }
    // The colour drawn near the top left corner of a data cell, away from its text.
    QColor backgroundAt(int col, int row)
    {
        // Lets pending layout and paint events run, so the grab shows the state after the last
        // select or build.
        QCoreApplication::processEvents();
        const QImage image = grid()->viewport()->grab().toImage();
        // visualRect takes a model index, one row and column below board coordinates, hence row -
        // 1 and col - 1.
        const QRect r = grid()->visualRect(grid()->boardModel()->index(row - 1, col - 1));
        // Samples 4 by 3 pixels inside the cell's top-left corner, clear of its centred text.
        return image.pixelColor(r.topLeft() + QPoint(4, 3));
    }
    // Today's day count, set by seed or longBoard; zero until one of them runs.
    double T = 0;
};

TEST_P(Board, CellsAreDrawnInTheirColoursAndTheSelectionInItsOwn)
{
    seed();
    startProgram();
    ASSERT_TRUE(OrientVertical);
    // Vertical, latest arrival first: room 2 is column 1, room 1 column 2; today is row 3.
    EXPECT_EQ(grid()->Cells(1, 0), QStringLiteral("2"));
    // Room 1 arrived on T-2, row 1, with a plain marker; room 2 arrives today, row 3, and its
    // marker gets "*" from the note of its NoteOnly action.
    EXPECT_EQ(grid()->Cells(2, 1), QStringLiteral("Αφιξη"));
    EXPECT_EQ(grid()->Cells(1, 3), QStringLiteral("*Αφιξη"));
    EXPECT_EQ(win->todayIndex(), 3);
    const BoardModel *m = grid()->boardModel();
    // Header section 2 is board row 3, today; section 1 is row 2, T-1.
    EXPECT_EQ(m->headerData(2, Qt::Vertical, Qt::ForegroundRole).value<QBrush>().color(), rgb(TodayColor));
    EXPECT_EQ(m->headerData(1, Qt::Vertical, Qt::ForegroundRole).value<QBrush>().color(), rgb(DatesColor));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), rgb(RoomsBackgr));
    // Model index (1, 1) is board cell (2, 2), room 1's Cleaning on T-1, past; (2, 1) is today's
    // Towels and (3, 1) tomorrow's Sheets.
    EXPECT_EQ(m->data(m->index(1, 1), Qt::ForegroundRole).value<QBrush>().color(), rgb(CleanOldActions));
    EXPECT_EQ(m->data(m->index(2, 1), Qt::ForegroundRole).value<QBrush>().color(), rgb(CleanTodayActions));
    EXPECT_EQ(m->data(m->index(3, 1), Qt::ForegroundRole).value<QBrush>().color(), rgb(CleanFutureActions));

    // On screen: the marker's background, also when it is the selected cell;
    // an empty cell takes the selection colour when selected.
    EXPECT_EQ(backgroundAt(1, 3), rgb(ArrDepartBackgr));
    // A selected marker keeps its own background.
    grid()->select(1, 3);
    EXPECT_EQ(backgroundAt(1, 3), rgb(ArrDepartBackgr));
    // Cell (1, 1) is room 2 on T-2, before its arrival and empty, so it takes the selection colour
    // only once selected.
    EXPECT_NE(backgroundAt(1, 1), rgb(CleanCellSelect));
    grid()->select(1, 1);
    EXPECT_EQ(backgroundAt(1, 1), rgb(CleanCellSelect));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(Board, TodayOffTheBoardStillSeparatesPastFromFuture)
{
    seed();
    // Set before startProgram, so the build takes T+30, after the board's last day T+3, as today.
    DateValue::setToday(T + 30);   // after the board's last day
    startProgram();
    const BoardModel *m = grid()->boardModel();
    // Seed's action on T+1 now lies before today and takes the past colour.
    EXPECT_EQ(m->data(m->index(3, 1), Qt::ForegroundRole).value<QBrush>().color(), rgb(CleanOldActions));
    // No row is today, so every date header keeps DatesColor.
    for (int row = 0; row < m->rowCount() - 1; ++row)
        EXPECT_EQ(m->headerData(row, Qt::Vertical, Qt::ForegroundRole).value<QBrush>().color(), rgb(DatesColor));
}

TEST_P(Board, HorizontalOrientationResetsTheSortAndTakesTodayAnew)
{
    seed();
    startProgram();
    // Departure order puts room 2, leaving T+2, before room 1, leaving T+3.
    win->actionNamed("mnSortByDeparture")->trigger();
    EXPECT_EQ(grid()->Cells(1, 0), QStringLiteral("2"));   // earliest departure first
    EXPECT_TRUE(win->actionNamed("mnSortByDeparture1")->isChecked());
    // Today moves after start; the orientation switch reads it anew, so T+1 is day index 4
    // counting from T-2 at 1.
    DateValue::setToday(T + 1);
    win->actionNamed("mnOrientationHorizontal1")->trigger();

    EXPECT_FALSE(OrientVertical);
    EXPECT_EQ(win->today(), T + 1);
    EXPECT_EQ(win->todayIndex(), 4);
    // Rooms are rows now, in arrival order, and days the columns.
    EXPECT_EQ(grid()->RowCount(), 3);
    // Three rows (header and two rooms) and seven columns (header and six days, T-2 to T+3).
    EXPECT_EQ(grid()->ColCount(), 7);
    EXPECT_EQ(grid()->Cells(0, 1), QStringLiteral("2"));
    EXPECT_EQ(grid()->Cells(0, 2), QStringLiteral("1"));
    EXPECT_EQ(grid()->Cells(1, 0), QStringLiteral("Δευ  04/03"));
    // Column 3 is today and row 2 room 1, whose Towels action reads "Π".
    EXPECT_EQ(grid()->Cells(3, 2), QStringLiteral("Π"));
    EXPECT_EQ(SortBy, 1);
    // Both copies of each menu item, with and without the trailing "1", follow the state.
    for (const char *name : {"mnSortByArrival", "mnSortByArrival1", "mnOrientationHorizontal", "mnOrientationHorizontal1"})
        EXPECT_TRUE(win->actionNamed(name)->isChecked()) << name;
    for (const char *name : {"mnSortByDeparture", "mnSortByDeparture1", "mnSortByRoom", "mnOrientationVertical", "mnOrientationVertical1"})
        EXPECT_FALSE(win->actionNamed(name)->isChecked()) << name;
    EXPECT_EQ(win->windowTitle(), engine() == DbEngine::SQLite ? QStringLiteral("Varduna - Τοπικό") : QStringLiteral("Varduna - Δίκτυο"));
    EXPECT_EQ(IniFile("User.ini").readString("Tersolins", "OrientVertical"), QStringLiteral("0"));
    // Horizontal: the room numbers in column 0 right-justified, the dates centred.
    const BoardModel *m = grid()->boardModel();
    EXPECT_EQ(m->headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // Horizontal section 3 is board column 4, today.
    EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), rgb(TodayColor));
}

TEST_P(Board, ChoosingTheOrientationInForceRebuildsAndSaves)
{
    seed();
    startProgram();
    // Starting the program has not written the orientation key; choosing one does.
    ASSERT_FALSE(IniFile("User.ini").hasKey("Tersolins", "OrientVertical"));
    action("2", T + 1, ActionCode::TowelsSheets, "");   // written behind the board's back
    // Choosing the orientation already in force still rebuilds, which brings in the row written
    // behind the board.
    win->actionNamed("mnOrientationVertical")->trigger();
    EXPECT_TRUE(OrientVertical);
    EXPECT_TRUE(win->actionNamed("mnOrientationVertical")->isChecked());
    // Board cell (1, 4) is room 2 on T+1.
    EXPECT_EQ(grid()->Cells(1, 4), QStringLiteral("Π/Σ"));
    EXPECT_EQ(IniFile("User.ini").readString("Tersolins", "OrientVertical"), QStringLiteral("1"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(Board, ScrollPositionIsStoredOnCloseAndRestoredByEveryBuild)
{
    longBoard();
    // A cleaning row is needed: without one a build leaves the scroll position alone.
    action("1", T + 5, ActionCode::Cleaning, "");
    storePosition();
    startProgram();
    EXPECT_EQ(grid()->TopRow(), 120);
    EXPECT_EQ(grid()->LeftCol(), 7);
    // The user scrolls; a build returns to the stored position.
    grid()->verticalScrollBar()->setValue(10);
    // TopRow is the scroll value plus one: value 10 shows board row 11 first.
    EXPECT_EQ(grid()->TopRow(), 11);
    // The sort rebuilds, which returns to the stored position rather than where the user scrolled.
    win->actionNamed("mnSortByRoom")->trigger();
    EXPECT_EQ(grid()->TopRow(), 120);
    // Closing stores where the board stands.
    grid()->verticalScrollBar()->setValue(199);
    grid()->horizontalScrollBar()->setValue(2);
    // Closing saves the scroll values plus one: 199 gives 200 and 2 gives 3.
    win->close();
    EXPECT_EQ(IniFile("User.ini").readString("Tersolins", "TopRow"), QStringLiteral("200"));
    EXPECT_EQ(IniFile("User.ini").readString("Tersolins", "LeftCol"), QStringLiteral("3"));
}

TEST_P(Board, WithoutCleaningRowsABuildLeavesTheScrollPositionAlone)
{
    longBoard();
    storePosition();
    startProgram();
    EXPECT_EQ(grid()->TopRow(), 1);
    EXPECT_EQ(grid()->LeftCol(), 1);
    // The first row of cleaning brings the stored position back.
    action("1", T + 5, ActionCode::Cleaning, "");
    win->actionNamed("mnSortByRoom")->trigger();
    EXPECT_EQ(grid()->TopRow(), 120);
    EXPECT_EQ(grid()->LeftCol(), 7);
}

// A scroll position beyond every board, stored in "User.ini" or typed
// through the parameters editor, stops at the board's first or last line.
TEST_P(Board, AStoredScrollPositionStaysWithinTheBoard)
{
    longBoard();
    action("1", T + 5, ActionCode::Cleaning, "");
    IniFile ini("User.ini");
    ini.writeString("Tersolins", "TopRow", "-2147483648");
    ini.writeString("Tersolins", "LeftCol", "2147483647");
    startProgram();
    // The last reachable top row and left column, by the same plus-one rule.
    const int lastRow = grid()->verticalScrollBar()->maximum() + 1;
    const int lastCol = grid()->horizontalScrollBar()->maximum() + 1;
    ASSERT_GT(lastRow, 1);
    ASSERT_GT(lastCol, 1);
    // The lowest int stops at the first row, the highest at the last column.
    EXPECT_EQ(grid()->TopRow(), 1);
    EXPECT_EQ(grid()->LeftCol(), lastCol);

    struct Case {
        const char *topRow;
        const char *leftCol;
        int top;
        int left;
    };
    const Case cases[] = {
        {"2147483647", "-2147483648", lastRow, 1},
        {"-1", "0", 1, 1},
        {"5", "2", 5, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.topRow) + " " + c.leftCol);
        // The prompter answers yes to the change's question and runs this handler on the editor
        // dialog.
        prompter.yesNoAnswers.push_back(true);
        prompter.dialogHandlers.push_back([&](QDialog &editor) {
            auto *memo = editor.findChild<QPlainTextEdit *>("memParameters");
            QString text = memo->toPlainText();
            // Each pattern replaces the whole TopRow= or LeftCol= line up to its end, whatever it
            // held.
            text.replace(QRegularExpression(QStringLiteral("TopRow=[^\n]*")), QStringLiteral("TopRow=") + QLatin1String(c.topRow));
            text.replace(QRegularExpression(QStringLiteral("LeftCol=[^\n]*")), QStringLiteral("LeftCol=") + QLatin1String(c.leftCol));
            memo->setPlainText(text);
            editor.findChild<QPushButton *>("btOK")->click();
            return editor.result();
        });
        win->actionNamed("mnParametersChange")->trigger();
        // The global keeps the value as typed; only the grid's position is clamped.
        EXPECT_EQ(TopRow, QString::fromLatin1(c.topRow).toInt());
        EXPECT_EQ(grid()->TopRow(), c.top);
        EXPECT_EQ(grid()->LeftCol(), c.left);
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// Runs every Board test once for each database engine.
INSTANTIATE_ENGINES(Board);
