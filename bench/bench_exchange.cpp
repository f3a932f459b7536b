// Export and import of the four tables as text files, 100,000 lines in all,
// against a bare bulk select and a bare bulk insert of the same rows through the
// same Qt driver (QSqlQuery, prepared once, one transaction; a row per statement
// and 200 rows per statement), and on SQLite a single-row insert on the engine's
// own interface; the import against the fastest of them. SQLite always; a
// MySQL/MariaDB server when TERSOLINS_BENCH_MYSQL=host:port,user,password,db
// names a scratch database (its four tables are emptied and refilled).
#include "BenchReport.h"
#include "Database.h"
#include "Globals.h"
#include "RowCursor.h"
#include "TableExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const double FirstDay = 45292;   // 1 January 2024
// Lines per file: a season's rooms, actions, departures and history, 100,000 lines.
const int LineCounts[] = {200, 70000, 4800, 25000};

// Owned by main(): a connection must not outlive the application object, also
// when the benchmark library ends the program with exit().
std::map<std::string, std::unique_ptr<Database>> *connections = nullptr;

// The rows of the four tables in the order of TableExchange::tables().
TableExchange::Contents makeRows()
{
    TableExchange::Contents contents(4);
    const auto room = [](int i) { return QString::number(100 + i % 200); };
    for (int i = 0; i < LineCounts[0]; ++i)
        contents[0] << QVariantList{room(i), 2 + i % 3, 2, FirstDay + i % 5, FirstDay + 360 - i % 7, i % 4 == 0 ? 1 : 0, i % 2};
    for (int i = 0; i < LineCounts[1]; ++i)
        contents[1] << QVariantList{room(i), i % 16, FirstDay + i / 200,
                                    i % 17 == 0 ? QStringLiteral("Ζητά επιπλέον πετσέτες") : QStringLiteral("")};
    for (int i = 0; i < LineCounts[2]; ++i)
        contents[2] << QVariantList{room(i), FirstDay + i / 20};
    for (int i = 0; i < LineCounts[3]; ++i)
        contents[3] << QVariantList{room(i), i % 16, FirstDay - 365 + i / 80};
    return contents;
}

const TableExchange::Contents &rows()
{
    static const TableExchange::Contents all = makeRows();
    return all;
}

QString columnList(const TableExchange::TableFile &file)
{
    QStringList columns;
    for (const auto &field : file.fields)
        columns << QLatin1String(field.column);
    return columns.join(QLatin1String(", "));
}

