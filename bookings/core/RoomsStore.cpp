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

void RoomsStore::deleteRoom(Database &db, const QString &number)
{
    // Both or neither: a room whose row another desk holds keeps its actions.
    inTransaction(db, [&] {
        CleaningTable(db).removeRoom(number);
        RoomsTable(db).remove(number);
    });
}

bool RoomsStore::renumberRoom(Database &db, const Room &room, const QString &typedNumber)
{
    // A number held with blanks (an imported room) and left as it was is not
    // a renumbering, though its trimmed form differs.
    const QString &old = room.room.RoomNumber;
    if (typedNumber == old)
        return false;
    const QString number = typedNumber.trimmed();
    if (number.isEmpty() || number == old)
        return false;
    // The room's actions and notes follow it to its new number, so that the next
    // board build does not take them for the rows of a vanished room.
    inTransaction(db, [&] {
        RoomsTable(db).renumber(old, number);
        CleaningTable(db).moveRoom(old, number);
    });
    return true;
}
