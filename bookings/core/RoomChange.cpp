#include "RoomChange.h"
#include "ActionCode.h"
#include "CleaningTable.h"
#include "Database.h"
#include "RoomsTable.h"
#include "Transaction.h"

namespace {
// Ends the transaction of a move whose new room is taken: it is rolled back.
struct RoomTaken {};
}

bool RoomChange::move(Database &db, const QString &from, const QString &to,
                      const TRoomData &stay, double today)
{
    try {
        inTransaction(db, [&] {
            RoomsTable rooms(db);
            CleaningTable cleaning(db);
            rooms.free(from);
            if (!rooms.bookForChange(stay, to))
                throw RoomTaken{};
            cleaning.moveRoom(from, to);
            cleaning.removeDay(to, today);
            if (today > stay.Arrival)
                cleaning.insertAction(to, today, ActionCode::RoomChange);
        });
    } catch (const RoomTaken &) {
        return false;
    }
    return true;
}
