// Leaves an SQLite database as a program killed in the middle of its writes
// does, and waits to be killed once the file is in that state, which it
// announces with "ready" on standard output:
//   sqlite_write_helper DATABASE rollback   2000 rooms W1... committed, then an
//                                           update of every room's room_pax to 9
//                                           not yet committed, whose pages are
//                                           already in the database file: their
//                                           old contents are in the hot journal
//   sqlite_write_helper DATABASE wal        the database in WAL mode with a
//                                           committed room, W1, that is only in
//                                           the WAL
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace {

bool run(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
    sqlite3_free(error);
    return false;
}

// A rooms row of the program's table.
const char *const InsertRooms = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                                "INSERT INTO rooms (room_number, room_pax, book_pax, book_baby, double_bed, arrival, departure) "
                                "SELECT 'W' || i || substr(hex(zeroblob(%d)), 1, %d), 2, 0, 0, 0, 0, 0 FROM n";

}

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "rollback") != 0 && std::strcmp(argv[2], "wal") != 0)) {
        std::fprintf(stderr, "usage: sqlite_write_helper DATABASE rollback|wal\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    char insert[512];
    if (std::strcmp(argv[2], "rollback") == 0) {
        // Far more changed pages than the cache holds: they spill into the
        // database file before the commit, after the journal is on the disk.
        std::snprintf(insert, sizeof insert, InsertRooms, 2000, 500, 1000);
        if (!run(db, insert) || !run(db, "PRAGMA cache_size = 10") || !run(db, "BEGIN")
            || !run(db, "UPDATE rooms SET room_pax = 9"))
            return 1;
    } else {
        std::snprintf(insert, sizeof insert, InsertRooms, 1, 0, 0);
        if (!run(db, "PRAGMA journal_mode = WAL") || !run(db, "PRAGMA wal_autocheckpoint = 0") || !run(db, insert))
            return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
