#pragma once
#include "Globals.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <QSqlQuery>

class Database;

// Closes the stays whose departure day has come: their actions go to the
// history, framed by an arrival and a departure record, the rooms become free
// and the departures are recorded for the daily report.
class Departures {
public:
    // The booked rooms whose departure is today or earlier, shorter numbers
    // first, then by text. A stay whose departure equals its arrival is never due.
    // A due room with a date that is no day (RoomTable::hasReadableDates) is
    // not processed: it is named in unreadable and stays as it is.
    struct Due {
        QVector<TRoomData> rooms;
        QStringList unreadable;
    };
    static Due dueRooms(Database &db, double today);

    // "9, 10, 101": the room numbers in the order given.
    static QString roomList(const QVector<TRoomData> &rooms);

    // Processes the stays of asked (the due rooms that the question named) in
    // one transaction (all or none); returns the rooms processed and those left
    // for their dates. The due rooms are read again and locked in the
    // transaction: when they are not the stays asked about (another desk
    // processed, moved, changed or booked a due stay meanwhile) nothing is
    // written and changed says so; a second desk processing at the same time
    // thus waits for the first one's commit and then writes nothing.
    struct Outcome {
        int processed = 0;
        QStringList unreadable;
        bool changed = false;
    };
    static Outcome process(Database &db, double today, const QVector<TRoomData> &asked);

    // The rooms whose departure was recorded on day.
    static QStringList roomsOn(Database &db, double day);
    // Deletes the recorded departures before day; that day's and later ones stay.
    static void purgeBefore(Database &db, double day);
    // Every recorded departure in the columns of the export file "Departures.txt".
    static QSqlQuery exportRows(Database &db);
};
