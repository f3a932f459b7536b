#include "BoardBuilder.h"
#include "BoardModel.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "RoomTable.h"
#include "TextUtil.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace {
const int MaxCellBytes = 20;
}

QString BoardBuilder::dayHeader(double date)
{
    const QDate d = DateValue::toDate(date);
    const QString name = TextUtil::cutBytes(Globals::DayNames.value(d.dayOfWeek() - 1), 6);
    return name + QStringLiteral("  ") + QStringLiteral("%1/%2").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

QString BoardBuilder::baseLabel(int code)
{
    switch (code) {
    case 0: return Globals::CleaningLabel;
    case 1: return Globals::TowelsLabel;
    case 2: return Globals::SheetsLabel;
    case 3: return Globals::TowelsSheetsLabel;
    default: return QString();
    }
}

QString BoardBuilder::actionText(int code, const QString &current)
{
    switch (code) {
    case 0: case 1: case 2: case 3: return baseLabel(code);
    case 4: return Globals::RoomChangeLabel;
    case 9: case 10: case 11: case 12: return QStringLiteral("#") + baseLabel(code - 9);
    case 13: return Globals::DelayArrivalLabel;
    case 14: return Globals::EarlyDepartureLabel;
    default: return current;
    }
}

BoardBuilder::Result BoardBuilder::build(BoardModel &model, const RoomTable &rooms, Database &db,
                                         bool vertical, double today)
{
    Result result;
    const double first = rooms.firstDate();
    const double last = rooms.lastDate();
    if (rooms.count() == 0 || first == 0 || last == 0 || first == RoomTable::NoFirstDate) {
        model.beginRebuild(1, 1);
        model.endRebuild();
        return result;
    }
    result.empty = false;

    const int firstDay = DateValue::wholeDays(first);
    const int days = DateValue::wholeDays(last) - firstDay + 1;
    // Line of each booked room on the board; every room of the table, booked or free, is known.
    QHash<QString, int> lineOf;
    QSet<QString> known;
    lineOf.reserve(rooms.count());
    known.reserve(rooms.count());
    int booked = 0;
    for (const TRoomData &r : rooms.entries()) {
        known.insert(r.RoomNumber);
        if (r.Arrival > 0)
            lineOf.insert(r.RoomNumber, ++booked);
    }

    const int cols = vertical ? booked + 1 : days + 1;
    const int rowsCount = vertical ? days + 1 : booked + 1;
    model.beginRebuild(cols, rowsCount);
    auto put = [&](int line, int dayIndex, const QString &text) {
        if (vertical)
            model.setCellQuiet(line, dayIndex, text);
        else
            model.setCellQuiet(dayIndex, line, text);
    };
    auto get = [&](int line, int dayIndex) {
        return vertical ? model.cell(line, dayIndex) : model.cell(dayIndex, line);
    };

    int k = 0;
    for (const TRoomData &r : rooms.entries())
        if (r.Arrival > 0)
            put(++k, 0, r.RoomNumber);

    for (int n = 1; n <= days; ++n) {
        const double day = first + n - 1;
        put(0, n, dayHeader(day));
        if (day == today)
            result.todayIndex = n;
    }

    k = 0;
    for (const TRoomData &r : rooms.entries()) {
        if (r.Arrival <= 0)
            continue;
        ++k;
        put(k, DateValue::wholeDays(r.Arrival) - firstDay + 1, Globals::ArrivalLabel);
        put(k, DateValue::wholeDays(r.Departure) - firstDay + 1, Globals::DepartureLabel);
    }

    try {
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT action_id, room_number, cleaning_date, cleaning_action, cleaning_note FROM cleaning"));
        QVector<int> orphans;
        while (q.next()) {
            result.readCleaning = true;
            const int code = q.value(3).toInt();
            const QString note = q.value(4).toString();
            if (code == 15 && note.isEmpty())
                continue;
            const QString room = q.value(1).toString();
            const int line = lineOf.value(room, 0);
            if (line == 0) {
                if (!known.contains(room))
                    orphans.push_back(q.value(0).toInt());
                continue;   // a free room's row stays, undrawn
            }
            const int dayIndex = DateValue::wholeDays(q.value(2).toDouble()) - firstDay + 1;
            if (dayIndex < 1 || dayIndex > days)
                continue;   // outside the board: neither drawn nor deleted
            QString text = actionText(code, get(line, dayIndex));
            if (!note.isEmpty())
                text.prepend(QLatin1Char('*'));
            put(line, dayIndex, TextUtil::cutBytes(text, MaxCellBytes));
        }
        q.finish();
        for (int id : orphans)
            db.execute(QStringLiteral("DELETE FROM cleaning WHERE action_id = :action_id"), {{"action_id", id}});
    } catch (...) {
        model.endRebuild();
        throw;
    }
    model.endRebuild();
    return result;
}
