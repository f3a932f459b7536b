// The board on a year of a full hotel: 200 booked rooms over 366 days with an
// action on most room-days. Compares the rebuild (LoadRooms + RefreshGrid) with
// a bare scan of the same cleaning rows through the sqlite3 C API, on a
// connection opened as Qt's driver opens the program's, and measures a full
// repaint of the visible board; the rebuild of the same data with one stay
// ending in a far year against the plain one; the rebuild, with and without the
// board's view, against the bare scan from 20 k to 1.1 M rows (cost per row);
// and on MySQL when TERSOLINS_BENCH_MYSQL names a scratch database, the rebuild
// against a bare scan through the same driver. Times, too, a key pressed on a
// cell of the program's own main window, to the repaint of the board.
#include "ActionCode.h"
#include "AppError.h"
#include "BatchInsert.h"
#include "BenchReport.h"
#include "BoardBuilder.h"
#include "CleaningTable.h"
#include "BoardColors.h"
#include "BoardGrid.h"
#include "BoardModel.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "Prompts.h"
#include "RoomTable.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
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
std::unique_ptr<QTemporaryDir> dataDir;

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The rows of a hotel of `rooms` rooms over `days` days: every room stays
// (nearly) the whole span; most days of each stay have a row, a note on 1 row
// in 17. Hands each room (number, arrival, departure) and each action (number,
// day, code, note) to the sinks, in that order per room; returns the actions.
template <typename RoomSink, typename ActionSink>
int makeRows(int rooms, int days, RoomSink room, ActionSink action)
{
    using namespace ActionCode;
    const int codes[] = {Cleaning, Towels, Sheets, TowelsSheets, Cleaning, Cleaning, Towels, RefusedCleaning,
                         DelayedArrival, EarlyDeparture, RoomChange, NoteOnly};
    int count = 0;
    for (int r = 1; r <= rooms; ++r) {
        const std::string number = std::to_string(r);
        const double arrival = FirstDay + (r == 1 ? 0 : r % 3);
        const double departure = FirstDay + days - 1 - (r == 2 ? 0 : r % 2);
        room(number, arrival, departure);
        for (double day = arrival + 1; day < departure; ++day) {
            const int n = int(day) * 7 + r;
            if (n % 25 == 0)
                continue;   // a day without a row
            action(number, day, codes[n % 12], n % 17 == 0 ? "Ζητά επιπλέον πετσέτες" : "");
            ++count;
        }
    }
    return count;
}

