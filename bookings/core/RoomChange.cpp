#include "RoomChange.h"
#include "ActionCode.h"
#include "CleaningTable.h"
#include "Database.h"
#include "RoomsTable.h"
#include "Transaction.h"

void RoomChange::move(Database &db, const QString &from, const QString &to,
                      const TRoomData &stay, double today)
{
    inTransaction(db, [&] {
        RoomsTable rooms(db);
        CleaningTable cleaning(db);
        rooms.freeForChange(from);
        rooms.bookForChange(stay, to);
        cleaning.moveRoom(from, to);
        cleaning.removeChangeDay(to, today);
        if (today > stay.Arrival)
            cleaning.insertAction(to, today, ActionCode::RoomChange);
    });
}
