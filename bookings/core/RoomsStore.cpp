#include "RoomsStore.h"
#include "CleaningTable.h"
#include "Database.h"
#include "Transaction.h"

QVector<RoomsStore::Room> RoomsStore::list(Database &db)
{
    return RoomsTable(db).listed();
}

bool RoomsStore::addRoom(Database &db, const QString &typedNumber, int pax)
{
    const QString number = typedNumber.trimmed();
    if (number.isEmpty())
        return false;
    RoomsTable(db).insert(number, pax);
    return true;
}

RoomsStore::Change RoomsStore::deleteRoom(Database &db, const Room &room)
{
    const QString &number = room.room.RoomNumber;
    Change change = Change::Done;
    // Both or neither: a room whose row another desk holds keeps its actions.
    inWriteTransaction(db, [&] {
        RoomsTable rooms(db);
        const TRoomData now = rooms.find(number, true);
        if (now.Arrival != room.room.Arrival || now.Departure != room.room.Departure) {
            change = Change::StayChanged;
            return;
        }
        // The room first: a room that is gone already leaves nothing to delete.
        if (rooms.remove(number) == 0) {
            change = Change::RoomGone;
            return;
        }
        CleaningTable(db).removeRoom(number);
        change = Change::Done;
    });
    return change;
}

RoomsStore::Change RoomsStore::renumberRoom(Database &db, const Room &room, const QString &typedNumber)
{
    // A number held with blanks (an imported room) and left as it was is not
    // a renumbering, though its trimmed form differs.
    const QString &old = room.room.RoomNumber;
    if (typedNumber == old)
        return Change::Unchanged;
    const QString number = typedNumber.trimmed();
    if (number.isEmpty() || number == old)
        return Change::Unchanged;
    Change change = Change::Done;
    // The room's actions and notes follow it to its new number, so that the next
    // board build does not take them for the rows of a vanished room.
    inWriteTransaction(db, [&] {
        RoomsTable rooms(db);
        rooms.find(old, true);
        // The new number always differs from the old one, so a room that is
        // there always counts as changed.
        if (rooms.renumber(old, number) == 0) {
            change = Change::RoomGone;
            return;
        }
        CleaningTable(db).moveRoom(old, number);
        change = Change::Done;
    });
    return change;
}
