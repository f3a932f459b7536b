#include "BoardBuilder.h"
#include "ActionCode.h"
#include "BoardModel.h"
#include "CleaningTable.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "RoomTable.h"
#include "TextUtil.h"

#include "RowCursor.h"

#include <QStringList>
#include <string>
#include <unordered_map>

namespace {

const int MaxCellBytes = 20;

// The day names as the header shows them, cut once per build.
QStringList headerDayNames()
{
    QStringList names;
    for (int day = 0; day < 7; ++day)
        names << TextUtil::cutBytes(Globals::DayNames.value(day), 6);
    return names;
}

QString dayHeaderText(const QStringList &names, double date)
{
    const QDate d = DateValue::toDate(date);
    return names.value(d.dayOfWeek() - 1) + QStringLiteral("  ")
        + QStringLiteral("%1/%2").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

}

QString BoardBuilder::dayHeader(double date)
{
    return dayHeaderText(headerDayNames(), date);
}

QString BoardBuilder::baseLabel(int code)
{
    switch (code) {
    case ActionCode::Cleaning: return Globals::CleaningLabel;
    case ActionCode::Towels: return Globals::TowelsLabel;
    case ActionCode::Sheets: return Globals::SheetsLabel;
    case ActionCode::TowelsSheets: return Globals::TowelsSheetsLabel;
    default: return QString();
    }
}

QString BoardBuilder::actionText(int code, const QString &current)
{
    if (ActionCode::isRefusable(code))
        return baseLabel(code);
    if (ActionCode::isRefused(code))
        return QStringLiteral("#") + baseLabel(ActionCode::baseOf(code));
    switch (code) {
    case ActionCode::RoomChange: return Globals::RoomChangeLabel;
    case ActionCode::DelayedArrival: return Globals::DelayArrivalLabel;
    case ActionCode::EarlyDeparture: return Globals::EarlyDepartureLabel;
    default: return current;
    }
}

BoardBuilder::Result BoardBuilder::build(BoardModel &model, const RoomTable &rooms, Database &db, bool vertical)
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
    // Every room of the table by its number's bytes, as the rows of cleaning
    // name it: its line on the board when booked, 0 when free.
    std::unordered_map<std::string, int> lineOf;
    lineOf.reserve(rooms.count());
    int booked = 0;
    for (const TRoomData &r : rooms.entries()) {
        const QByteArray number = r.RoomNumber.toUtf8();
        lineOf.emplace(std::string(number.constData(), number.size()), r.Arrival > 0 ? ++booked : 0);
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

    // The day headers are computed when the view asks for them: a board may
    // span centuries, and the names stay those of this build's language.
    model.setComputedHeaders(vertical, [names = headerDayNames(), first](int n) {
        return dayHeaderText(names, first + n - 1);
    });

    k = 0;
    for (const TRoomData &r : rooms.entries()) {
        if (r.Arrival <= 0)
            continue;
        ++k;
        put(k, DateValue::wholeDays(r.Arrival) - firstDay + 1, Globals::ArrivalLabel);
        put(k, DateValue::wholeDays(r.Departure) - firstDay + 1, Globals::DepartureLabel);
    }

    try {
        RowCursor q(db, CleaningTable::SelectAll);
        bool unknownRoom = false;
        std::string room;
        while (q.next()) {
            result.readCleaning = true;
            const int code = q.integer(3);
            const bool hasNote = q.byteLength(4) > 0;
            if (code == ActionCode::NoteOnly && !hasNote)
                continue;
            const QByteArray number = q.utf8(1);
            room.assign(number.constData(), number.size());
            const auto found = lineOf.find(room);
            if (found == lineOf.end()) {
                unknownRoom = true;
                continue;
            }
            const int line = found->second;
            if (line == 0)
                continue;   // a free room's row stays, undrawn
            // Outside the board (any day count, however large): neither drawn nor deleted.
            const double date = q.real(2);
            if (!(date >= firstDay && date < double(firstDay) + days))
                continue;
            const int dayIndex = DateValue::wholeDays(date) - firstDay + 1;
            QString text = actionText(code, get(line, dayIndex));
            if (hasNote)
                text.prepend(QLatin1Char('*'));
            put(line, dayIndex, TextUtil::cutBytes(text, MaxCellBytes));
        }
        q.close();
        // Only a row of a room that memory does not know can be an orphan; the
        // database decides whether it is one, in one statement, against table
        // rooms as it stands now: the room table in memory may be older than
        // another desk's new room.
        if (unknownRoom)
            CleaningTable(db).removeOrphans();
    } catch (...) {
        model.endRebuild();
        throw;
    }
    model.endRebuild();
    return result;
}
