#pragma once
#include "Globals.h"
#include <QStringList>

class Database;

// Moves a stay with its actions and notes to a free room.
class RoomChange {
public:
    enum class Outcome {
        Moved,
        // Another desk has changed or ended the stay of the room left since it was read.
        StayChanged,
        // Another desk has booked (or removed) the room chosen since it was listed.
        RoomTaken
    };
    // In one transaction: frees room from, gives room to its stay, moves every
    // cleaning row of from to to, and replaces the row of today by the
    // room-change action when the stay began before today. Only while room from
    // still holds stay (read before the choice) and room to is still free:
    // otherwise nothing changes and the outcome says which of them another desk
    // changed.
    static Outcome move(Database &db, const QString &from, const QString &to,
                        const TRoomData &stay, double today);
};