void exec(QSqlQuery &q)
{
    if (!q.exec()) {
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

// The baselines of the import: the four tables emptied and filled with the same
// rows in one transaction, through INSERT statements of `batch` rows each,
// prepared once (the rows left over in one more statement).
void bareInsert(Database &db, int batch)
{
    db.transaction();
    for (int t = 0; t < 4; ++t) {
        const auto &file = TableExchange::tables()[t];
        db.executeRaw(QStringLiteral("DELETE FROM ") + QLatin1String(file.table));
        const int n = file.fields.size();
        const auto statement = [&](int count) {
            QStringList marks;
            for (int i = 0; i < n; ++i)
                marks << QStringLiteral("?");
            QStringList tuples;
            for (int r = 0; r < count; ++r)
                tuples << QStringLiteral("( ") + marks.join(QLatin1String(", ")) + QStringLiteral(" )");
            return QStringLiteral("INSERT INTO %1 ( %2 ) VALUES %3")
                .arg(QLatin1String(file.table), columnList(file), tuples.join(QLatin1String(", ")));
        };
        const TableExchange::Rows &all = rows()[t];
        QSqlQuery q(db.db());
        q.prepare(statement(batch));
        int r = 0;
        for (; r + batch <= all.size(); r += batch) {
            for (int k = 0; k < batch; ++k)
                for (int i = 0; i < n; ++i)
                    q.bindValue(k * n + i, all[r + k][i]);
            exec(q);
        }
        if (r < all.size()) {
            QSqlQuery rest(db.db());
            rest.prepare(statement(all.size() - r));
            for (int k = 0; r + k < all.size(); ++k)
                for (int i = 0; i < n; ++i)
                    rest.bindValue(k * n + i, all[r + k][i]);
            exec(rest);
        }
    }
    db.commit();
}

// The baseline of the import on SQLite without the Qt driver: one single-row
// INSERT prepared once on the engine's own interface, run per row.
void bareInsertNative(Database &db)
{
    sqlite3 *handle = sqliteHandle(db);
    db.transaction();
    for (int t = 0; t < 4; ++t) {
        const auto &file = TableExchange::tables()[t];
        db.executeRaw(QStringLiteral("DELETE FROM ") + QLatin1String(file.table));
        const int n = file.fields.size();
        QStringList marks;
        for (int i = 0; i < n; ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                                   .arg(QLatin1String(file.table), columnList(file), marks.join(QLatin1String(", ")))
                                   .toUtf8();
        sqlite3_stmt *q = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), -1, &q, nullptr);
        for (const QVariantList &row : rows()[t]) {
            for (int i = 0; i < n; ++i) {
                const QVariant &v = row[i];
                if (v.typeId() == QMetaType::Int)
                    sqlite3_bind_int(q, i + 1, v.toInt());
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(q, i + 1, v.toDouble());
                else
                    sqlite3_bind_text16(q, i + 1, v.toString().utf16(), int(v.toString().size() * 2), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(q) != SQLITE_DONE) {
                std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(handle));
                std::exit(1);
            }
            sqlite3_reset(q);
        }
        sqlite3_finalize(q);
    }
    db.commit();
}

// The baseline of the export: every row of the four tables read through a
// forward-only query, each value taken as a QVariant.
qint64 bareSelect(Database &db)
{
    qint64 count = 0;
    for (const auto &file : TableExchange::tables()) {
        QSqlQuery q(db.db());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT %1 FROM %2").arg(columnList(file), QLatin1String(file.table)));
        while (q.next())
            for (int i = 0; i < file.fields.size(); ++i)
                count += q.value(i).isValid();
    }
    return count;
}

Database &connection(const std::string &engine)
{
    return *connections->at(engine);
}

void BM_Import(benchmark::State &state, const std::string &engine)
{
    Database &db = connection(engine);
    for (auto _ : state)
        TableExchange::importFiles(db);
    state.counters["lines"] = 100000;
}

// The import's two halves: the files read and parsed, and the tables replaced
// with the rows (the same rows as the bare inserts').
void BM_ImportRead(benchmark::State &state)
{
    for (auto _ : state) {
        TableExchange::Contents contents;
        for (const TableExchange::TableFile &file : TableExchange::tables()) {
            QFile in(QLatin1String(file.fileName));
            if (!in.open(QIODevice::ReadOnly))
                throw std::runtime_error(std::string("cannot read ") + file.fileName);
            contents << TableExchange::parseFile(file, in.readAll());
        }
        benchmark::DoNotOptimize(contents);
    }
}

void BM_ImportInsert(benchmark::State &state, const std::string &engine)
{
    Database &db = connection(engine);
    for (auto _ : state)
        TableExchange::replaceTables(db, rows());
}

// batch 1: a statement per row; more: as many rows per statement.
void BM_BareInsert(benchmark::State &state, const std::string &engine, int batch)
{
    Database &db = connection(engine);
    for (auto _ : state)
        bareInsert(db, batch);
}

void BM_BareInsertNative(benchmark::State &state, const std::string &engine)
{
    Database &db = connection(engine);
    for (auto _ : state)
        bareInsertNative(db);
}

void BM_Export(benchmark::State &state, const std::string &engine)
{
    Database &db = connection(engine);
    for (auto _ : state)
        TableExchange::exportFiles(db);
    state.counters["lines"] = 100000;
}

void BM_BareSelect(benchmark::State &state, const std::string &engine)
{
    Database &db = connection(engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSelect(db));
}

void registerEngine(const std::string &engine)
{
    benchmark::RegisterBenchmark(("BM_BareInsert/" + engine).c_str(), BM_BareInsert, engine, 1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_BareInsertBatched/" + engine).c_str(), BM_BareInsert, engine, 200)->Unit(benchmark::kMillisecond);
    if (engine == "SQLite")
        benchmark::RegisterBenchmark(("BM_BareInsertNative/" + engine).c_str(), BM_BareInsertNative, engine)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Import/" + engine).c_str(), BM_Import, engine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ImportInsert/" + engine).c_str(), BM_ImportInsert, engine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_BareSelect/" + engine).c_str(), BM_BareSelect, engine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Export/" + engine).c_str(), BM_Export, engine)->Unit(benchmark::kMillisecond);
}

