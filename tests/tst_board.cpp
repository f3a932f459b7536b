/*
 * Tests how the cleaning board is built from the tables rooms and cleaning. The fixture writes
 * rows straight into the database, loads a RoomTable in a chosen order and has BoardBuilder fill a
 * BoardModel. The model's cell(col, row) texts are then compared with the Greek labels. Row 0 and
 * column 0 hold the headers; with vertical true the rooms are columns and the days are rows, and
 * with false the two swap. Further tests start the whole program to check the grid's selection,
 * the sort menus, reports of unusable dates and the switch between database engines.
 */
#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardBuilder.h"
#include "BoardGrid.h"
#include "BoardModel.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "RoomTable.h"
#include "Varduna.h"
#include "Tersolins.h"

#include <QAction>
#include <QImage>
#include <limits>

namespace {

// Every board here starts on this day, so row 1 shows "Δευ  05/01" and row 7, six days later,
// shows the Sunday.
const double Day10 = DateValue::fromDate(QDate(2026, 1, 5));   // a Monday

void setGreekLabels()
{
    // The language is set before its texts are applied, so the label globals hold the Greek forms
    // the tests expect.
    Globals::Language = QStringLiteral("Greek");
    Globals::ApplyLanguageTexts();
}

}

// The room table and the board's cell texts, built straight from the database.
class Board : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The base set-up runs first, then the language, so each test starts with Greek labels.
        setGreekLabels();
    }
    // Zero arrival and departure, the defaults, make a free room: it counts in the table but gets
    // no column on the board.
    void room(const QString &number, double arrival = 0, double departure = 0)
    {
        db().execute("INSERT INTO rooms (room_number, room_pax, book_pax, book_baby, double_bed, arrival, departure) "
                     "VALUES (:n, 2, 2, 0, 0, :a, :d)",
                     {{"n", number}, {"a", arrival}, {"d", departure}});
    }
    // Writes a cleaning row without checking that its room exists, so tests can leave orphans such
    // as "ghost" or "gone"; the default note is a null string.
    void action(const QString &number, double day, int code, const QString &note = QString())
    {
        db().execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                     "VALUES (:n, :d, :c, :note)",
                     {{"n", number}, {"d", day}, {"c", code}, {"note", note}});
    }
    // The table is reloaded on every call because the builder places cells by the table's rooms
    // and dates; vertical true puts the rooms in columns.
    BoardBuilder::Result build(const QString &order = Globals::OrderByArrival, bool vertical = true)
    {
        table.load(db(), order);
        return BoardBuilder::build(model, table, db(), vertical);
    }
    RoomTable table;
    BoardModel model;
};

TEST_P(Board, EmptyOrUnbookedGivesTheEmptyBoard)
{
    build();
    EXPECT_EQ(table.count(), 0);
    // With no rooms, the first and last dates keep their start values 999999 and 0, findRoom
    // answers 0, and the model is only the corner cell.
    EXPECT_EQ(table.firstDate(), 999999);
    EXPECT_EQ(table.lastDate(), 0);
    EXPECT_EQ(table.findRoom("1"), 0);
    EXPECT_EQ(model.colCount(), 1);
    EXPECT_EQ(model.rowCount(), 1);

    room("1");
    room("2");
    action("1", Day10, ActionCode::NoteOnly);
    action("ghost", Day10, ActionCode::Cleaning);
    const auto r = build();
    // Both rooms are loaded, but neither has a stay, so the result is flagged empty and the board
    // stays one cell.
    EXPECT_TRUE(r.empty);
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(model.colCount(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), 2);   // nothing read, nothing deleted
}

