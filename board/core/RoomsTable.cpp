#include "RoomsTable.h"
#include "Database.h"

namespace {

const QString SelectRoom = QStringLiteral("SELECT * FROM rooms WHERE room_number = :room_number");
const QString SelectListed = QStringLiteral("SELECT * FROM rooms ORDER BY ") + Globals::RoomOrder;
const QString SelectFree = QStringLiteral("SELECT room_number FROM rooms WHERE arrival = 0 ORDER BY ") + Globals::RoomOrder;
const QString SelectDue = QStringLiteral("SELECT * FROM rooms WHERE ( departure <= :departure ) AND ( arrival <> departure ) ORDER BY ")
    + Globals::RoomOrder;
// On MySQL the reading inside a transaction locks the rows it reads: a second
// desk's reading (or change) waits for the first one's commit and then sees the
// rooms changed.
const QString LockRows = QStringLiteral(" FOR UPDATE");

// A booking is written only while the room is still free: another desk may
// have booked it since a dialog listed it (the new booking, the room change).
const QString BookFreeRoom = QStringLiteral(
    "UPDATE rooms SET arrival = :arrival, departure = :departure, book_pax = :book_pax,  book_baby = :book_baby, "
    "double_bed = :double_bed WHERE room_number = :room_number AND arrival = 0");
// The booking change writes the stay's end and guests; the arrival stays.
const QString ChangeStay = QStringLiteral(
    "UPDATE rooms SET departure = :departure, book_pax = :book_pax,  book_baby = :book_baby, "
    "double_bed = :double_bed WHERE room_number = :room_number");
const QString FreeRoom = QStringLiteral(
    "UPDATE rooms SET book_pax = room_pax, book_baby = 0, double_bed = 0, arrival = 0, departure = 0 "
    "WHERE room_number = :room_number");

const QString InsertRoom = QStringLiteral(
    "INSERT INTO rooms\n"
    "  (room_number, room_pax, book_pax, arrival, departure, book_baby, double_bed)\n"
    "VALUES\n"
    "  (:room_number, :room_pax, :book_pax, :arrival, :departure, :book_baby, :double_bed)");
// The renumbering writes the number only: the editor's list may be older than
// another desk's booking of the room, which must stay as it is.
const QString UpdateRoom = QStringLiteral(
    "UPDATE rooms\n"
    "SET\n"
    "  room_number = :room_number\n"
    "WHERE\n"
    "  room_number = :Old_room_number");
const QString DeleteRoom = QStringLiteral("DELETE FROM rooms WHERE ( room_number = :room_number )");

// A row read by "SELECT *" or by the board's column list, by column name.
TRoomData readRoom(const QSqlQuery &q)
{
    TRoomData r;
    r.RoomNumber = q.value(QStringLiteral("room_number")).toString();
    r.Arrival = q.value(QStringLiteral("arrival")).toDouble();
    r.Departure = q.value(QStringLiteral("departure")).toDouble();
    r.BookPax = q.value(QStringLiteral("book_pax")).toInt();
    r.BookBaby = q.value(QStringLiteral("book_baby")).toInt();
    r.DoubleBed = q.value(QStringLiteral("double_bed")).toInt() != 0;
    return r;
}

QVector<TRoomData> readRooms(QSqlQuery q)
{
    QVector<TRoomData> rooms;
    while (q.next())
        rooms.push_back(readRoom(q));
    return rooms;
}

QStringList readNumbers(QSqlQuery q)
{
    QStringList rooms;
    while (q.next())
        rooms << q.value(QStringLiteral("room_number")).toString();
    return rooms;
}

}

QVector<TRoomData> RoomsTable::rows(const QString &orderBy)
{
    // Read by position: the board reads every room at each rebuild.
    QSqlQuery q = m_db.exec(QStringLiteral(
                                "SELECT room_number, arrival, departure, book_pax, book_baby, double_bed FROM rooms ORDER BY ")
                            + orderBy);
    QVector<TRoomData> rooms;
    while (q.next()) {
        TRoomData r;
        r.RoomNumber = q.value(0).toString();
        r.Arrival = q.value(1).toDouble();
        r.Departure = q.value(2).toDouble();
        r.BookPax = q.value(3).toInt();
        r.BookBaby = q.value(4).toInt();
        r.DoubleBed = q.value(5).toInt() == 1;
        rooms.push_back(std::move(r));
    }
    return rooms;
}

