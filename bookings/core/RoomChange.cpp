#include "RoomChange.h"
#include "ActionCode.h"
#include "Database.h"
#include "Transaction.h"

namespace {

const QString SelectFree = QStringLiteral(
    "SELECT * FROM rooms WHERE arrival = 0 ORDER BY LENGTH( room_number ), room_number");

const QString FreeOldRoom = QStringLiteral(
    "UPDATE rooms SET arrival = 0, departure = 0, book_pax = room_pax, book_baby = 0, double_bed = 0 "
    "WHERE room_number = :old_room_number");
const QString BookNewRoom = QStringLiteral(
    "UPDATE rooms SET arrival = :arrival, departure = :departure, book_pax = :book_pax, book_baby = :book_baby, "
    "double_bed = :double_bed WHERE room_number = :new_room_number");
const QString MoveCleaning = QStringLiteral(
    "UPDATE cleaning SET room_number = :room_number WHERE room_number = :old_room_number");
const QString DeleteToday = QStringLiteral(
    "DELETE FROM cleaning WHERE ( room_number = :room_number ) AND ( cleaning_date = :modify_date )");
const QString InsertChange = QStringLiteral(
    "INSERT INTO cleaning ( room_number, cleaning_date, cleaning_action ) "
    "VALUES ( :room_number, :cleaning_date, :cleaning_action )");

}

QStringList RoomChange::freeRooms(Database &db)
{
    return Bookings::roomNumbers(db.exec(SelectFree));
}

void RoomChange::move(Database &db, const QString &from, const QString &to,
                      const Bookings::Booking &stay, double today)
{
    inTransaction(db, [&] {
        db.execute(FreeOldRoom, {{"old_room_number", from}});
        db.execute(BookNewRoom, {{"arrival", stay.arrival}, {"departure", stay.departure}, {"book_pax", stay.pax},
                                 {"book_baby", stay.baby}, {"double_bed", stay.doubleBed ? 1 : 0},
                                 {"new_room_number", to}});
        db.execute(MoveCleaning, {{"room_number", to}, {"old_room_number", from}});
        db.execute(DeleteToday, {{"room_number", to}, {"modify_date", today}});
        if (today > stay.arrival)
            db.execute(InsertChange, {{"room_number", to}, {"cleaning_date", today},
                                      {"cleaning_action", ActionCode::RoomChange}});
    });
}
