#pragma once
#include "Globals.h"
#include <QString>

class Database;

// The booking of one room in table rooms: entering, changing and cancelling it.
// A booking is the room's TRoomData: arrival (0: free), departure, persons,
// babies and double bed.
class Bookings {
public:
    // The booking held by a room's row; a room without a row reads as free.
    static TRoomData read(Database &db, const QString &room);
    // True when at least one room is booked.
    static bool anyBooked(Database &db);
    // Whole days from arrival to departure.
    static int days(const TRoomData &booking);

    // Books a free room: one statement; the room's cleaning rows are left as they are.
    static void book(Database &db, const TRoomData &booking);
    // New departure, persons, babies and double bed of a booked room, in one
    // transaction: the room's actions and notes from the new departure day on go.
    static void change(Database &db, const TRoomData &booking);
    // Frees the room and deletes all of its cleaning rows, in one transaction.
    static void cancel(Database &db, const QString &room);
};
