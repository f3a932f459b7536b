#pragma once
#include "Globals.h"
#include <QString>
#include <QVector>
#include <optional>
#include <stdexcept>

class Database;

// The board acts on the stays it read when it was built: another desk may
// have changed, moved or ended one of them since (or renumbered or deleted its
// room). A command that writes a room's cleaning rows from the board checks,
// in its write transaction, that each room still holds the stay the board
// showed; when one does not, it throws this, the transaction is rolled back
// with nothing written, and the window reads the rooms and the board again and
// names the room.
class StayChanged : public std::runtime_error {
public:
    explicit StayChanged(const QString &room);
    // The stay holds, but the day no longer holds what the board showed.
    StayChanged(const QString &room, double day);
    const QString &room() const { return m_room; }
    // The message for the user: the stay's, or the day's when one is named.
    QString text(bool greek) const;

    // Inside the caller's write transaction: one locking read of the rooms of
    // shown (on MySQL the rows stay locked until the commit; on SQLite the
    // write transaction holds the database already), then each must hold its
    // stay as shown: the same room number, arrival and departure. Throws
    // StayChanged naming the first room, in the order of shown, that does not.
    static void check(Database &db, const QVector<TRoomData> &shown);

    // The message of a stay changed or ended by another desk since it was read.
    static QString message(const QString &room, bool greek);
    // The message of a room's day another desk changed since it was read.
    static QString dayMessage(const QString &room, double day, bool greek);

private:
    QString m_room;
    std::optional<double> m_day;
};
