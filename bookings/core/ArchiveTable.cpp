/*
 * Runs each statement on table archive through the shared Database connection, with parameters
 * bound by name. The departure processing calls insert, copyCleaning and insert again, in that
 * order, so that a stay's cleaning rows sit between an arrival record and a departure record.
 * ofRoom, count and exportRows read the table back. removeAll empties the table only when its
 * count still equals the one the user was shown.
 */
#include "ArchiveTable.h"
#include "Database.h"
#include "Transaction.h"

void ArchiveTable::insert(const QString &room, double day, int action)
{
    m_db.execute(QStringLiteral("INSERT INTO archive ( room_number, cleaning_action, cleaning_date ) "
                                "VALUES ( :room_number, :cleaning_action, :cleaning_date )"),
                 {{"room_number", room}, {"cleaning_date", day}, {"cleaning_action", qint32(action)}});
}

void ArchiveTable::copyCleaning(const QString &room)
{
    m_db.execute(QStringLiteral("INSERT INTO archive ( room_number, cleaning_action, cleaning_date ) "
                                "SELECT room_number, cleaning_action, cleaning_date FROM cleaning WHERE room_number = :room_number"),
                 {{"room_number", room}});
}

QVector<ArchiveRow> ArchiveTable::ofRoom(const QString &room)
{
    // Days sort oldest first; rows that share a day come in no set order among themselves.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT cleaning_date, cleaning_action FROM archive WHERE room_number = :room_number ORDER BY cleaning_date"),
                            {{"room_number", room}});
    QVector<ArchiveRow> rows;
    while (q.next())
        rows.push_back({q.value(0).toDouble(), q.value(1).toInt()});
    return rows;
}

int ArchiveTable::count()
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT COUNT(*) FROM archive"));
    // An empty result gives 0 rather than an error.
    return q.next() ? q.value(0).toInt() : 0;
}

bool ArchiveTable::removeAll(int shown)
{
    bool same = false;
    // In a transaction, not by TRUNCATE: on MySQL the locking count holds off
    // another desk's insert between the count and the deletion.
    inWriteTransaction(m_db, [&] {
        same = false;
        {
            // On MySQL, FOR UPDATE locks the rows counted until the commit; other databases run a
            // plain count inside the same write transaction.
            QSqlQuery q = m_db.exec(m_db.isMySql() ? QStringLiteral("SELECT COUNT(*) FROM archive FOR UPDATE")
                                                   : QStringLiteral("SELECT COUNT(*) FROM archive"));
            // For example, the user was shown 12 rows and another desk then archived a stay of 3:
            // the count is 15, same stays false and nothing is deleted. A query with no row also
            // gives false.
            same = q.next() && q.value(0).toInt() == shown;
        }
        if (same)
            m_db.emptyTable("archive", Database::Emptying::Undoable);
    });
    return same;
}

QString ArchiveTable::changedMeanwhileMessage(bool greek)
{
    return greek ? QStringLiteral("Άλλη θέση εργασίας άλλαξε στο μεταξύ το ιστορικό. Δεν διαγράφηκε τίποτα.")
                 : QStringLiteral("Another desk changed the history meanwhile. Nothing was deleted.");
}

QSqlQuery ArchiveTable::exportRows()
{
    // No ORDER BY: rows come in whatever order the database returns.
    return m_db.exec(QStringLiteral("SELECT room_number, cleaning_action, cleaning_date FROM archive"));
}