// The program's SQLite file with the rows of makeRows; returns the actions.
int createData(const QString &file, int rooms = Rooms, int days = Days)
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
    const int count = makeRows(
        rooms, days,
        [&](const std::string &number, double arrival, double departure) {
            sqlite3_bind_text(room, 1, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(room, 2, arrival);
            sqlite3_bind_double(room, 3, departure);
            check(sqlite3_step(room), db);
            sqlite3_reset(room);
        },
        [&](const std::string &number, double day, int code, const char *note) {
            sqlite3_bind_text(action, 1, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(action, 2, day);
            sqlite3_bind_int(action, 3, code);
            sqlite3_bind_text(action, 4, note, -1, SQLITE_STATIC);
            check(sqlite3_step(action), db);
            sqlite3_reset(action);
        });
    sqlite3_finalize(room);
    sqlite3_finalize(action);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return count;
}

// The sizes of BM_RebuildRows and BM_BareScanRows: rooms and days.
struct Size {
    int rooms;
    int days;
};
const Size Sizes[] = {{56, 366}, {200, 366}, {1000, 366}, {1000, 1100}};

// The file of a size, made on first use; its action count in rows.
QString sizeFile(int size, int *rows)
{
    static std::map<int, std::pair<QString, int>> made;
    auto found = made.find(size);
    if (found == made.end()) {
        const QString file = dataDir->filePath(QStringLiteral("size%1.db").arg(size));
        const int count = createData(file, Sizes[size].rooms, Sizes[size].days);
        found = made.emplace(size, std::make_pair(file, count)).first;
    }
    *rows = found->second.second;
    return found->second.first;
}

// A MySQL/MariaDB scratch database named by TERSOLINS_BENCH_MYSQL
// (host:port,user,password,db), holding the program's tables; empty when none.
QStringList mysqlParts()
{
    const QStringList parts = qEnvironmentVariable("TERSOLINS_BENCH_MYSQL").split(QLatin1Char(','));
    return parts.size() == 4 ? parts : QStringList();
}

void openMySql(Database &db)
{
    const QStringList parts = mysqlParts();
    db.open(QStringLiteral("MySQL"), parts[0], parts[1], parts[2], parts[3]);
}

// Tables rooms and cleaning of the MySQL database refilled with the data of the SQLite file.
void fillMySql()
{
    Database db(QStringLiteral("bench-mysql-fill"));
    openMySql(db);
    db.transaction();
    db.emptyTable("cleaning", Database::Emptying::Undoable);
    db.emptyTable("rooms", Database::Emptying::Undoable);
    {
        BatchInsert rooms(db, "rooms", {"room_number", "room_pax", "book_pax", "arrival", "departure"});
        BatchInsert actions(db, "cleaning", {"room_number", "cleaning_date", "cleaning_action", "cleaning_note"});
        makeRows(
            Rooms, Days,
            [&](const std::string &number, double arrival, double departure) {
                rooms.add({QString::fromStdString(number), 2, 2, arrival, departure});
            },
            [&](const std::string &number, double day, int code, const char *note) {
                actions.add({QString::fromStdString(number), day, code, QString::fromUtf8(note)});
            });
        rooms.finish();
        actions.finish();
    }
    db.commit();
}

// The bytes the heap holds in use now.
double heapBytes()
{
    return double(mallinfo2().uordblks);
}

// The window's board without the window: connection, room table, cell texts
// and their colours.
struct Board {
    // An empty file: the MySQL database of TERSOLINS_BENCH_MYSQL.
    explicit Board(const char *connection, const QString &file = dbFile)
        : db(QString::fromLatin1(connection))
    {
        if (file.isEmpty())
            openMySql(db);
        else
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

// Rebuilds the board at each iteration. shown: with the board's view attached
// and shown, as the window has it (selection and scroll position set again
// after each build).
void rebuildLoop(benchmark::State &state, Board &board, bool vertical, bool shown)
{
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
}

void BM_Rebuild(benchmark::State &state, bool vertical, bool shown)
{
    Board board("bench-rebuild");
    rebuildLoop(state, board, vertical, shown);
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

// A connection opened as Qt 6.4's QSQLITE driver opens the program's (seen at
// run time: these flags, no VFS, then a busy time-out of 5 s). Without
// SQLITE_OPEN_NOMUTEX the library's default serialized mode would take the
// connection's mutex at every step and column call, which the program's
// connection does not; checkOpensLikeTheDriver() watches for a difference.
sqlite3 *openLikeTheDriver(const QString &file)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(file.toUtf8().constData(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX,
                          nullptr),
          db);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

// Warns when the program's connection and the bare scan's differ in whether
// they take a mutex per call.
void checkOpensLikeTheDriver()
{
    Database program(QStringLiteral("bench-open"));
    program.open(QStringLiteral("SQLite"), QString(), QString(), QString(), dbFile);
    const QVariant handle = program.db().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *bare = openLikeTheDriver(dbFile);
    const bool bareLocks = sqlite3_db_mutex(bare) != nullptr;
    if (bareLocks != (sqlite3_db_mutex(*static_cast<sqlite3 *const *>(handle.constData())) != nullptr))
        std::printf("warning: the bare scan's connection %s a mutex, the program's %s\n",
                    bareLocks ? "takes" : "does not take", bareLocks ? "does not" : "does");
    sqlite3_close(bare);
}

// The same rows read through the sqlite3 C API, each column taken once.
void bareScan(benchmark::State &state, const QString &file)
{
    sqlite3 *db = openLikeTheDriver(file);
    long long sum = 0;
    for (auto _ : state) {
        sqlite3_stmt *q = nullptr;
        check(sqlite3_prepare_v2(db, CleaningTable::SelectAll, -1, &q, nullptr), db);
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

void BM_BareScan(benchmark::State &state)
{
    bareScan(state, dbFile);
}

// The rebuild, without and with the view, and the bare scan at the sizes of
// Sizes, the rows in the name.
void BM_RebuildRows(benchmark::State &state, int size, bool shown)
{
    int rows = 0;
    Board board("bench-rows", sizeFile(size, &rows));
    rebuildLoop(state, board, true, shown);
    state.counters["rows"] = rows;
}

void BM_BareScanRows(benchmark::State &state, int size)
{
    int rows = 0;
    bareScan(state, sizeFile(size, &rows));
    state.counters["rows"] = rows;
}

// MySQL: the rebuild, and the bare scan through the same driver (the same
// SELECT read forward-only, each column taken once as a QVariant).
void BM_RebuildMySql(benchmark::State &state)
{
    Board board("bench-rebuild-mysql", QString());
    for (auto _ : state)
        benchmark::DoNotOptimize(board.rebuild(true));
    state.counters["rows"] = cleaningRows;
}

void BM_BareScanMySql(benchmark::State &state)
{
    Database db(QStringLiteral("bench-scan-mysql"));
    openMySql(db);
    long long sum = 0;
    for (auto _ : state) {
        QSqlQuery q(db.db());
        q.setForwardOnly(true);
        if (!q.exec(QLatin1String(CleaningTable::SelectAll)))
            state.SkipWithError(qPrintable(q.lastError().text()));
        while (q.next())
            for (int i = 0; i < 5; ++i)
                sum += q.value(i).isValid();
    }
    benchmark::DoNotOptimize(sum);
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

// No message may come while a benchmark runs: a real box would wait for a click.
class FailingPrompter : public Prompter {
public:
    void showMessage(const QString &text) override { stop("message", text); }
    void showError(const QString &text) override { stop("error", text); }
    bool askYesNo(const QString &, const QString &text, Kind) override { return stop("question", text); }
    bool inputQuery(const QString &, const QString &text, QString &) override { return stop("input", text); }
    int execDialog(QDialog &) override { return stop("dialog", QString()); }

private:
    static bool stop(const char *what, const QString &text)
    {
        std::fprintf(stderr, "unexpected %s: %s\n", what, qPrintable(text));
        std::exit(1);
    }
};

// The towels key and the sheets key in turn on one cell of the main window,
// as the staff press them, each followed by the repaint of the board: the
// handler's write, the rebuild of the board and the drawing of its view.
void BM_KeyToRepaint(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QFile::copy(dbFile, dir.filePath(QStringLiteral("tersolins.db")));
    {
        QFile ini(dir.filePath(QStringLiteral("User.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            state.SkipWithError("User.ini");
        ini.write("[Language]\r\nLanguage=Greek\r\n[Database]\r\nEngine=SQLite\r\n"
                  "[SQLite]\r\nServer=\r\nUsername=\r\nPassword=\r\nDatabase=tersolins.db\r\n");
    }
    FailingPrompter prompter;
    Prompts::install(&prompter);
    {
        Tersolins program;
        if (program.createWindows()) {
            TfrmCleaning *window = program.mainWindow();
            window->resize(1920, 1080);
            window->show();
            QApplication::processEvents();
            BoardGrid *grid = window->sgrdCleaning();
            // Room 1's cell of the 101st day, strictly inside its stay.
            grid->select(1, 101);
            grid->setFocus();
            QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
            bool towels = true;
            for (auto _ : state) {
                QKeyEvent key(QEvent::KeyPress, towels ? Qt::Key_P : Qt::Key_S, Qt::NoModifier,
                              QLatin1String(towels ? "P" : "S"));
                QApplication::sendEvent(grid, &key);
                grid->render(&image);
                benchmark::ClobberMemory();
                towels = !towels;
            }
            // The last key's label stands in the cell: the keys acted.
            const QString shown = grid->Cells(1, 101);
            if (shown != Globals::TowelsLabel && shown != Globals::SheetsLabel)
                state.SkipWithError("the keys did not act on the cell");
            window->close();
        } else {
            state.SkipWithError("the program did not start");
        }
    }
    Prompts::install(nullptr);
    QDir::setCurrent(oldDir);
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
BENCHMARK(BM_KeyToRepaint)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    // bench_board --write-data FILE ROOMS DAYS: only the data file (for
    // peak_memory.sh), the program's SQLite database.
    if (argc == 5 && std::strcmp(argv[1], "--write-data") == 0) {
        QCoreApplication app(argc, argv);
        const int rows = createData(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
        std::printf("%d cleaning rows\n", rows);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeOutputPathAbsolute(argc, argv);
    benchmark::Initialize(&argc, argv);

    dataDir = std::make_unique<QTemporaryDir>();
    dbFile = dataDir->filePath(QStringLiteral("tersolins.db"));
    Globals::Language = QStringLiteral("Greek");
    Globals::ApplyLanguageTexts();
    cleaningRows = createData(dbFile);
    farFile = dataDir->filePath(QStringLiteral("far.db"));
    QFile::copy(dbFile, farFile);
    {
        Database far(QStringLiteral("bench-far"));
        far.open(QStringLiteral("SQLite"), QString(), QString(), QString(), farFile);
        far.execute(QStringLiteral("UPDATE rooms SET departure = :d WHERE room_number = '1'"),
                    {{"d", DateValue::fromDate(QDate(2998, 12, 31))}});
    }
    std::printf("data: %d rooms, %d days, %d cleaning rows\n", Rooms, Days, cleaningRows);
    checkOpensLikeTheDriver();

    std::vector<std::string> sizeNames;
    for (int i = 0; i < int(std::size(Sizes)); ++i) {
        const std::string name = std::to_string(Sizes[i].rooms) + "x" + std::to_string(Sizes[i].days);
        sizeNames.push_back(name);
        benchmark::RegisterBenchmark(("BM_RebuildRows/" + name).c_str(), BM_RebuildRows, i, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RebuildRows/" + name + "_shown").c_str(), BM_RebuildRows, i, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_BareScanRows/" + name).c_str(), BM_BareScanRows, i)->Unit(benchmark::kMillisecond);
    }
    bool mysql = !mysqlParts().isEmpty();
    if (mysql) {
        try {
            fillMySql();
            benchmark::RegisterBenchmark("BM_Rebuild/mysql", BM_RebuildMySql)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_BareScan/mysql", BM_BareScanMySql)->Unit(benchmark::kMillisecond);
        } catch (const AppError &e) {
            std::printf("MySQL cases skipped: %s\n", qPrintable(e.message()));
            mysql = false;
        }
    } else {
        std::printf("MySQL cases skipped: set TERSOLINS_BENCH_MYSQL=host:port,user,password,db\n");
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *name : {"BM_Rebuild/vertical", "BM_Rebuild/horizontal", "BM_Rebuild/vertical_shown"})
        reporter.printRatio(name, "BM_BareScan");
    reporter.printRatio("BM_RebuildSpan/far_departure", "BM_RebuildSpan/plain");
    // Per size: the rebuild, without and with the view, against the bare
    // scan, and the cost per row.
    double firstCost = 0;
    double lastCost = 0;
    for (int i = 0; i < int(sizeNames.size()); ++i) {
        const std::string rebuild = "BM_RebuildRows/" + sizeNames[i];
        const std::string bare = "BM_BareScanRows/" + sizeNames[i];
        const double ratio = reporter.printRatio(rebuild, bare);
        reporter.printRatio(rebuild + "_shown", bare);
        if (ratio <= 0)
            continue;
        int rows = 0;
        sizeFile(i, &rows);
        const double cost = reporter.seconds(rebuild) / rows * 1e6;
        std::printf("%s: %.3f us per row\n", rebuild.c_str(), cost);
        if (firstCost == 0)
            firstCost = cost;
        lastCost = cost;
    }
    if (firstCost > 0 && lastCost != firstCost)
        std::printf("BM_RebuildRows: cost per row, largest / smallest size = %.2f\n", lastCost / firstCost);
    if (mysql)
        reporter.printRatio("BM_Rebuild/mysql", "BM_BareScan/mysql");
    benchmark::Shutdown();
    return 0;
}
