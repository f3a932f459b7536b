#pragma once
// Seeding rooms and cleaning rows, and reaching a board cell by room and day,
// for the tests that drive the board through its menus.
#include "BoardGrid.h"
#include "Database.h"
#include "Globals.h"
#include "Varduna.h"

#include <QString>

namespace BoardCells {

inline void addRoom(Database &db, const QString &room, double arrival, double departure)
{
    db.execute(QStringLiteral("INSERT INTO rooms ( room_number, room_pax, book_pax, book_baby, double_bed, arrival, departure ) "
                              "VALUES ( :room_number, 2, 2, 0, 0, :arrival, :departure )"),
               {{"room_number", room}, {"arrival", arrival}, {"departure", departure}});
}

inline void addRow(Database &db, const QString &room, double day, int code, const QString &note = QString())
{
    db.execute(QStringLiteral("INSERT INTO cleaning ( room_number, cleaning_date, cleaning_action, cleaning_note ) "
                              "VALUES ( :room_number, :cleaning_date, :cleaning_action, :cleaning_note )"),
               {{"room_number", room}, {"cleaning_date", day}, {"cleaning_action", code}, {"cleaning_note", note}});
}

// One column of a room's row of the day; invalid when the day has no row.
inline QVariant fieldOf(Database &db, const char *column, const QString &room, double day)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ") + QLatin1String(column)
                              + QStringLiteral(" FROM cleaning WHERE room_number = :r AND cleaning_date = :d"),
                          {{"r", room}, {"d", day}});
    return q.next() ? q.value(0) : QVariant();
}

// Grid column and row of a room's day on the board; (0, 0) when the room is not on it.
inline QPoint cellOf(TfrmCleaning *win, const QString &room, double day)
{
    const BoardGrid *grid = win->sgrdCleaning();
    const int dayIndex = int(day - win->rooms().firstDate()) + 1;
    const int lines = Globals::OrientVertical ? grid->ColCount() : grid->RowCount();
    for (int line = 1; line < lines; ++line) {
        if (Globals::OrientVertical && grid->Cells(line, 0) == room)
            return QPoint(line, dayIndex);
        if (!Globals::OrientVertical && grid->Cells(0, line) == room)
            return QPoint(dayIndex, line);
    }
    return QPoint();
}

inline QString textOf(TfrmCleaning *win, const QString &room, double day)
{
    const QPoint p = cellOf(win, room, day);
    return win->sgrdCleaning()->Cells(p.x(), p.y());
}

inline void select(TfrmCleaning *win, const QString &room, double day)
{
    const QPoint p = cellOf(win, room, day);
    win->sgrdCleaning()->select(p.x(), p.y());
}

}
