#include "Departures.h"
#include "ActionCode.h"
#include "ArchiveTable.h"
#include "CleaningTable.h"
#include "Database.h"
#include "RoomTable.h"
#include "RoomsTable.h"
#include "Transaction.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString InsertDeparture = QStringLiteral(
    "INSERT INTO departures ( room_number, departure )VALUES ( :room_number, :departure )");
const QString DeparturesOn = QStringLiteral("SELECT room_number FROM departures WHERE departure = :today");
const QString PurgeDepartures = QStringLiteral("DELETE FROM departures WHERE departure < :departure");

// The rows read as due, split into the rooms to process and the rooms whose
// dates are no days: those would write no day (or a NULL) into the history.
Departures::Due split(const QVector<TRoomData> &rows)
{
    Departures::Due due;
    for (const TRoomData &d : rows) {
        if (RoomTable::hasReadableDates(d))
            due.rooms.push_back(d);
        else
            due.unreadable << d.RoomNumber;
    }
    return due;
}

// The same stays: one room for one room, with the same arrival and departure.
bool sameStays(const QVector<TRoomData> &a, const QVector<TRoomData> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TRoomData &x, const TRoomData &y) {
        return x.RoomNumber == y.RoomNumber && x.Arrival == y.Arrival && x.Departure == y.Departure;
    });
}

}

Departures::Due Departures::dueRooms(Database &db, double today)
{
    return split(RoomsTable(db).due(today, false));
}

QString Departures::roomList(const QVector<TRoomData> &rooms)
{
    QStringList numbers;
    for (const TRoomData &d : rooms)
        numbers << d.RoomNumber;
    return numbers.join(QStringLiteral(", "));
}

Departures::Outcome Departures::process(Database &db, double today, const QVector<TRoomData> &asked)
{
    Outcome outcome;
    // Two desks processing at once: the second one waits here for the first
    // one's commit and then finds the rooms it asked about gone, so that no
    // stay is archived twice.
    inWriteTransaction(db, [&] {
        outcome = Outcome();
        RoomsTable rooms(db);
        CleaningTable cleaning(db);
        ArchiveTable archive(db);
        // The rooms due now, read inside the transaction; the reading ends before the first change.
        const Due due = split(rooms.due(today, true));
        // Only the stays that the user agreed to: a stay that became due
        // meanwhile was not named, one that changed is no longer the stay named.
        if (!sameStays(due.rooms, asked)) {
            outcome.changed = true;
            return;
        }
        for (const TRoomData &d : due.rooms) {
            archive.insert(d.RoomNumber, d.Arrival, ActionCode::Arrival);
            archive.copyCleaning(d.RoomNumber);
            archive.insert(d.RoomNumber, d.Departure, ActionCode::Departure);
            cleaning.removeRoom(d.RoomNumber);
            rooms.free(d.RoomNumber);
            db.execute(InsertDeparture, {{"room_number", d.RoomNumber}, {"departure", d.Departure}});
        }
        outcome = {int(due.rooms.size()), due.unreadable};
    });
    return outcome;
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

QSqlQuery Departures::exportRows(Database &db)
{
    return db.exec(QStringLiteral("SELECT room_number, departure FROM departures"));
}
