#include "RoomCheck.h"
#include "BoardModel.h"
#include "Globals.h"
#include "RoomTable.h"
#include "TextUtil.h"

namespace {

const int MaxCellBytes = 20;
const int MaxRoomBytes = 16;

QString withoutNoteMark(QString text)
{
    if (text.startsWith(QLatin1Char('*')))
        text.remove(0, 1);
    return text;
}

}

namespace RoomCheck {

bool CheckRoom(const BoardModel &board, bool vertical, int line)
{
    const int lastDay = (vertical ? board.rowCount() : board.colCount()) - 1;
    auto text = [&](int day) {
        return TextUtil::cutBytes(vertical ? board.cell(line, day) : board.cell(day, line), MaxCellBytes);
    };
    int day = 1;
    while (day <= lastDay && withoutNoteMark(text(day)) != Globals::ArrivalLabel)
        ++day;
    // Without its arrival marker the stay cannot be told from the days around it.
    if (day > lastDay)
        return false;
    int run = 0;
    bool found = false;
    for (++day; day <= lastDay && !found; ++day) {
        const QString t = text(day);
        if (t.isEmpty() || t == QLatin1String("*"))
            ++run;
        else if (run >= 2)
            found = true;
        else
            run = 0;
        if (withoutNoteMark(t) == Globals::DepartureLabel)
            return found || run >= 2;
    }
    // Without its departure marker the last run reaches past the stay: only a
    // run closed by an action counts.
    return found;
}

QString emptyDayRooms(const BoardModel &board, bool vertical)
{
    QString list;
    const int lines = (vertical ? board.colCount() : board.rowCount()) - 1;
    for (int line = 1; line <= lines; ++line) {
        if (CheckRoom(board, vertical, line)) {
            const QString room = vertical ? board.cell(line, 0) : board.cell(0, line);
            list += QStringLiteral("  ") + TextUtil::cutBytes(room, MaxRoomBytes);
        }
    }
    return list;
}

QString checkMessage(const BoardModel &board, bool vertical, bool greek)
{
    const QString list = emptyDayRooms(board, vertical);
    if (list.isEmpty())
        return greek ? QStringLiteral("Όλα ενταξει!") : QStringLiteral("Everything is OK!");
    return (greek ? QStringLiteral("Κενό στο(α) δωμάτιο(α) : ") : QStringLiteral("Empty days in room(s)")) + list;
}

QString statusMessage(const RoomTable &rooms, bool greek)
{
    int free = 0;
    int occupied = 0;
    for (const TRoomData &r : rooms.entries()) {
        if (r.Arrival == 0)
            ++free;
        else
            ++occupied;
    }
    if (greek)
        return QStringLiteral("Ελεύθερα δωμάτια        :  %1\nΚατειλημένα δωμάτια   :  %2").arg(free).arg(occupied);
    return QStringLiteral("Free rooms            :  %1\nOccupied rooms  :  %2").arg(free).arg(occupied);
}

}