TEST_P(Board, SpanHeadersMarkersAndLabels)
{
    room("10", Day10, Day10 + 4);
    room("9", Day10 + 2, Day10 + 10);
    room("free");
    action("10", Day10 + 1, ActionCode::Towels, "towels at noon");
    action("10", Day10 + 2, ActionCode::RefusedTowels);
    action("10", Day10 + 3, ActionCode::RefusedTowelsSheets, "x");
    action("9", Day10 + 2, ActionCode::NoteOnly, "late");   // note-only on the arrival day
    action("9", Day10 + 3, ActionCode::DelayedArrival);
    action("9", Day10 + 4, ActionCode::EarlyDeparture);
    action("9", Day10 + 5, ActionCode::RoomChange);
    action("9", Day10 + 6, ActionCode::Cleaning);
    action("9", Day10 + 7, ActionCode::Sheets);
    action("9", Day10 + 8, ActionCode::TowelsSheets);
    action("9", Day10 + 9, ActionCode::NoteOnly);   // note-only without note: nothing
    // Room 10 spans Day10..Day10+4 and room 9 spans Day10+2..Day10+10, so the board runs 11 days;
    // the free room gets no column.
    const auto r = build(Globals::OrderByRoom, true);
    EXPECT_FALSE(r.empty);
    EXPECT_EQ(table.firstDate(), Day10);
    EXPECT_EQ(table.lastDate(), Day10 + 10);
    ASSERT_EQ(model.colCount(), 3);    // corner + rooms 9, 10 (natural order)
    ASSERT_EQ(model.rowCount(), 12);   // header + 11 days
    EXPECT_EQ(model.cell(0, 0), QString());
    EXPECT_EQ(model.cell(1, 0), QStringLiteral("9"));
    EXPECT_EQ(model.cell(2, 0), QStringLiteral("10"));
    EXPECT_EQ(model.cell(0, 1), QStringLiteral("Δευ  05/01"));
    EXPECT_EQ(model.cell(0, 7), QStringLiteral("Κυρ  11/01"));
    // A leading * marks a note and # marks a refusal: towels with a note give "*Π", refused
    // towels/sheets with note "x" give "*#Π/Σ", and the day after departure is empty.
    const QStringList room10 = {"Αφιξη", "*Π", "#Π", "*#Π/Σ", "Αναχωρ", ""};
    for (int n = 0; n < room10.size(); ++n)
        EXPECT_EQ(model.cell(2, n + 1), room10[n]) << "room 10 day " << n + 1;
    // There is nothing before arrival. The note-only row with a note puts * on the arrival marker,
    // and each other code shows its own label up to the departure on day 11.
    const QStringList room9 = {"", "", "*Αφιξη", "ΑΦΞ", "ΑΝΧ", "ΜΤΦ", "Κ", "Σ", "Π/Σ", "", "Αναχωρ"};
    for (int n = 0; n < room9.size(); ++n)
        EXPECT_EQ(model.cell(1, n + 1), room9[n]) << "room 9 day " << n + 1;

    // Rooms as rows: the same texts, turned.
    build(Globals::OrderByRoom, false);
    EXPECT_EQ(model.colCount(), 12);
    EXPECT_EQ(model.rowCount(), 3);
    // Turned, row 2 is room 10 and column 2 is its second day, so it holds the same "*Π".
    EXPECT_EQ(model.cell(0, 2), QStringLiteral("10"));
    EXPECT_EQ(model.cell(2, 2), QStringLiteral("*Π"));
    EXPECT_EQ(model.cell(3, 1), QStringLiteral("*Αφιξη"));
}

TEST_P(Board, SortOrdersAreNatural)
{
    room("101", Day10, Day10 + 3);
    room("10", Day10 + 1, Day10 + 2);
    room("9", Day10 + 1, Day10 + 5);
    room("2");
    auto numbers = [&] {
        QStringList l;
        for (const TRoomData &r : table.entries())
            l << r.RoomNumber;
        return l.join(',');
    };
    build(Globals::OrderByRoom);
    // By room the numbers sort naturally, 9 before 10 before 101. By arrival the latest come first
    // (9 and 10 on Day10+1, then 101, then free 2 with arrival 0). By departure the earliest come
    // first (0, +2, +3, +5).
    EXPECT_EQ(numbers(), "2,9,10,101");
    build(Globals::OrderByArrival);
    EXPECT_EQ(numbers(), "9,10,101,2");
    build(Globals::OrderByDeparture);
    EXPECT_EQ(numbers(), "2,10,101,9");
    // findRoom counts from 1 over every loaded room, the free one included, so 10 is second even
    // though it is the board's first column.
    EXPECT_EQ(table.findRoom("10"), 2);
    EXPECT_EQ(model.cell(1, 0), "10");   // the free room is not on the board
}

