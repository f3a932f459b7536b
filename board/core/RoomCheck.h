#pragma once
#include <QString>

class BoardModel;
class RoomTable;

// The two read-only checks of the board: rooms with empty days in their stay,
// and the count of free and occupied rooms.
namespace RoomCheck {

// "  " and the room number of every room line (a column when vertical, else a
// row) that has two or more days in a row without an action between its
// arrival and departure markers, in board order.
QString emptyDayRooms(const BoardModel &board, bool vertical);
// The message of the check in the language.
QString checkMessage(const BoardModel &board, bool vertical, bool greek);
// The free (not booked) and occupied rooms of the room table, one line each.
QString statusMessage(const RoomTable &rooms, bool greek);

}
