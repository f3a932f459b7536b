/*
 * Builds one room's day-by-day history from its archive rows: load fixes the span and one action
 * code per day, then fillGrid writes it into a two-column grid of day headers and code texts. load
 * must run before fillGrid. A span of one day fills no codes and shows only the title row.
 */
#include "HistoryDays.h"
#include "ActionCode.h"
#include "ArchiveTable.h"
#include "BoardBuilder.h"
#include "BoardModel.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "RoomsTable.h"
#include "TextUtil.h"

#include <QVector>

void HistoryDays::load(Database &db, const QString &roomNumber)
{
    const QVector<ArchiveRow> rows = ArchiveTable(db).ofRoom(roomNumber);
    m_first = rows.isEmpty() ? 0 : rows.first().day;
    m_last = rows.isEmpty() ? 0 : rows.last().day;
    // Both ends count: rows on days 10 and 14 give a span of 5 days.
    m_count = DateValue::wholeDays(m_last - m_first) + 1;
    m_cut = m_count > MaxDays;
    if (m_cut) {
        m_count = MaxDays;
        // Keeps only the latest MaxDays days. A 1000-day span becomes 732 days ending at m_last,
        // and the older rows fall outside the range checked below.
        m_first = m_last - (MaxDays - 1);
    }
    if (m_count == 1)
        return;
    m_codes.fill(ActionCode::NoRow);
    // Of several rows of one day the one read last wins.
    for (const ArchiveRow &r : rows) {
        // Day index from 1. Rows before the kept span give n below 1 and are skipped.
        const int n = DateValue::wholeDays(r.day - m_first) + 1;
        if (n >= 1 && n <= m_count)
            m_codes[n - 1] = r.action;
    }
}

void HistoryDays::clearGrid(BoardModel &grid, const QString &columnTitle)
{
    grid.beginRebuild(2, 1);
    grid.setCellQuiet(1, 0, columnTitle);
    grid.endRebuild();
}

void HistoryDays::fillGrid(BoardModel &grid, const QString &columnTitle) const
{
    if (m_count <= 1) {
        clearGrid(grid, columnTitle);
        return;
    }
    // Row 0 holds only the title. Each later row holds a day's header in column 0 and its code
    // text in column 1.
    grid.beginRebuild(2, m_count + 1);
    grid.setCellQuiet(1, 0, columnTitle);
    for (int i = 1; i <= m_count; ++i) {
        grid.setCellQuiet(0, i, BoardBuilder::dayHeader(m_first + i - 1));
        grid.setCellQuiet(1, i, codeText(code(i)));
    }
    grid.endRebuild();
}

QString HistoryDays::codeText(int code)
{
    QString text;
    switch (code) {
    case ActionCode::Arrival: text = Globals::ArrivalLabel; break;
    case ActionCode::Departure: text = Globals::DepartureLabel; break;
    default: text = BoardBuilder::actionText(code, QString()); break;
    }
    // Cut to at most 20 bytes.
    return TextUtil::cutBytes(text, 20);
}

QString HistoryDays::tooLongMessage()
{
    return Globals::IsGreek() ? QStringLiteral("Το ιστορικό δεν μπορεί να είναι πάνω απο 2 χρόνια!")
                              : QStringLiteral("History can not be over 2 years!");
}

QStringList HistoryDays::roomNumbers(Database &db)
{
    return RoomsTable(db).historyRooms();
}