TEST_P(Board, OrphansAreDeletedButFreeRoomsAndOutsideDaysAreKept)
{
    const QString longNumber = QStringLiteral("Δωμάτιο-σουίτα-101");   // more than 16 bytes
    room(longNumber, Day10, Day10 + 3);
    room("free");
    action(longNumber, Day10 + 1, ActionCode::Cleaning);
    action("free", Day10 + 1, ActionCode::Towels);
    action(longNumber, Day10 + 20, ActionCode::Towels);   // outside the board
    action(longNumber, Day10 - 5, ActionCode::Towels);
    action("gone", Day10 + 1, ActionCode::Sheets);
    action("gone", Day10 + 2, ActionCode::NoteOnly);   // note-only without note: never deleted
    build();
    // The long number appears whole in the header.
    EXPECT_EQ(model.cell(1, 0), longNumber);
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("Κ"));
    EXPECT_EQ(model.cell(1, 1), QStringLiteral("Αφιξη"));
    // Of the six rows, only the orphan Sheets row of "gone" is deleted. The free room's row, the
    // rows outside the board's days and the note-only row without a note all stay, leaving 5.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning WHERE room_number = 'gone'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), 5);
}

TEST_P(Board, SameDayDepartureReplacesArrival)
{
    // Arrival and departure fall on the same day, so the board has one day and the departure
    // marker takes the arrival's place.
    room("5", Day10, Day10);
    build();
    ASSERT_EQ(table.count(), 1);
    EXPECT_EQ(table.firstDate(), Day10);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.cell(1, 1), QStringLiteral("Αναχωρ"));
}

TEST_P(Board, WindowSortsSelectsAndSwitchesEngineOnlyWhenPossible)
{
    // Today is Day10+1, while room 9 arrives on Day10 and room 10 a day later.
    DateValue::setToday(Day10 + 1);
    room("9", Day10, Day10 + 3);
    room("10", Day10 + 1, Day10 + 4);
    startProgram();
    BoardGrid *grid = win->sgrdCleaning();
    // Shown in arrival order, latest first, rooms as columns by default.
    EXPECT_EQ(grid->Cells(1, 0), "10");
    EXPECT_EQ(grid->Cells(2, 0), "9");
    // The first selection is the first room on the board's first day, Day10, not today.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(win->GetSelectedRoom(), "10");
    EXPECT_EQ(win->SelectedDay(), Day10);
    // select(col, row): column 2 is room 9 and row 3 is Day10+2.
    grid->select(2, 3);
    EXPECT_EQ(win->GetSelectedRoom(), "9");
    EXPECT_EQ(win->SelectedDay(), Day10 + 2);

    // Sorting by room puts 9 first and stores 0 in SortBy; sorting by departure stores 2.
    win->actionNamed("mnSortByRoom")->trigger();
    EXPECT_EQ(grid->Cells(1, 0), "9");
    EXPECT_EQ(Globals::SortBy, 0);
    EXPECT_TRUE(win->actionNamed("mnSortByRoom")->isChecked());
    EXPECT_FALSE(win->actionNamed("mnSortByArrival")->isChecked());
    // Triggering mnSortByDeparture1 also checks mnSortByDeparture, so the two items stay in step.
    win->actionNamed("mnSortByDeparture1")->trigger();
    EXPECT_EQ(Globals::SortBy, 2);
    EXPECT_TRUE(win->actionNamed("mnSortByDeparture")->isChecked());

    // The MySQL section is incomplete (SQLite) or a switch would leave it: only the message.
    if (engine() == DbEngine::SQLite) {
        win->actionNamed("mnDatabaseChange")->trigger();
        EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Δέν υπάρχει άλλο αρχείο!")});
        EXPECT_EQ(win->windowTitle(), QStringLiteral("Varduna - Τοπικό"));
        EXPECT_TRUE(win->UniConn().isOpen());
    }
    win->close();
    // Closing the window writes the chosen sort order to User.ini.
    EXPECT_TRUE(readFile("User.ini").contains("SortBy=2"));
}

