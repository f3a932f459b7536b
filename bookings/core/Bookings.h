#pragma once
#include "Globals.h"
#include <QString>
#include <functional>

class Database;

// The booking of one room in table rooms: entering, changing and cancelling it.
// A booking is the room's TRoomData: arrival (0: free), departure, persons,
// babies and double bed.
//
// What a desk read before a dialog or a question may have been changed by
// another desk by the time it is written: each write here checks, as it
// writes, that the room is still as it was read (holding the same stay; free,
// for a new booking), and writes nothing when it is not.
class Bookings {
public:
    // The booking held by a room's row; a room without a row reads as free.
    static TRoomData read(Database &db, const QString &room);
    // Whole days from arrival to departure.
    static int days(const TRoomData &booking);

    // Runs work in one transaction when room stay.RoomNumber still holds stay
    // (the same arrival and departure; a room without a row holds a free
    // room's 0 and 0), giving it the room's row as it is now; the row stays
    // locked until the end, so that no other desk changes it meanwhile. False,
    // with nothing done, when another desk has changed or ended the stay since
    // it was read.
    static bool whileHeld(Database &db, const TRoomData &stay,
                          const std::function<void(const TRoomData &now)> &work);

    // Books a room that is still free: one statement; the room's cleaning rows
    // are left as they are. False, with nothing written, when another desk has
    // booked the room (or removed it) since the dialog listed it. An empty room
    // number (no room was free) books nothing and is no failure.
    static bool book(Database &db, const TRoomData &booking);
    // New departure, persons, babies and double bed for the stay read before
    // the dialog, in one transaction: the room's actions and notes from the new
    // departure day on go. False, with nothing written, when the room no longer
    // holds stay (whileHeld).
    static bool change(Database &db, const TRoomData &stay, const TRoomData &booking);
    // Frees the room of stay, as read before the question, and deletes all of
    // its cleaning rows, in one transaction; as change when the room no longer
    // holds stay.
    static bool cancel(Database &db, const TRoomData &stay);
};
