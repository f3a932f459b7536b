#include "Bookings.h"
#include "Database.h"
#include "Transaction.h"

namespace {

const QString SelectRoom = QStringLiteral("SELECT * FROM rooms WHERE room_number = :room_number");
const QString SelectBooked = QStringLiteral("SELECT * FROM rooms WHERE rooms.arrival > 0");

const QString BookRoom = QStringLiteral(
    "UPDATE rooms SET arrival = :arrival, departure = :departure, book_pax = :book_pax,  book_baby = :book_baby, "
    "double_bed = :double_bed WHERE room_number = :room_number");

const QString DeleteFromDeparture = QStringLiteral(
    "DELETE FROM cleaning WHERE ( room_number = :room_number ) AND ( cleaning_date >= :cleaning_date )");
const QString ChangeRoom = QStringLiteral(
    "UPDATE rooms SET departure = :departure, book_pax = :book_pax,  book_baby = :book_baby, "
    "double_bed = :double_bed WHERE room_number = :room_number");

const QString FreeRoom = QStringLiteral(
    "UPDATE rooms SET book_pax = room_pax, book_baby = 0, double_bed = 0, arrival = 0, departure = 0 "
    "WHERE room_number = :room_number");
const QString DeleteAllCleaning = QStringLiteral("DELETE FROM cleaning WHERE room_number = :room_number");

}

int Bookings::Booking::days() const
{
    return static_cast<int>(departure - arrival);
}

Bookings::Booking Bookings::read(Database &db, const QString &room)
{
    Booking b;
    QSqlQuery q = db.exec(SelectRoom, {{"room_number", room}});
    if (q.next()) {
        b.arrival = q.value(QStringLiteral("arrival")).toDouble();
        b.departure = q.value(QStringLiteral("departure")).toDouble();
        b.pax = q.value(QStringLiteral("book_pax")).toInt();
        b.baby = q.value(QStringLiteral("book_baby")).toInt();
        b.doubleBed = q.value(QStringLiteral("double_bed")).toInt() != 0;
    }
    return b;
}

bool Bookings::anyBooked(Database &db)
{
    QSqlQuery q = db.exec(SelectBooked);
    return q.next();
}

void Bookings::book(Database &db, const QString &room, double arrival, double departure,
                    int pax, int baby, bool doubleBed)
{
    db.execute(BookRoom, {{"room_number", room}, {"arrival", arrival}, {"departure", departure},
                          {"book_pax", pax}, {"book_baby", baby}, {"double_bed", doubleBed ? 1 : 0}});
}

void Bookings::change(Database &db, const QString &room, double departure, int pax, int baby, bool doubleBed)
{
    inTransaction(db, [&] {
        db.execute(DeleteFromDeparture, {{"cleaning_date", departure}, {"room_number", room}});
        db.execute(ChangeRoom, {{"departure", departure}, {"room_number", room}, {"book_pax", pax},
                                {"book_baby", baby}, {"double_bed", doubleBed ? 1 : 0}});
    });
}

void Bookings::cancel(Database &db, const QString &room)
{
    inTransaction(db, [&] {
        freeRoom(db, room);
        db.execute(DeleteAllCleaning, {{"room_number", room}});
    });
}

void Bookings::freeRoom(Database &db, const QString &room)
{
    db.execute(FreeRoom, {{"room_number", room}});
}

QStringList Bookings::roomNumbers(QSqlQuery query)
{
    QStringList rooms;
    while (query.next())
        rooms << query.value(QStringLiteral("room_number")).toString();
    return rooms;
}
