/*
 * Reads and writes one room's booking through RoomsTable and CleaningTable. change and cancel run
 * their writes through whileHeld, which re-reads the room's row, locked, inside a write
 * transaction and writes only if the row still matches the stay the desk showed. book relies
 * instead on RoomsTable::bookFree refusing a room that is no longer free. checkDates runs before
 * any write, so an invalid stay throws with nothing written.
 */
#include "Bookings.h"
#include "AppError.h"
#include "BookingRules.h"
#include "BookingTexts.h"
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

bool Bookings::whileHeld(Database &db, const TRoomData &stay, const std::function<void(const TRoomData &now)> &work,
                         Compare compare)
{
    bool held = false;
    // The write lock from the start: the reading and the writes see no other desk's change between them.
    inWriteTransaction(db, [&] {
        const TRoomData now = RoomsTable(db).find(stay.RoomNumber, true);
        // Requiring Arrival > 0 makes a room that is free now fail the check, even when the stay
        // read earlier was also free.
        held = now.Arrival > 0 && now.Arrival == stay.Arrival && now.Departure == stay.Departure;
        // With Dates, a change to persons alone still counts as held.
        if (compare == Compare::EveryValue)
            held = held && now.BookPax == stay.BookPax && now.BookBaby == stay.BookBaby
                && now.DoubleBed == stay.DoubleBed;
        if (held)
            work(now);
    });
    return held;
}

void Bookings::checkDates(const TRoomData &booking)
{
    // The negated comparison also rejects NaN dates, because every comparison with NaN is false.
    if (!(booking.Departure > booking.Arrival))
        throw AppError(BookingTexts::departureNotAfterArrival(booking.RoomNumber, booking.Arrival, booking.Departure,
                                                              Globals::IsGreek()));
}

bool Bookings::book(Database &db, const TRoomData &booking)
{
    if (booking.RoomNumber.isEmpty())
        return true;
    checkDates(booking);
    return RoomsTable(db).bookFree(booking);
}

bool Bookings::change(Database &db, const TRoomData &stay, const TRoomData &booking)
{
    // The arrival is the one the room holds: the change writes the departure only.
    TRoomData changed = booking;
    // For example, the room holds arrival 100 and the dialog sends arrival 105 and departure 110:
    // the row written is 100 to 110, and checkDates compares 110 against 100.
    changed.Arrival = stay.Arrival;
    checkDates(changed);
    return whileHeld(
        db, stay,
        [&](const TRoomData &) {
            // Cleaning rows from the new departure on are removed before the stay is rewritten,
            // inside the same locked transaction.
            CleaningTable(db).removeRoomFrom(changed.RoomNumber, changed.Departure);
            RoomsTable(db).changeStay(changed);
        },
        Compare::EveryValue);
}

bool Bookings::cancel(Database &db, const TRoomData &stay)
{
    return whileHeld(db, stay, [&](const TRoomData &) {
        // The room is freed and its cleaning rows deleted in one transaction, so a failing write
        // leaves both as they were.
        RoomsTable(db).free(stay.RoomNumber);
        CleaningTable(db).removeRoom(stay.RoomNumber);
    });
}
