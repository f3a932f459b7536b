#pragma once
#include "Globals.h"
#include <QVector>

class Database;

// The rows of table rooms in the current sort order, with the board's span.
// Entries are numbered from 1, as the board's handlers count them.
class RoomTable {
public:
    // Reads every row of rooms ordered by orderBy (one of the Globals sort clauses).
    void load(Database &db, const QString &orderBy);

    int count() const { return m_rooms.size(); }
    const TRoomData &at(int index) const { return m_rooms[index - 1]; }   // 1..count()
    const QVector<TRoomData> &entries() const { return m_rooms; }

    // Index (1..count()) of the room whose number equals roomNumber exactly; 0 when none.
    int findRoom(const QString &roomNumber) const;

    // Earliest arrival and latest departure of the booked rooms; 999999 and 0 when none.
    double firstDate() const { return m_firstDate; }
    double lastDate() const { return m_lastDate; }

    static constexpr double NoFirstDate = 999999;

private:
    QVector<TRoomData> m_rooms;
    double m_firstDate = 0;
    double m_lastDate = 0;
};
