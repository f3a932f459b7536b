/*
 * Builds the exception that a write throws when a room no longer holds the stay, or the day, that
 * the board showed. what() always carries the English text, and text() gives either language.
 * check reads all shown rooms in one locking query and compares each by exact number, arrival and
 * departure, throwing for the first mismatch.
 */
#include "StayChanged.h"
#include "DateValue.h"
#include "RoomsTable.h"

#include <algorithm>

StayChanged::StayChanged(const QString &room)
    : std::runtime_error(message(room, false).toStdString()), m_room(room)
{
}

StayChanged::StayChanged(const QString &room, double day)
    : std::runtime_error(dayMessage(room, day, false).toStdString()), m_room(room), m_day(day)
{
}

QString StayChanged::text(bool greek) const
{
    // m_day is set only by the day constructor, and it selects the day's message over the stay's.
    return m_day ? dayMessage(m_room, *m_day, greek) : message(m_room, greek);
}

void StayChanged::check(Database &db, const QVector<TRoomData> &shown)
{
    QStringList numbers;
    for (const TRoomData &room : shown)
        numbers << room.RoomNumber;
    // A single locking read covers every room. For example, shown rooms 12 and 14 give one IN
    // query with two parameters.
    const QVector<TRoomData> now = RoomsTable(db).stays(numbers, true);
    for (const TRoomData &room : shown) {
        // Matched by the exact number: MySQL's comparison of the reading
        // may also find a number that differs in case or trailing blanks.
        const auto held = std::find_if(now.begin(), now.end(), [&](const TRoomData &r) {
            return r.RoomNumber == room.RoomNumber && r.Arrival == room.Arrival && r.Departure == room.Departure;
        });
        // A missing row, another number, or a moved arrival or departure leaves no match. For
        // example, a departure that was extended meanwhile throws, naming that room.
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

QString StayChanged::dayMessage(const QString &room, double day, bool greek)
{
    return (greek ? QStringLiteral("Άλλη θέση εργασίας άλλαξε στο μεταξύ την ημέρα %2 του δωματίου %1. Δεν έγινε καμία αλλαγή.")
                  : QStringLiteral("Another desk changed the day %2 of room %1 meanwhile. Nothing was changed."))
        .arg(room, DateValue::shortDateText(day));
}
