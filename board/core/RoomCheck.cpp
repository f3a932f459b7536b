#include "RoomCheck.h"
#include "BoardModel.h"
#include "Globals.h"
#include "RoomTable.h"
#include "TextUtil.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

const int MaxCellBytes = 20;
const int MaxRoomBytes = 16;

QString withoutNoteMark(QString text)
{
    if (text.startsWith(QLatin1Char('*')))
        text.remove(0, 1);
    return text;
}

// The texts of one room line by day index, in day order. Days without a text
// are not listed: the check walks from text to text, so that its work follows
// the cells that exist and not the span of the board.
using LineTexts = std::vector<std::pair<int, QString>>;

// The room lines of the board with their day texts.
std::map<int, LineTexts> roomLines(const BoardModel &board, bool vertical)
{
    std::map<int, LineTexts> lines;
    for (const BoardModel::StoredCell &c : board.storedCells()) {
        const int line = vertical ? c.col : c.row;
        const int day = vertical ? c.row : c.col;
        if (line < 1 || day < 1)
            continue;
        lines[line].emplace_back(day, TextUtil::cutBytes(c.text, MaxCellBytes));
    }
    for (auto &line : lines)
        std::sort(line.second.begin(), line.second.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
    return lines;
}

// Days without an action are the days without a text and those with a lone
// note mark; a run of two or more of them counts only when an action (or the
// departure marker) closes it.
bool checkLine(const LineTexts &texts)
{
    auto it = texts.begin();
    while (it != texts.end() && withoutNoteMark(it->second) != Globals::ArrivalLabel)
        ++it;
    // Without its arrival marker the stay cannot be told from the days around it.
    if (it == texts.end())
        return false;
    int previous = it->first;   // the last day with an action
    for (++it; it != texts.end(); ++it) {
        if (it->second.isEmpty() || it->second == QLatin1String("*"))
            continue;   // a day without an action, inside the run that is counted below
        if (it->first - previous - 1 >= 2)
            return true;
        if (withoutNoteMark(it->second) == Globals::DepartureLabel)
            return false;
        previous = it->first;
    }
    // Without its departure marker the last run reaches past the stay: only a
    // run closed by an action counts.
    return false;
}

}

namespace RoomCheck {

QString emptyDayRooms(const BoardModel &board, bool vertical)
{
    QString list;
    for (const auto &line : roomLines(board, vertical)) {
        if (checkLine(line.second)) {
            const QString room = vertical ? board.cell(line.first, 0) : board.cell(0, line.first);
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
