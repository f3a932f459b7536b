#include "ArchiveTable.h"
#include "Database.h"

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
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT cleaning_date, cleaning_action FROM archive WHERE room_number = :room_number ORDER BY cleaning_date"),
                            {{"room_number", room}});
    QVector<ArchiveRow> rows;
    while (q.next())
        rows.push_back({q.value(0).toDouble(), q.value(1).toInt()});
    return rows;
}

void ArchiveTable::removeAll()
{
    m_db.emptyTable("archive");
}

QSqlQuery ArchiveTable::exportRows()
{
    return m_db.exec(QStringLiteral("SELECT room_number, cleaning_action, cleaning_date FROM archive"));
}
