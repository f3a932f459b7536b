#include "Bookings.h"
#include "BookingRules.h"
#include "CleaningTable.h"
#include "Database.h"
#include "RoomsTable.h"
#include "Transaction.h"

TRoomData Bookings::read(Database &db, const QString &room)
{
    return RoomsTable(db).find(room);
}

bool Bookings::anyBooked(Database &db)
{
    return RoomsTable(db).anyBooked();
}

int Bookings::days(const TRoomData &booking)
{
    return BookingRules::daysBetween(booking.Arrival, booking.Departure);
}

void Bookings::book(Database &db, const TRoomData &booking)
{
    RoomsTable(db).book(booking);
}

void Bookings::change(Database &db, const TRoomData &booking)
{
    inTransaction(db, [&] {
        CleaningTable(db).removeRoomFrom(booking.RoomNumber, booking.Departure);
        RoomsTable(db).changeStay(booking);
    });
}

void Bookings::cancel(Database &db, const QString &room)
{
    inTransaction(db, [&] {
        RoomsTable(db).free(room);
        CleaningTable(db).removeRoom(room);
    });
}
