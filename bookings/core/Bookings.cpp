#include "Bookings.h"
#include "BookingRules.h"
#include "CleaningTable.h"
#include "Database.h"
#include "RoomsTable.h"
#include "Transaction.h"

TRoomData Bookings::read(Database &db, const QString &room)
{
    return RoomsTable(db).find(room, false);
}

int Bookings::days(const TRoomData &booking)
{
    return BookingRules::daysBetween(booking.Arrival, booking.Departure);
}

bool Bookings::whileHeld(Database &db, const TRoomData &stay, const std::function<void(const TRoomData &now)> &work)
{
    bool held = false;
    // The write lock from the start: the reading and the writes see no other desk's change between them.
    inWriteTransaction(db, [&] {
        const TRoomData now = RoomsTable(db).find(stay.RoomNumber, true);
        held = now.Arrival == stay.Arrival && now.Departure == stay.Departure;
        if (held)
            work(now);
    });
    return held;
}

bool Bookings::book(Database &db, const TRoomData &booking)
{
    return booking.RoomNumber.isEmpty() || RoomsTable(db).bookFree(booking);
}

bool Bookings::change(Database &db, const TRoomData &stay, const TRoomData &booking)
{
    return whileHeld(db, stay, [&](const TRoomData &) {
        CleaningTable(db).removeRoomFrom(booking.RoomNumber, booking.Departure);
        RoomsTable(db).changeStay(booking);
    });
}

bool Bookings::cancel(Database &db, const TRoomData &stay)
{
    return whileHeld(db, stay, [&](const TRoomData &) {
        RoomsTable(db).free(stay.RoomNumber);
        CleaningTable(db).removeRoom(stay.RoomNumber);
    });
}
