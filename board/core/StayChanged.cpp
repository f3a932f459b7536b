#include "StayChanged.h"
#include "RoomsTable.h"

#include <algorithm>

StayChanged::StayChanged(const QString &room)
    : std::runtime_error(message(room, false).toStdString()), m_room(room)
{
}

void StayChanged::check(Database &db, const QVector<TRoomData> &shown)
{
    QStringList numbers;
    for (const TRoomData &room : shown)
        numbers << room.RoomNumber;
    const QVector<TRoomData> now = RoomsTable(db).stays(numbers, true);
    for (const TRoomData &room : shown) {
        // Matched by the exact number: MySQL's comparison of the reading
        // may also find a number that differs in case or trailing blanks.
        const auto held = std::find_if(now.begin(), now.end(), [&](const TRoomData &r) {
            return r.RoomNumber == room.RoomNumber && r.Arrival == room.Arrival && r.Departure == room.Departure;
        });
        if (held == now.end())
            throw StayChanged(room.RoomNumber);
    }
}

QString StayChanged::message(const QString &room, bool greek)
{
    return (greek ? QStringLiteral("Άλλη θέση εργασίας άλλαξε ή τερμάτισε στο μεταξύ την κράτηση του δωματίου %1. "
                                   "Δεν έγινε καμία αλλαγή.")
                  : QStringLiteral("Another desk changed or ended the booking of room %1 meanwhile. Nothing was changed."))
        .arg(room);
}
