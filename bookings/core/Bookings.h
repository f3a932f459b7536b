#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class Database;

// The booking of one room in table rooms: entering, changing and cancelling it.
class Bookings {
public:
    struct Booking {
        double arrival = 0;     // 0: the room is free
        double departure = 0;
        int pax = 0;
        int baby = 0;
        bool doubleBed = false;
        bool isBooked() const { return arrival > 0; }
        // Whole days from arrival to departure.
        int days() const;
    };

    // The booking held by a room's row; a room without a row reads as free.
    static Booking read(Database &db, const QString &room);
    // True when at least one room is booked.
    static bool anyBooked(Database &db);

    // Books a free room: one statement; the room's cleaning rows are left as they are.
    static void book(Database &db, const QString &room, double arrival, double departure,
                     int pax, int baby, bool doubleBed);
    // New departure, persons, babies and double bed of a booked room, in one
    // transaction: the room's actions and notes from the new departure day on go.
    static void change(Database &db, const QString &room, double departure, int pax, int baby, bool doubleBed);
    // Frees the room and deletes all of its cleaning rows, in one transaction.
    static void cancel(Database &db, const QString &room);

    // Marks a room free: no dates, its capacity as persons, no babies, no double bed.
    static void freeRoom(Database &db, const QString &room);

    // The room numbers of a query's rows (column room_number), in its order.
    static QStringList roomNumbers(QSqlQuery query);
};