TEST_P(Board, RoomsWithDatesNoDayCanHoldAreReportedOnceAndLeftOffTheBoard)
{
    room("1", Day10, Day10 + 3);
    action("1", Day10 + 1, ActionCode::Cleaning);
    struct Bad {
        const char *room;
        double arrival;
        double departure;
    };
    // Each bad room has a date far outside the board's range: 3e9, 1e300, -1e18, or a day in year
    // 9026 or 3000.
    QVector<Bad> bad = {
        {"B1", Day10, 3e9},
        {"B2", Day10, 1e300},
        {"B3", -1e18, Day10 + 2},
        {"B4", Day10, DateValue::fromDate(QDate(9026, 1, 1))},
        {"B5", Day10, DateValue::fromDate(QDate(3000, 1, 1))},   // past what the booking dialog allows
    };
    // Infinity is added only when the engine is SQLite.
    if (engine() == DbEngine::SQLite)
        bad.push_back({"B6", Day10, std::numeric_limits<double>::infinity()});
    QStringList badRooms;
    for (const Bad &b : bad) {
        room(b.room, b.arrival, b.departure);
        // Each bad room gets a towels row, so the later count can show that these rows survive.
        action(b.room, Day10 + 1, ActionCode::Towels);
        badRooms << b.room;
    }
    startProgram();
    ASSERT_TRUE(win->isVisible());
    // One message covers all the bad rooms, not one per room.
    ASSERT_EQ(prompter.messages.size(), 1);
    // Named in the order of the rooms (the first load at start).
    EXPECT_EQ(prompter.messages.first(), RoomTable::unreadableMessage(badRooms, true));
    QStringList reported = win->rooms().unreadable();
    reported.sort();
    EXPECT_EQ(reported, badRooms);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // The other rooms are drawn; the rows of the rooms left off stay in the database.
    BoardGrid *grid = win->sgrdCleaning();
    // Only room 1 is drawn: the corner plus one column, and the header plus its four days
    // Day10..Day10+3.
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("Κ"));
    // The bad rooms' rows are neither drawn nor deleted as orphans.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), bad.size() + 1);
    // Later loads of the same rooms say nothing more.
    win->actionNamed("mnSortByRoom")->trigger();
    EXPECT_EQ(prompter.messages.size(), 1);

    // The second argument selects Greek; each room name follows two blanks, starting after the
    // colon.
    EXPECT_EQ(RoomTable::unreadableMessage({"7", "Σουίτα"}, false),
              QStringLiteral("Invalid arrival or departure date in room(s) :  7  Σουίτα\nThe room(s) are left off the board."));
    EXPECT_EQ(RoomTable::unreadableMessage({"7"}, true),
              QStringLiteral("Μη έγκυρη ημερομηνία άφιξης ή αναχώρησης στο(α) δωμάτιο(α) :  7\n"
                             "Το(α) δωμάτιο(α) δεν εμφανίζεται(ονται) στον πίνακα."));
}

