/*
 * Builds and runs the SQL statements on table cleaning through the Database connection, each with
 * named bound parameters. The reads share one column list, and readRows turns a result into
 * CleaningRow values by column position, so the select text and readRows must change together.
 * dayRows with lock adds FOR UPDATE on MySQL only, and the write paths call it inside their
 * transaction before they change a day. notes filters the engine's rows again with isNote, so both
 * engines list the same notes.
 */
#include "CleaningTable.h"
#include "ActionCode.h"
#include "Database.h"
#include "Globals.h"

#include <algorithm>

// The column order is the position order readRows reads: 0 id, 1 room, 2 date, 3 action, 4 note.
const char *const CleaningTable::SelectAll = "SELECT action_id, room_number, cleaning_date, cleaning_action, cleaning_note FROM cleaning";

namespace {

// The trailing space lets a WHERE clause follow directly.
const QString Columns = QLatin1String(CleaningTable::SelectAll) + QLatin1Char(' ');
// The condition of every room-and-day statement; each caller binds room_number and cleaning_date.
const QString OfDay = QStringLiteral("WHERE ( room_number = :room_number ) AND ( cleaning_date = :cleaning_date )");

// Steps the query to its end; a query without rows gives an empty vector.
QVector<CleaningRow> readRows(QSqlQuery &q)
{
    QVector<CleaningRow> rows;
    while (q.next()) {
        CleaningRow r;
        r.actionId = q.value(0).toInt();
        r.room = q.value(1).toString();
        r.day = q.value(2).toDouble();
        r.action = q.value(3).toInt();
        r.note = q.value(4).toString();
        rows.push_back(r);
    }
    return rows;
}

}

bool CleaningTable::isNote(const QString &text)
{
    // One character above U+0020 is enough: " \t " is no note, "  a" is one.
    for (const QChar c : text)
        if (c.unicode() > 0x20)
            return true;
    return false;
}

bool CleaningTable::isNote(const QByteArray &utf8)
{
    // Every byte of a character above U+007F is above 0x20 too.
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) > 0x20)
            return true;
    return false;
}

QVector<CleaningRow> CleaningTable::dayRows(const QString &room, double day, bool lock)
{
    // SQLite knows no locking read: there the write transaction holds the
    // whole database from its start. The index on room and day keeps MySQL's
    // lock to the day (without it the reading locks every row it scans).
    const QString sql = Columns + OfDay + QStringLiteral(" ORDER BY action_id");
    QSqlQuery q = m_db.exec(lock && m_db.isMySql() ? sql + QStringLiteral(" FOR UPDATE") : sql,
                            {{"room_number", room}, {"cleaning_date", day}});
    return readRows(q);
}

QStringList CleaningTable::dayNotes(const QString &room, double day, bool lock)
{
    QStringList notes;
    // One entry for each row, an empty string kept for a row without a note, so the count matches
    // the rows.
    for (const CleaningRow &row : dayRows(room, day, lock))
        notes << row.note;
    return notes;
}

void CleaningTable::insert(const QString &room, double day, int action, const QString &note)
{
    m_db.execute(QStringLiteral(
                     "INSERT INTO cleaning ( room_number, cleaning_date, cleaning_action, cleaning_note ) "
                     "VALUES ( :room_number, :cleaning_date, :cleaning_action, :cleaning_note )"),
                 {{"room_number", room}, {"cleaning_date", day}, {"cleaning_action", qint32(action)}, {"cleaning_note", note}});
}

void CleaningTable::setNote(int actionId, const QString &note)
{
    m_db.execute(QStringLiteral("UPDATE cleaning SET cleaning_note = :cleaning_note WHERE action_id = :action_id"),
                 {{"cleaning_note", note}, {"action_id", qint32(actionId)}});
}

void CleaningTable::setDayAction(const QString &room, double day, int action)
{
    m_db.execute(QStringLiteral("UPDATE cleaning SET cleaning_action = :cleaning_action ") + OfDay,
                 {{"cleaning_action", qint32(action)}, {"room_number", room}, {"cleaning_date", day}});
}

