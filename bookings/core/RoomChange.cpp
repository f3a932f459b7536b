#include "RoomChange.h"
#include "ActionCode.h"
#include "Bookings.h"
#include "CleaningTable.h"
#include "Database.h"
#include "RoomsTable.h"

namespace {
// Ends the transaction of a move whose new room is taken: it is rolled back.
struct RoomTaken {};
}

RoomChange::Outcome RoomChange::move(Database &db, const QString &from, const QString &to,
                                     const TRoomData &stay, double today)
{
    TRoomData left = stay;
    left.RoomNumber = from;
    try {
        const bool held = Bookings::whileHeld(db, left, [&](const TRoomData &now) {
            RoomsTable rooms(db);
            CleaningTable cleaning(db);
            // The stay as the room holds it now: persons, babies or double bed
            // that another desk changed meanwhile go along.
            TRoomData moved = now;
            moved.RoomNumber = to;
            rooms.free(from);
            if (!rooms.bookFree(moved))
                throw RoomTaken{};
            cleaning.moveRoom(from, to);
            cleaning.removeDay(to, today);
            if (today > stay.Arrival)
                cleaning.insertAction(to, today, ActionCode::RoomChange);
        });
        return held ? Outcome::Moved : Outcome::StayChanged;
    } catch (const RoomTaken &) {
        return Outcome::RoomTaken;
    }
}
