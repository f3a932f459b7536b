#pragma once
#include "Bookings.h"
#include <QStringList>

class Database;

// Moves a stay with its actions and notes to a free room.
class RoomChange {
public:
    // The free rooms, shorter numbers first, then by text.
    static QStringList freeRooms(Database &db);

    // In one transaction: frees room from, gives room to the stay (as read before
    // the choice), moves every cleaning row of from to to, and replaces the row of
    // today by the room-change action when the stay began before today.
    static void move(Database &db, const QString &from, const QString &to,
                     const Bookings::Booking &stay, double today);
};
