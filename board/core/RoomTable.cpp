#include "RoomTable.h"
#include "Database.h"

void RoomTable::load(Database &db, const QString &orderBy)
{
    // orderBy is one of the fixed sort clauses, never user input.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT room_number, arrival, departure, book_pax, book_baby, double_bed FROM rooms ORDER BY ") + orderBy);
    QVector<TRoomData> rooms;
    double first = NoFirstDate;
    double last = 0;
    while (q.next()) {
        TRoomData r;
        r.RoomNumber = q.value(0).toString();
        r.Arrival = q.value(1).toDouble();
        r.Departure = q.value(2).toDouble();
        r.BookPax = q.value(3).toInt();
        r.BookBaby = q.value(4).toInt();
        r.DoubleBed = q.value(5).toInt() == 1;
        if (r.Arrival > 0) {
            if (r.Arrival < first)
                first = r.Arrival;
            if (r.Departure > last)
                last = r.Departure;
        }
        rooms.push_back(std::move(r));
    }
    m_rooms = std::move(rooms);
    m_firstDate = first;
    m_lastDate = last;
}

int RoomTable::findRoom(const QString &roomNumber) const
{
    for (int i = 0; i < m_rooms.size(); ++i)
        if (m_rooms[i].RoomNumber == roomNumber)
            return i + 1;
    return 0;
}
