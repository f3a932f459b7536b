#pragma once
#include "Globals.h"
#include <QStringList>
#include <QVector>

class Database;

// The rows of table rooms in the current sort order, with the board's span.
// Entries are numbered from 1, as the board's handlers count them.
class RoomTable {
public:
    // Reads every row of rooms ordered by orderBy (one of the Globals sort
    // clauses). A room whose arrival or departure is no day count of a date the
    // program handles, booked or free, is left out and named in unreadable().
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

    // The rooms of the last load that were left out, in the sort order.
    const QStringList &unreadable() const { return m_unreadable; }
    // Whether a stored arrival or departure is a day the board can show: from
    // 30/12/1899 (day 0) to 31/12/2999, which also covers every day the booking
    // dialog offers.
    static bool isBoardDay(double value);
    // Whether both dates of a room are board days (a free room's 0 is one).
    static bool hasReadableDates(const TRoomData &room);
    // The report of the rooms left out, in the language.
    static QString unreadableMessage(const QStringList &rooms, bool greek);
    // The report of the due rooms that the departure processing left as they
    // are for such a date, in the language.
    static QString unreadableDeparturesMessage(const QStringList &rooms, bool greek);

private:
    QVector<TRoomData> m_rooms;
    double m_firstDate = 0;
    double m_lastDate = 0;
    QStringList m_unreadable;
};
