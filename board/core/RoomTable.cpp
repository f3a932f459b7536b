#include "RoomTable.h"
#include "RoomsTable.h"
#include "DateValue.h"

bool RoomTable::isBoardDay(double value)
{
    static const double lastDay = DateValue::fromDate(QDate(2999, 12, 31));
    return value >= 0 && value <= lastDay;   // false for NaN too
}

QString RoomTable::unreadableMessage(const QStringList &rooms, bool greek)
{
    QString list;
    for (const QString &room : rooms)
        list += QStringLiteral("  ") + room;
    if (greek)
        return QStringLiteral("Μη έγκυρη ημερομηνία άφιξης ή αναχώρησης στο(α) δωμάτιο(α) :") + list
            + QStringLiteral("\nΤο(α) δωμάτιο(α) δεν εμφανίζεται(ονται) στον πίνακα.");
    return QStringLiteral("Invalid arrival or departure date in room(s) :") + list
        + QStringLiteral("\nThe room(s) are left off the board.");
}

void RoomTable::load(Database &db, const QString &orderBy)
{
    QVector<TRoomData> rooms;
    QStringList unreadable;
    double first = NoFirstDate;
    double last = 0;
    for (TRoomData &r : RoomsTable(db).rows(orderBy)) {
        // A day count that no date can hold would make a board of billions of
        // days; the room is left out so that the rest can still be worked on.
        if (r.Arrival != 0 && !(isBoardDay(r.Arrival) && isBoardDay(r.Departure))) {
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
