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

    // What of a stay a command compares with the room as it is now: the
    // dates (the stay itself), or every value that a dialog showed.
    enum class Compare {
        Dates,
        EveryValue
    };

    // Runs work in one transaction when room stay.RoomNumber still holds stay
    // (the same arrival and departure, and with EveryValue the same persons,
    // babies and double bed), giving it the room's row as it is now; the row
    // stays locked until the end, so that no other desk changes it meanwhile.
    // A room that is free now holds no stay, whatever was read before. False,
    // with nothing done, when another desk has changed or ended the stay since
    // it was read.
    static bool whileHeld(Database &db, const TRoomData &stay,
                          const std::function<void(const TRoomData &now)> &work,
                          Compare compare = Compare::Dates);

    // Books a room that is still free: one statement; the room's cleaning rows
    // are left as they are. False, with nothing written, when another desk has
    // booked the room (or removed it) since the dialog listed it. An empty room
    // number (no room was free) books nothing and is no failure.
    static bool book(Database &db, const TRoomData &booking);
    // New departure, persons, babies and double bed for the stay shown in the
    // dialog, in one transaction: the room's actions and notes from the new
    // departure day on go. False, with nothing written, when the room no longer
    // holds stay with every value the dialog showed (whileHeld).
    static bool change(Database &db, const TRoomData &stay, const TRoomData &booking);
    // Frees the room of stay, as the board showed it, and deletes all of its
    // cleaning rows, in one transaction; as change when the room no longer
    // holds that stay (a room that is free now included).
    static bool cancel(Database &db, const TRoomData &stay);

    // book and change write no stay whose departure is not after its arrival:
    // they throw an AppError naming the room and the dates, nothing written.
    static void checkDates(const TRoomData &booking);
};
