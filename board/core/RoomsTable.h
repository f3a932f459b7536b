#pragma once
#include "Globals.h"
#include <QStringList>
#include <QVector>
#include <QSqlQuery>

class Database;

// The statements on table rooms, one at a time on the given connection, each
// with bound parameters. A room's booking is read and written as a TRoomData.
// One statement serves every caller that needs it.
class RoomsTable {
public:
    explicit RoomsTable(Database &db) : m_db(db) {}

    // One room as the rooms editor lists it: its capacity besides its booking.
    struct Listed {
        TRoomData room;
        qint32 RoomPax = 0;
    };

    // Every room ordered by orderBy (one of the Globals sort clauses, never user input).
    QVector<TRoomData> rows(const QString &orderBy);
    // Every room with its capacity, in the natural order.
    QVector<Listed> listed();
    // The booking held by a room's row, named room; a room without a row reads
    // as free. With lock (inside a transaction) MySQL locks the row read until
    // the commit, so that no other desk changes it meanwhile.
    TRoomData find(const QString &room, bool lock);
    // The rows of the rooms named, in one reading, each with its number as
    // stored; a name without a row has none. With lock (inside a transaction)
    // MySQL locks the rows read until the commit.
    QVector<TRoomData> stays(const QStringList &rooms, bool lock);
    // The capacity of a room for the booking dialog; 0 when there is no such room.
    qint32 capacity(const QString &room);
    // The free rooms for the booking and room change dialogs, in the natural order.
    QStringList freeRooms();
    // Every room for the history window, in the natural order.
    QStringList historyRooms();
    // Every row in the columns and the order of the export file "Rooms.txt".
    QSqlQuery exportRows();
    // The booked rooms whose departure is on or before day, in the natural
    // order; a stay whose departure equals its arrival is never due. With lock
    // (inside a transaction) MySQL locks the rows read until the commit.
    QVector<TRoomData> due(double day, bool lock);

    // Writes the booking of booking.RoomNumber (arrival, departure, persons,
    // babies, double bed) only while the room is free; false (nothing written)
    // when it is booked or gone.
    bool bookFree(const TRoomData &booking);
    // Writes departure, persons, babies and double bed of room.RoomNumber; the arrival stays.
    void changeStay(const TRoomData &room);
    // Marks a room free: no dates, its capacity as persons, no babies, no double bed.
    void free(const QString &room);

    // Adds a free room with capacity pax.
    void insert(const QString &number, qint32 pax);
    // Gives room old a new number; its other columns stay as they are. Both
    // give the count of rooms changed: 0 when there is no such room.
    int renumber(const QString &old, const QString &number);
    int remove(const QString &number);

private:
    Database &m_db;
};
