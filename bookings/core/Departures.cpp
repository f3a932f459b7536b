#include "Departures.h"
#include "ActionCode.h"
#include "Bookings.h"
#include "Database.h"
#include "Transaction.h"

#include <QStringList>

namespace {

const QString SelectDue = QStringLiteral(
    "SELECT * FROM rooms WHERE ( departure <= :departure ) AND ( arrival <> departure ) "
    "ORDER BY LENGTH( room_number ), room_number");

// On MySQL the reading inside the processing locks the rows it reads: a second
// desk's reading waits for the first one's commit and then sees the rooms freed.
const QString LockDue = QStringLiteral(" FOR UPDATE");

const QString InsertArchive = QStringLiteral(
    "INSERT INTO archive ( room_number, cleaning_action, cleaning_date ) "
    "VALUES ( :room_number, :cleaning_action, :cleaning_date )");
const QString CopyToArchive = QStringLiteral(
    "INSERT INTO archive ( room_number, cleaning_action, cleaning_date ) "
    "SELECT room_number, cleaning_action, cleaning_date FROM cleaning WHERE room_number = :room_number");
const QString DeleteCleaning = QStringLiteral("DELETE FROM cleaning WHERE room_number = :room_number");
const QString InsertDeparture = QStringLiteral(
    "INSERT INTO departures ( room_number, departure )VALUES ( :room_number, :departure )");

}

namespace {

QVector<Departures::Due> readDue(Database &db, double today, bool lock)
{
    QVector<Departures::Due> due;
    QSqlQuery q = db.exec(lock && db.isMySql() ? SelectDue + LockDue : SelectDue, {{"departure", today}});
    while (q.next()) {
        Departures::Due d;
        d.room = q.value(QStringLiteral("room_number")).toString();
        d.arrival = q.value(QStringLiteral("arrival")).toDouble();
        d.departure = q.value(QStringLiteral("departure")).toDouble();
        due.push_back(d);
    }
    return due;
}

}

QVector<Departures::Due> Departures::dueRooms(Database &db, double today)
{
    return readDue(db, today, false);
}

QString Departures::roomList(const QVector<Due> &rooms)
{
    QStringList numbers;
    for (const Due &d : rooms)
        numbers << d.room;
    return numbers.join(QStringLiteral(", "));
}

int Departures::process(Database &db, double today)
{
    int processed = 0;
    // Two desks processing at once: the second one waits here for the first
    // one's commit and then finds only what is still due, so that no stay is
    // archived twice.
    inWriteTransaction(db, [&] {
        // The rooms due now, read inside the transaction; the reading ends before the first change.
        const QVector<Due> due = readDue(db, today, true);
        for (const Due &d : due) {
            db.execute(InsertArchive, {{"room_number", d.room}, {"cleaning_date", d.arrival},
                                       {"cleaning_action", ActionCode::Arrival}});
            db.execute(CopyToArchive, {{"room_number", d.room}});
            db.execute(InsertArchive, {{"room_number", d.room}, {"cleaning_date", d.departure},
                                       {"cleaning_action", ActionCode::Departure}});
            db.execute(DeleteCleaning, {{"room_number", d.room}});
            Bookings::freeRoom(db, d.room);
            db.execute(InsertDeparture, {{"room_number", d.room}, {"departure", d.departure}});
        }
        processed = due.size();
    });
    return processed;
}
