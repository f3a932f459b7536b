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

    // Deletes a room and its cleaning rows; its history and departures stay.
    static void deleteRoom(Database &db, const QString &number);

    // Gives a room a new number and carries its cleaning rows to it, in one
    // transaction; history and departures keep the old number. The new number is
    // trimmed; an empty or unchanged number (also an untouched one held with
    // blanks) changes nothing and gives false. A
    // number that is taken is refused by the key (DbError) and nothing changes.
    static bool renumberRoom(Database &db, const Room &room, const QString &typedNumber);
};
