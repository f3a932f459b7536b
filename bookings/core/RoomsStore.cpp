#include "RoomsStore.h"
#include "Database.h"
#include "Transaction.h"

namespace {

const QString SelectRooms = QStringLiteral("SELECT * FROM rooms ORDER BY LENGTH(room_number), room_number");

const QString InsertRoom = QStringLiteral(
    "INSERT INTO rooms\n"
    "  (room_number, room_pax, book_pax, arrival, departure, book_baby, double_bed)\n"
    "VALUES\n"
    "  (:room_number, :room_pax, :book_pax, :arrival, :departure, :book_baby, :double_bed)");

const QString UpdateRoom = QStringLiteral(
    "UPDATE rooms\n"
    "SET\n"
    "  room_number = :room_number, arrival = :arrival, departure = :departure, room_pax = :room_pax, book_pax = :book_pax\n"
    "WHERE\n"
    "  room_number = :Old_room_number");

// The room's actions and notes follow it to its new number, so that the next
// board build does not take them for the rows of a vanished room.
const QString MoveCleaning = QStringLiteral(
    "UPDATE cleaning SET room_number = :room_number WHERE room_number = :old_room_number");

const QString DeleteCleaning = QStringLiteral("DELETE FROM cleaning WHERE ( room_number = :room_number )");
const QString DeleteRoom = QStringLiteral("DELETE FROM rooms WHERE ( room_number = :room_number )");

}

QVector<RoomsStore::Room> RoomsStore::list(Database &db)
{
    QVector<Room> rooms;
    QSqlQuery q = db.exec(SelectRooms);
    while (q.next()) {
        Room r;
        r.number = q.value(QStringLiteral("room_number")).toString();
        r.pax = q.value(QStringLiteral("room_pax")).toInt();
        r.bookPax = q.value(QStringLiteral("book_pax")).toInt();
        r.arrival = q.value(QStringLiteral("arrival")).toDouble();
        r.departure = q.value(QStringLiteral("departure")).toDouble();
        rooms.push_back(r);
    }
    return rooms;
}

bool RoomsStore::addRoom(Database &db, const QString &typedNumber, int pax)
{
    const QString number = typedNumber.trimmed();
    if (number.isEmpty())
        return false;
    db.execute(InsertRoom, {{"room_number", number}, {"arrival", 0.0}, {"departure", 0.0}, {"room_pax", pax},
                            {"book_pax", 0}, {"book_baby", 0}, {"double_bed", 0}});
    return true;
}

void RoomsStore::deleteRoom(Database &db, const QString &number)
{
    db.execute(DeleteCleaning, {{"room_number", number}});
    db.execute(DeleteRoom, {{"room_number", number}});
}

bool RoomsStore::renumberRoom(Database &db, const Room &room, const QString &typedNumber)
{
    // A number held with blanks (an imported room) and left as it was is not
    // a renumbering, though its trimmed form differs.
    if (typedNumber == room.number)
        return false;
    const QString number = typedNumber.trimmed();
    if (number.isEmpty() || number == room.number)
        return false;
    inTransaction(db, [&] {
        db.execute(UpdateRoom, {{"room_number", number}, {"arrival", room.arrival}, {"departure", room.departure},
                                {"room_pax", room.pax}, {"book_pax", room.bookPax}, {"Old_room_number", room.number}});
        db.execute(MoveCleaning, {{"room_number", number}, {"old_room_number", room.number}});
    });
    return true;
}
