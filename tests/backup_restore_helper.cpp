// Runs one restore in a process of its own, so that a test can kill it while it loads.
//   backup_restore_helper sqlite DATABASE_FILE BACKUP_FILE
//   backup_restore_helper mysql SERVER USER PASSWORD DATABASE DUMP_FILE
#include "BackupRestore.h"
#include "Database.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        Database conn(QStringLiteral("helper"));
        if (args.value(1) == QLatin1String("sqlite") && args.size() == 4) {
            conn.open(QStringLiteral("SQLite"), QString(), QString(), QString(), args[2]);
            return BackupRestore::restoreSqlite(conn, args[3]) ? 0 : 1;
        }
        if (args.value(1) == QLatin1String("mysql") && args.size() == 7) {
            const BackupRestore::Connection params{QStringLiteral("MySQL"), args[2], args[3], args[4], args[5]};
            params.open(conn);
            QString script;
            if (!BackupRestore::readDump(args[6], args[5], script))
                return 1;
            BackupRestore::restoreMySql(conn, params, script);
            return 0;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: sqlite DATABASE BACKUP | mysql SERVER USER PASSWORD DATABASE DUMP\n");
    return 2;
}
