#include "Departures.h"
#include "ActionCode.h"
#include "CleaningTable.h"
#include "Database.h"
#include "RoomsTable.h"
#include "Transaction.h"

#include <QStringList>

namespace {

const QString InsertArchive = QStringLiteral(
    "INSERT INTO archive ( room_number, cleaning_action, cleaning_date ) "
    "VALUES ( :room_number, :cleaning_action, :cleaning_date )");
const QString CopyToArchive = QStringLiteral(
    "INSERT INTO archive ( room_number, cleaning_action, cleaning_date ) "
    "SELECT room_number, cleaning_action, cleaning_date FROM cleaning WHERE room_number = :room_number");
const QString InsertDeparture = QStringLiteral(
    "INSERT INTO departures ( room_number, departure )VALUES ( :room_number, :departure )");
const QString DeparturesOn = QStringLiteral("SELECT room_number FROM departures WHERE departure = :today");
const QString PurgeDepartures = QStringLiteral("DELETE FROM departures WHERE departure < :departure");

}

QVector<TRoomData> Departures::dueRooms(Database &db, double today)
{
    return RoomsTable(db).due(today, false);
}

QString Departures::roomList(const QVector<TRoomData> &rooms)
{
    QStringList numbers;
    for (const TRoomData &d : rooms)
        numbers << d.RoomNumber;
    return numbers.join(QStringLiteral(", "));
}

int Departures::process(Database &db, double today)
{
    int processed = 0;
    // Two desks processing at once: the second one waits here for the first
    // one's commit and then finds only what is still due, so that no stay is
    // archived twice.
    inWriteTransaction(db, [&] {
        RoomsTable rooms(db);
        CleaningTable cleaning(db);
        // The rooms due now, read inside the transaction; the reading ends before the first change.
        const QVector<TRoomData> due = rooms.due(today, true);
        for (const TRoomData &d : due) {
            db.execute(InsertArchive, {{"room_number", d.RoomNumber}, {"cleaning_date", d.Arrival}, {"cleaning_action", ActionCode::Arrival}});
            db.execute(CopyToArchive, {{"room_number", d.RoomNumber}});
            db.execute(InsertArchive, {{"room_number", d.RoomNumber}, {"cleaning_date", d.Departure}, {"cleaning_action", ActionCode::Departure}});
            cleaning.removeRoom(d.RoomNumber);
            rooms.free(d.RoomNumber);
            db.execute(InsertDeparture, {{"room_number", d.RoomNumber}, {"departure", d.Departure}});
        }
        processed = due.size();
    });
    return processed;
}

void Departures::purgeBefore(Database &db, double day)
{
    db.execute(PurgeDepartures, {{"departure", day}});
}

QStringList Departures::roomsOn(Database &db, double day)
{
    QSqlQuery q = db.exec(DeparturesOn, {{"today", day}});
    QStringList rooms;
    while (q.next())
        rooms << q.value(0).toString();
    return rooms;
}