// TERSOLINS_BENCH_MYSQL=host:port,user,password,db: the database must hold the
// program's four tables (the program's MySQL set-up makes them).
bool openMySql()
{
    const QStringList parts = qEnvironmentVariable("TERSOLINS_BENCH_MYSQL").split(QLatin1Char(','));
    if (parts.size() != 4) {
        std::printf("MySQL cases skipped: set TERSOLINS_BENCH_MYSQL=host:port,user,password,db\n");
        return false;
    }
    auto db = std::make_unique<Database>(QStringLiteral("bench-mysql"));
    try {
        db->open(QStringLiteral("MySQL"), parts[0], parts[1], parts[2], parts[3]);
    } catch (const AppError &e) {
        std::printf("MySQL cases skipped: %s\n", qPrintable(e.message()));
        return false;
    }
    (*connections)["MySQL"] = std::move(db);
    return true;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    makeOutputPathAbsolute(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The files carry dates in the short date format; pin one that reads back.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    Globals::Language = QStringLiteral("Greek");

    QTemporaryDir workDir;
    QDir::setCurrent(workDir.path());
    std::map<std::string, std::unique_ptr<Database>> open;
    connections = &open;
    auto sqlite = std::make_unique<Database>(QStringLiteral("bench-sqlite"));
    sqlite->open(QStringLiteral("SQLite"), QString(), QString(), QString(), workDir.filePath(QStringLiteral("tersolins.db")));
    open["SQLite"] = std::move(sqlite);
    openMySql();

    for (auto &c : open) {
        // Rows in the tables for the export, and files for the import.
        bareInsert(*c.second, 200);
        TableExchange::exportFiles(*c.second);
        registerEngine(c.first);
    }
    // The files are those of the first engine's export: the same on each.
    benchmark::RegisterBenchmark("BM_ImportRead", BM_ImportRead)->Unit(benchmark::kMillisecond);
    std::printf("data: 100000 lines (%d rooms, %d actions, %d departures, %d history rows)\n",
                LineCounts[0], LineCounts[1], LineCounts[2], LineCounts[3]);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &c : open) {
        const std::string &e = c.first;
        reporter.printRatio("BM_Import/" + e, "BM_BareInsert/" + e);
        reporter.printRatio("BM_Import/" + e, "BM_BareInsertBatched/" + e);
        reporter.printRatio("BM_Import/" + e, "BM_BareInsertNative/" + e);
        // The honest minimum: the fastest of the bare inserts on this engine.
        double fastest = 0;
        for (const char *bare : {"BM_BareInsert/", "BM_BareInsertBatched/", "BM_BareInsertNative/"}) {
            const double t = reporter.seconds(bare + e);
            if (t > 0 && (fastest == 0 || t < fastest))
                fastest = t;
        }
        for (const char *work : {"BM_Import/", "BM_ImportInsert/"}) {
            const double t = reporter.seconds(work + e);
            if (fastest > 0 && t > 0)
                std::printf("%s%s / fastest bare insert = %.2f\n", work, e.c_str(), t / fastest);
        }
        reporter.printRatio("BM_Export/" + e, "BM_BareSelect/" + e);
    }
    open.clear();
    connections = nullptr;
    benchmark::Shutdown();
    return 0;
}