QVector<RoomsTable::Listed> RoomsTable::listed()
{
    QVector<Listed> rooms;
    QSqlQuery q = m_db.exec(SelectListed);
    while (q.next())
        rooms.push_back({readRoom(q), q.value(QStringLiteral("room_pax")).toInt()});
    return rooms;
}

TRoomData RoomsTable::find(const QString &room, bool lock)
{
    QSqlQuery q = m_db.exec(lock && m_db.isMySql() ? SelectRoom + LockRows : SelectRoom, {{"room_number", room}});
    TRoomData r;
    if (q.next())
        r = readRoom(q);
    // Named as asked: MySQL may match a number that differs in case or trailing blanks.
    r.RoomNumber = room;
    return r;
}

QVector<TRoomData> RoomsTable::stays(const QStringList &rooms, bool lock)
{
    if (rooms.isEmpty())
        return {};
    // One parameter a room; the names live as long as the parameter list.
    QVector<QByteArray> names;
    QStringList marks;
    for (int i = 0; i < rooms.size(); ++i) {
        names << "room_number" + QByteArray::number(i);
        marks << QLatin1Char(':') + QString::fromLatin1(names.last());
    }
    QVector<SqlParam> params;
    for (int i = 0; i < rooms.size(); ++i)
        params.push_back({names[i].constData(), rooms[i]});
    const QString sql = QStringLiteral("SELECT * FROM rooms WHERE room_number IN ( ") + marks.join(QStringLiteral(", "))
        + QStringLiteral(" )");
    return readRooms(m_db.exec(lock && m_db.isMySql() ? sql + LockRows : sql, params));
}

qint32 RoomsTable::capacity(const QString &room)
{
    QSqlQuery q = m_db.exec(SelectRoom, {{"room_number", room}});
    return q.next() ? q.value(QStringLiteral("room_pax")).toInt() : 0;
}

QStringList RoomsTable::freeRooms()
{
    return readNumbers(m_db.exec(SelectFree));
}

QStringList RoomsTable::historyRooms()
{
    return readNumbers(m_db.exec(SelectListed));
}

QVector<TRoomData> RoomsTable::due(double day, bool lock)
{
    return readRooms(m_db.exec(lock && m_db.isMySql() ? SelectDue + LockRows : SelectDue, {{"departure", day}}));
}

void RoomsTable::changeStay(const TRoomData &room)
{
    m_db.execute(ChangeStay, {{"departure", room.Departure}, {"room_number", room.RoomNumber}, {"book_pax", room.BookPax}, {"book_baby", room.BookBaby}, {"double_bed", room.DoubleBed ? 1 : 0}});
}

void RoomsTable::free(const QString &room)
{
    m_db.execute(FreeRoom, {{"room_number", room}});
}

bool RoomsTable::bookFree(const TRoomData &booking)
{
    // A booking's arrival is a day, never 0: a free room's row always changes,
    // so the count of the changed rows tells whether the room was free.
    return 1 == m_db.execute(BookFreeRoom, {{"room_number", booking.RoomNumber}, {"arrival", booking.Arrival}, {"departure", booking.Departure}, {"book_pax", booking.BookPax}, {"book_baby", booking.BookBaby}, {"double_bed", booking.DoubleBed ? 1 : 0}});
}

void RoomsTable::insert(const QString &number, qint32 pax)
{
    m_db.execute(InsertRoom, {{"room_number", number}, {"arrival", 0.0}, {"departure", 0.0}, {"room_pax", pax}, {"book_pax", 0}, {"book_baby", 0}, {"double_bed", 0}});
}

int RoomsTable::renumber(const QString &old, const QString &number)
{
    return m_db.execute(UpdateRoom, {{"room_number", number}, {"Old_room_number", old}});
}

int RoomsTable::remove(const QString &number)
{
    return m_db.execute(DeleteRoom, {{"room_number", number}});
}

QSqlQuery RoomsTable::exportRows()
{
    return m_db.exec(QStringLiteral("SELECT room_number, room_pax, book_pax, arrival, departure, book_baby, double_bed "
                                    "FROM rooms ORDER BY ")
                     + Globals::RoomOrder);
}
