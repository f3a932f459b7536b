#pragma once
#include "Globals.h"
#include <QStringList>

class Database;

// Moves a stay with its actions and notes to a free room.
class RoomChange {
public:
    // In one transaction: frees room from, gives room to the stay (as read before
    // the choice), moves every cleaning row of from to to, and replaces the row of
    // today by the room-change action when the stay began before today. When
    // another desk has booked (or removed) room to since it was chosen, nothing
    // changes and the result is false.
    static bool move(Database &db, const QString &from, const QString &to,
                     const TRoomData &stay, double today);
};
