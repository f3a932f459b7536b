#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardCells.h"
#include "BoardModel.h"
#include "DateValue.h"
#include "Globals.h"
#include "RowCursor.h"
#include "Varduna.h"

#include <QAction>
#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>

using namespace BoardCells;

namespace {
const double D = DateValue::fromDate(QDate(2024, 3, 10));

// The board's cells in one order, to compare two boards.
QStringList cellsOf(const BoardModel &model)
{
    QStringList cells;
    for (const BoardModel::StoredCell &c : model.storedCells())
        cells << QStringLiteral("%1,%2 %3").arg(c.col).arg(c.row).arg(c.text);
    cells.sort();
    cells << QStringLiteral("%1x%2").arg(model.colCount()).arg(model.rowCount());
    return cells;
}
}

// A rebuild whose read of table cleaning fails: the board stays as it was shown,
// with the room table and orientation that place its cells, and the error is
// reported. Rooms 101 and 102 are booked with actions; another desk then books
// a room from an earlier day and the read fails.
class BoardFault : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        prepareDatabase();
        addRoom(db(), "101", D, D + 4);
        addRoom(db(), "102", D + 1, D + 3);
        addRow(db(), "101", D + 1, ActionCode::Cleaning);
        addRow(db(), "101", D + 2, ActionCode::Towels, QStringLiteral("σημείωση"));
        addRow(db(), "102", D + 2, ActionCode::RefusedSheets);
        DateValue::setToday(D + 2);
        Globals::OrientVertical = true;
        startProgram();
    }
    // Runs a menu item with the read of cleaning failing, and checks that
    // nothing of the board moved and that the error was shown.
    void expectBoardKept(const char *item, const QString &newRoom, const std::function<void()> &fault,
                         const std::function<void()> &mend)
    {
        const QStringList before = cellsOf(win->boardModel());
        ASSERT_FALSE(before.filter(QStringLiteral(" ") + Globals::CleaningLabel).isEmpty());   // actions drawn
        const double first = win->rooms().firstDate();
        const bool vertical = Globals::OrientVertical;
        const QPoint cell = cellOf(win, "101", D + 2);
        addRoom(db(), newRoom, D - 2, D + 1);
        prompter.errors.clear();
        fault();
        win->actionNamed(item)->trigger();
        mend();
        EXPECT_EQ(prompter.errors.size(), 1);
        EXPECT_EQ(cellsOf(win->boardModel()), before);
        EXPECT_EQ(win->rooms().firstDate(), first);
        EXPECT_EQ(win->rooms().findRoom(newRoom), 0);
        EXPECT_EQ(Globals::OrientVertical, vertical);
        EXPECT_EQ(cellOf(win, "101", D + 2), cell);
        // The next rebuild that reads shows the other desk's room.
        win->actionNamed("mnSortByArrival")->trigger();
        EXPECT_EQ(prompter.errors.size(), 1);
        EXPECT_NE(win->rooms().findRoom(newRoom), 0);
        EXPECT_NE(cellsOf(win->boardModel()), before);
    }
    void renameCleaning(const char *from, const char *to)
    {
        db().executeRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(from), QLatin1String(to)));
    }
};

TEST_P(BoardFault, TableGoneKeepsTheBoardForSortAndOrientation)
{
    const std::pair<const char *, QString> cases[] = {{"mnSortByRoom", "7"}, {"mnOrientationHorizontal", "8"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        expectBoardKept(
            c.first, c.second, [&] { renameCleaning("cleaning", "cleaning_away"); },
            [&] { renameCleaning("cleaning_away", "cleaning"); });
    }
}

TEST_P(BoardFault, LockHeldByAnotherDeskKeepsTheBoard)
{
    // Short waits for the lock, on the window's connection.
    if (engine() == DbEngine::SQLite)
        sqlite3_busy_timeout(sqliteHandle(win->UniConn()), 50);
    else
        win->UniConn().executeRaw(QStringLiteral("SET SESSION lock_wait_timeout = 1"));
    QSqlQuery other(db().db());
    expectBoardKept(
        "mnColors", "7",
        [&] {
            ASSERT_TRUE(other.exec(engine() == DbEngine::SQLite ? QStringLiteral("BEGIN EXCLUSIVE")
                                                                : QStringLiteral("LOCK TABLES cleaning WRITE")));
        },
        [&] {
            ASSERT_TRUE(other.exec(engine() == DbEngine::SQLite ? QStringLiteral("COMMIT")
                                                                : QStringLiteral("UNLOCK TABLES")));
        });
}

INSTANTIATE_ENGINES(BoardFault);