TEST_P(Board, AFarFutureDepartureKeepsTheBoardSmall)
{
    const double far = DateValue::fromDate(QDate(2998, 12, 31));
    DateValue::setToday(Day10 + 1);
    room("1", Day10, Day10 + 3);
    action("1", Day10 + 1, ActionCode::Cleaning);
    action("1", Day10 + 2, ActionCode::Towels);
    room("far", Day10, far);
    action("far", Day10 + 1, ActionCode::Sheets);
    action("far", far - 1, ActionCode::TowelsSheets, "last night");
    startProgram();
    EXPECT_TRUE(prompter.messages.isEmpty());
    const BoardModel &model = win->boardModel();
    // There is one row per day from Day10 to far, both ends included.
    const int days = int(far - Day10) + 1;
    ASSERT_EQ(model.rowCount(), days + 1);
    ASSERT_EQ(model.colCount(), 3);
    // Room headers, markers and actions: what is stored follows the rooms and rows.
    EXPECT_LE(model.storedCellCount(), 12);
    // Both rooms arrive on Day10, so the test finds far's column instead of assuming the order.
    const int farLine = model.cell(1, 0) == QStringLiteral("far") ? 1 : 2;
    EXPECT_EQ(model.cell(farLine, days), QStringLiteral("Αναχωρ"));
    // far - 1 is the next-to-last day and holds the noted towels/sheets row; the day before it has
    // no row and stays empty.
    EXPECT_EQ(model.cell(farLine, days - 1), QStringLiteral("*Π/Σ"));
    EXPECT_EQ(model.cell(farLine, days - 2), QString());
    EXPECT_EQ(model.cell(0, 1), QStringLiteral("Δευ  05/01"));
    EXPECT_EQ(model.cell(0, days), BoardBuilder::dayHeader(far));
    EXPECT_TRUE(model.cell(0, days).endsWith(QStringLiteral("  31/12")));

    // The view draws the board's last days, and the check walks the long stay.
    BoardGrid *grid = win->sgrdCleaning();
    grid->setTopRow(days - 5);
    QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
    grid->render(&image);
    // After drawing, the top row stays within 60 rows of the board's end.
    EXPECT_GT(grid->TopRow(), days - 60);
    win->actionNamed("mnCheckTersolins")->trigger();
    // Room 1 has rows on both days between its arrival and departure, so only far, whose long stay
    // has days without rows, is named.
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Κενό στο(α) δωμάτιο(α) :   far")});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// Rows in any order of days: each cell's text is that of its last row read,
// over what the cell held (a marker, or an earlier row of the same day).
TEST_P(Board, RowsReadOutOfDayOrderDrawOverMarkersAndEachOther)
{
    room("1", Day10, Day10 + 3);
    room("2", Day10, Day10 + 6);
    action("1", Day10 + 5, ActionCode::Cleaning);   // after its departure, on the board
    action("1", Day10 + 3, ActionCode::NoteOnly, "keys");
    action("1", Day10 + 2, ActionCode::Towels);
    action("1", Day10 + 1, ActionCode::Cleaning);
    action("1", Day10 + 1, ActionCode::NoteOnly, "late");
    action("2", Day10 + 6, ActionCode::Sheets);
    action("2", Day10, ActionCode::NoteOnly, "early");
    // In room 1, the note-only row read after Cleaning on day 2 gives "*Κ", and "keys" stars the
    // departure. The Day10+5 row is still drawn, because room 2 keeps the board open to Day10+6.
    // Room 2's Sheets row on its departure day replaces that marker.
    const QStringList lines[] = {{"Αφιξη", "*Κ", "Π", "*Αναχωρ", "", "Κ", ""}, {"*Αφιξη", "", "", "", "", "", "Σ"}};
    for (const bool vertical : {true, false}) {
        build(Globals::OrderByRoom, vertical);
        // cell takes (col, row), so the turned board swaps the two indices.
        for (int line = 1; line <= 2; ++line)
            for (int day = 1; day <= 7; ++day)
                EXPECT_EQ(vertical ? model.cell(line, day) : model.cell(day, line), lines[line - 1][day - 1])
                    << "vertical " << vertical << " room " << line << " day " << day;
    }
}

INSTANTIATE_ENGINES(Board);

class EngineSwitch : public TempDirTest {};

TEST_F(EngineSwitch, SwitchesBothWaysWithStoredParameters)
{
    // The MySQL section points at a fresh MariaDB database, and English makes the titles English;
    // the program starts on SQLite.
    TestMariaDb::createDatabase(QStringLiteral("t_engine_switch"));
    writeFile("User.ini", QStringLiteral("[Language]\nLanguage=English\n[Database]\nEngine=SQLite\n[SQLite]\nServer=\nUsername=\nPassword=\nDatabase=tersolins.db\n"
                                         "[MySQL]\nServer=%1\nUsername=%2\nPassword=%3\nDatabase=t_engine_switch\n")
                              .arg(TestMariaDb::server(), TestMariaDb::adminUser(), TestMariaDb::adminPassword())
                              .toUtf8());
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    TfrmCleaning *w = program.mainWindow();
    w->show();
    EXPECT_EQ(w->windowTitle(), "Varduna - Local");
    // With both sections complete, the switch opens MySQL and stores the engine in User.ini.
    w->actionNamed("DatabaseChange1")->trigger();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(w->windowTitle(), "Varduna - Network");
    EXPECT_EQ(w->UniConn().engine(), "MySQL");
    EXPECT_TRUE(readFile("User.ini").contains("Engine=MySQL"));
    // A second trigger switches back to the local file.
    w->actionNamed("DatabaseChange1")->trigger();
    EXPECT_EQ(w->windowTitle(), "Varduna - Local");
}
