// The board on a year of a full hotel: 200 booked rooms over 366 days with an
// action on most room-days. Compares the rebuild (LoadRooms + RefreshGrid) with
// a bare scan of the same cleaning rows through the sqlite3 C API, and measures
// a full repaint of the visible board; and the rebuild of the same data with
// one stay ending in a far year against the plain one.
#include "ActionCode.h"
#include "BoardBuilder.h"
#include "BoardColors.h"
#include "BoardGrid.h"
#include "BoardModel.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "RoomTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

namespace {

const int Rooms = 200;
const int Days = 366;
const double FirstDay = 45292;   // 1 January 2024
const double Today = FirstDay + 100;

QString dbFile;
QString farFile;   // the same data with one stay ending on 31/12/2998
int cleaningRows = 0;

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Every room stays (nearly) the whole year; most days of each stay have a row.
void createData(const QString &file)
{
    {
        Database schema(QStringLiteral("bench-schema"));
        schema.open(QStringLiteral("SQLite"), QString(), QString(), QString(), file);
    }
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *room = nullptr;
    sqlite3_stmt *action = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) "
                                 "VALUES (?, 2, 2, ?, ?)",
                             -1, &room, nullptr),
          db);
    check(sqlite3_prepare_v2(db, "INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                                 "VALUES (?, ?, ?, ?)",
                             -1, &action, nullptr),
          db);
    using namespace ActionCode;
    const int codes[] = {Cleaning, Towels, Sheets, TowelsSheets, Cleaning, Cleaning, Towels, RefusedCleaning,
                         DelayedArrival, EarlyDeparture, RoomChange, NoteOnly};
    for (int r = 1; r <= Rooms; ++r) {
        const std::string number = std::to_string(r);
        const double arrival = FirstDay + (r == 1 ? 0 : r % 3);
        const double departure = FirstDay + Days - 1 - (r == 2 ? 0 : r % 2);
        sqlite3_bind_text(room, 1, number.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(room, 2, arrival);
        sqlite3_bind_double(room, 3, departure);
        check(sqlite3_step(room), db);
        sqlite3_reset(room);
        for (double day = arrival + 1; day < departure; ++day) {
            const int n = int(day) * 7 + r;
            if (n % 25 == 0)
                continue;   // a day without a row
            sqlite3_bind_text(action, 1, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(action, 2, day);
            sqlite3_bind_int(action, 3, codes[n % 12]);
            sqlite3_bind_text(action, 4, n % 17 == 0 ? "Ζητά επιπλέον πετσέτες" : "", -1, SQLITE_STATIC);
            check(sqlite3_step(action), db);
            sqlite3_reset(action);
            ++cleaningRows;
        }
    }
    sqlite3_finalize(room);
    sqlite3_finalize(action);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// The bytes the heap holds in use now.
double heapBytes()
{
    return double(mallinfo2().uordblks);
}

// The window's board without the window: connection, room table, cell texts
// and their colours.
struct Board {
    explicit Board(const char *connection, const QString &file = dbFile)
        : db(QString::fromLatin1(connection))
    {
        db.open(QStringLiteral("SQLite"), QString(), QString(), QString(), file);
        colors.attach(model);
    }
    // LoadRooms + RefreshGrid.
    BoardBuilder::Result rebuild(bool vertical)
    {
        rooms.load(db, Globals::OrderByArrival);
        const BoardBuilder::Result r = BoardBuilder::build(model, rooms, db, vertical);
        // Today's place on the day line, as the window computes it.
        colors.update(vertical, DateValue::wholeDays(Today) - DateValue::wholeDays(rooms.firstDate()) + 1);
        return r;
    }
    Database db;
    BoardModel model;
    BoardColors colors;
    RoomTable rooms;
};

// shown: with the board's view attached and shown, as the window has it
// (selection and scroll position set again after each build).
void BM_Rebuild(benchmark::State &state, bool vertical, bool shown)
{
    Board board("bench-rebuild");
    std::unique_ptr<BoardGrid> grid;
    if (shown) {
        grid = std::make_unique<BoardGrid>();
        grid->setBoardModel(&board.model);
        grid->resize(1280, 1000);
        grid->show();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.rebuild(vertical));
        if (grid) {
            grid->select(1, 1);
            grid->setTopRow(90);
            grid->setLeftCol(1);
        }
    }
    state.counters["rows"] = cleaningRows;
}

// The plain data, or the same with room 1 departing on 31/12/2998: the
// rebuild time and the heap the built board holds (room table and cells).
void BM_RebuildSpan(benchmark::State &state, bool far)
{
    const double before = heapBytes();
    Board board("bench-span", far ? farFile : dbFile);
    board.rebuild(true);
    state.counters["heap_MB"] = (heapBytes() - before) / 1e6;
    state.counters["stored_cells"] = board.model.storedCellCount();
    state.counters["grid_rows"] = board.model.rowCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(board.rebuild(true));
}

void BM_BareScan(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(dbFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    long long sum = 0;
    for (auto _ : state) {
        sqlite3_stmt *q = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT action_id, room_number, cleaning_date, cleaning_action, cleaning_note "
                                     "FROM cleaning",
                                 -1, &q, nullptr),
              db);
        while (sqlite3_step(q) == SQLITE_ROW) {
            sum += sqlite3_column_int(q, 0);
            const unsigned char *room = sqlite3_column_text(q, 1);
            sum += room[0];
            sum += static_cast<long long>(sqlite3_column_double(q, 2));
            sum += sqlite3_column_int(q, 3);
            const unsigned char *note = sqlite3_column_text(q, 4);
            sum += note[0];
        }
        sqlite3_finalize(q);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_close(db);
}

// A full repaint of the visible board, headers included, on a large window.
void BM_Repaint(benchmark::State &state, bool vertical, bool whole)
{
    Board board("bench-repaint");
    board.rebuild(vertical);
    BoardGrid grid;
    grid.setBoardModel(&board.model);
    grid.resize(1920, 1080);
    grid.show();
    grid.setTopRow(vertical ? 90 : 1);
    grid.setLeftCol(vertical ? 1 : 90);
    grid.select(3, 95);
    QApplication::processEvents();
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    // The whole widget, or only the cells and the two header lines (without
    // the scroll bars, which the style draws).
    const QList<QWidget *> parts = {grid.viewport(), grid.horizontalHeader(), grid.verticalHeader()};
    for (auto _ : state) {
        if (whole) {
            grid.render(&image);
        } else {
            for (QWidget *part : parts)
                part->render(&image, part->geometry().topLeft());
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(BM_Rebuild, vertical, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rebuild, horizontal, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rebuild, vertical_shown, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RebuildSpan, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RebuildSpan, far_departure, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareScan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repaint, vertical, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repaint, horizontal, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repaint, vertical_cells, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Repaint, horizontal_cells, false, false)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // With repetitions the median counts, otherwise the one run.
        for (const Run &run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[name] = run.GetAdjustedRealTime();
        }
        for (const auto &median : medians)
            times[median.first] = median.second;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    dbFile = dir.filePath(QStringLiteral("tersolins.db"));
    Globals::Language = QStringLiteral("Greek");
    Globals::ApplyLanguageTexts();
    createData(dbFile);
    farFile = dir.filePath(QStringLiteral("far.db"));
    QFile::copy(dbFile, farFile);
    {
        Database far(QStringLiteral("bench-far"));
        far.open(QStringLiteral("SQLite"), QString(), QString(), QString(), farFile);
        far.execute(QStringLiteral("UPDATE rooms SET departure = :d WHERE room_number = '1'"),
                    {{"d", DateValue::fromDate(QDate(2998, 12, 31))}});
    }
    std::printf("data: %d rooms, %d days, %d cleaning rows\n", Rooms, Days, cleaningRows);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto scan = reporter.times.find("BM_BareScan");
    if (scan != reporter.times.end() && scan->second > 0)
        for (const char *name : {"BM_Rebuild/vertical", "BM_Rebuild/horizontal", "BM_Rebuild/vertical_shown"}) {
            const auto it = reporter.times.find(name);
            if (it != reporter.times.end())
                std::printf("%s / BM_BareScan = %.2f\n", name, it->second / scan->second);
        }
    const auto plain = reporter.times.find("BM_RebuildSpan/plain");
    const auto far = reporter.times.find("BM_RebuildSpan/far_departure");
    if (plain != reporter.times.end() && far != reporter.times.end() && plain->second > 0)
        std::printf("BM_RebuildSpan/far_departure / BM_RebuildSpan/plain = %.2f\n", far->second / plain->second);
    benchmark::Shutdown();
    return 0;
}