void CleaningTable::setDayNote(const QString &room, double day, const QString &note)
{
    m_db.execute(QStringLiteral("UPDATE cleaning SET cleaning_note = :cleaning_note ") + OfDay,
                 {{"cleaning_note", note}, {"room_number", room}, {"cleaning_date", day}});
}

void CleaningTable::removeDay(const QString &room, double day)
{
    m_db.execute(QStringLiteral("DELETE FROM cleaning ") + OfDay, {{"room_number", room}, {"cleaning_date", day}});
}

void CleaningTable::removeRoom(const QString &room)
{
    m_db.execute(QStringLiteral("DELETE FROM cleaning WHERE room_number = :room_number"), {{"room_number", room}});
}

void CleaningTable::removeRoomFrom(const QString &room, double day)
{
    m_db.execute(QStringLiteral("DELETE FROM cleaning WHERE ( room_number = :room_number ) AND ( cleaning_date >= :cleaning_date )"),
                 {{"room_number", room}, {"cleaning_date", day}});
}

QVector<CleaningRow> CleaningTable::notes()
{
    // The length, not a comparison with '': MySQL's ignores trailing blanks.
    QSqlQuery q = m_db.exec(Columns + QStringLiteral("WHERE LENGTH( cleaning_note ) > 0 ORDER BY cleaning_date, ")
                            + Globals::RoomOrder);
    QVector<CleaningRow> rows = readRows(q);
    // LENGTH still passes notes of blanks only, such as two spaces; isNote drops them here.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const CleaningRow &r) { return !isNote(r.note); }), rows.end());
    return rows;
}

void CleaningTable::insertAction(const QString &room, double day, int action)
{
    m_db.execute(QStringLiteral("INSERT INTO cleaning ( room_number, cleaning_date, cleaning_action ) "
                                "VALUES ( :room_number, :cleaning_date, :cleaning_action )"),
                 {{"room_number", room}, {"cleaning_date", day}, {"cleaning_action", qint32(action)}});
}

void CleaningTable::moveRoom(const QString &from, const QString &to)
{
    m_db.execute(QStringLiteral("UPDATE cleaning SET room_number = :room_number WHERE room_number = :old_room_number"),
                 {{"room_number", to}, {"old_room_number", from}});
}

void CleaningTable::removeOrphans()
{
    // NOT ( a AND b ) spares a row only when it is NoteOnly and its note is empty; any other
    // action, or a NoteOnly row with a note, is deleted once its room is missing from rooms.
    m_db.execute(QStringLiteral(
                     "DELETE FROM cleaning WHERE NOT ( cleaning_action = :note_only AND cleaning_note = '' ) "
                     "AND NOT EXISTS ( SELECT 1 FROM rooms WHERE rooms.room_number = cleaning.room_number )"),
                 {{"note_only", qint32(ActionCode::NoteOnly)}});
}

QVector<CleaningRow> CleaningTable::rowsOfDay(double day)
{
    // Only two columns are selected, so the positions differ from readRows and actionId and action
    // stay 0.
    QSqlQuery q = m_db.exec(QStringLiteral(
                                "SELECT room_number, cleaning_note FROM cleaning WHERE cleaning_date = :cleaning_date ORDER BY action_id"),
                            {{"cleaning_date", day}});
    QVector<CleaningRow> rows;
    while (q.next()) {
        CleaningRow r;
        r.room = q.value(0).toString();
        // The date is not selected; each row carries the day it was asked for.
        r.day = day;
        r.note = q.value(1).toString();
        rows.push_back(r);
    }
    return rows;
}

QSqlQuery CleaningTable::exportRows()
{
    // The caller steps through the returned query itself, in the column order room, action, date,
    // note.
    return m_db.exec(
        QStringLiteral("SELECT room_number, cleaning_action, cleaning_date, cleaning_note FROM cleaning ORDER BY action_id"));
}
