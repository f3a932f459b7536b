#pragma once
#include "RoomsTable.h"
#include <QString>
#include <QVector>

class Database;

// The rooms editor's work on table rooms: its rules on the typed numbers and
// the transaction of a renumbering, over the statements of RoomsTable.
class RoomsStore {
public:
    // One room as the editor's list shows it, with its capacity.
    using Room = RoomsTable::Listed;

    // Longest number the editor takes, in characters.
    static constexpr int MaxNumberLength = 8;

    // Every room, shorter numbers first, then by text.
    static QVector<Room> list(Database &db);

    // Adds a free room with capacity pax; the number is trimmed first. An empty
    // number adds nothing and gives false. A number the table holds already is
    // refused by its key (DbError).
    static bool addRoom(Database &db, const QString &typedNumber, int pax);

    // What a change of a listed room did.
    enum class Change {
        Done,
        Unchanged,    // the typed number was empty or the room's own
        RoomGone,     // another desk renumbered or deleted the room after the list was read
        StayChanged   // another desk booked, changed or ended the room's stay after the list was read
    };

    // Deletes a room and its cleaning rows, in one transaction; its history and
    // departures stay. Only while the room still holds the stay that the list
    // read (a free room another desk booked meanwhile keeps its booking);
    // otherwise nothing changes and the outcome says why.
    static Change deleteRoom(Database &db, const Room &room);

    // Gives a room a new number and carries its cleaning rows to it, in one
    // transaction; history and departures keep the old number. The new number is
    // trimmed; an empty or unchanged number (also an untouched one held with
    // blanks) changes nothing (Unchanged). A room that another desk renumbered
    // or deleted meanwhile is not written (RoomGone). A number that is taken is
    // refused by the key (DbError) and nothing changes.
    static Change renumberRoom(Database &db, const Room &room, const QString &typedNumber);
};
