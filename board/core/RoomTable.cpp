#include "RoomTable.h"
#include "RoomsTable.h"
#include "DateValue.h"

bool RoomTable::isBoardDay(double value)
{
    static const double lastDay = DateValue::fromDate(QDate(2999, 12, 31));
    return value >= 0 && value <= lastDay;   // false for NaN too
}

bool RoomTable::hasReadableDates(const TRoomData &room)
{
    return isBoardDay(room.Arrival) && isBoardDay(room.Departure);
}

namespace {

// The first line of the reports on rooms with such dates, the rooms named.
QString invalidDatesLine(const QStringList &rooms, bool greek)
{
    QString list;
    for (const QString &room : rooms)
        list += QStringLiteral("  ") + room;
    return (greek ? QStringLiteral("Μη έγκυρη ημερομηνία άφιξης ή αναχώρησης στο(α) δωμάτιο(α) :")
                  : QStringLiteral("Invalid arrival or departure date in room(s) :"))
        + list;
}

}

QString RoomTable::unreadableMessage(const QStringList &rooms, bool greek)
{
    return invalidDatesLine(rooms, greek)
        + (greek ? QStringLiteral("\nΤο(α) δωμάτιο(α) δεν εμφανίζεται(ονται) στον πίνακα.")
                 : QStringLiteral("\nThe room(s) are left off the board."));
}

QString RoomTable::unreadableDeparturesMessage(const QStringList &rooms, bool greek)
{
    return invalidDatesLine(rooms, greek)
        + (greek ? QStringLiteral("\nΗ αναχώρηση του(ων) δωματίου(ων) δεν έγινε.")
                 : QStringLiteral("\nThe room(s) were not checked out."));
}

void RoomTable::load(Database &db, const QString &orderBy)
{
    QVector<TRoomData> rooms;
    QStringList unreadable;
    double first = NoFirstDate;
    double last = 0;
    for (TRoomData &r : RoomsTable(db).rows(orderBy)) {
        // A day count that no date can hold would make a board of billions of
        // days, and a free room's one stops every export; the room is left out
        // and named so that the rest can still be worked on.
        if (!hasReadableDates(r)) {
            unreadable << r.RoomNumber;
            continue;
        }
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
    m_unreadable = std::move(unreadable);
}

int RoomTable::findRoom(const QString &roomNumber) const
{
    for (int i = 0; i < m_rooms.size(); ++i)
        if (m_rooms[i].RoomNumber == roomNumber)
            return i + 1;
    return 0;
}
