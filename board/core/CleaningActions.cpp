#include "CleaningActions.h"
#include "BoardBuilder.h"
#include "CleaningTable.h"
#include "Globals.h"
#include "RoomTable.h"

namespace {

const int RefusalTag = 20;

// Tags 1 to 7 act on the selected room, 11 to 15 on its group.
bool codeOfTag(int tag, int &code, bool &group)
{
    static const int singleCodes[] = {0, 1, 2, 3, CleaningActions::CancelDay, 13, 14};
    static const int groupCodes[] = {0, 1, 2, 3, CleaningActions::CancelDay};
    group = tag >= 11 && tag <= 15;
    if (group)
        code = groupCodes[tag - 11];
    else if (tag >= 1 && tag <= 7)
        code = singleCodes[tag - 1];
    else
        return false;
    return true;
}

}

int CleaningActions::refusalCode(const QString &cellText)
{
    for (int code = 0; code <= 3; ++code)
        if (cellText == BoardBuilder::baseLabel(code))
            return code + 9;
    return -1;
}

CleaningActions::Step CleaningActions::plan(int tag, const TRoomData &room, double day, const QString &cellText,
                                            double today)
{
    Step step;
    if (!(room.Arrival < day && day < room.Departure))
        return step;
    if (tag == RefusalTag) {
        if (day > today || cellText.isEmpty())
            return step;
        step.code = refusalCode(cellText);
        if (step.code < 0)
            return step;
        step.cellText = QStringLiteral("#") + cellText;
        step.act = true;
        return step;
    }
    // No item carries another Tag; one would do nothing.
    if (!codeOfTag(tag, step.code, step.group))
        return step;
    if (!step.group && step.code != CancelDay)
        step.cellText = BoardBuilder::actionText(step.code, QString());
    step.act = true;
    return step;
}

void CleaningActions::run(const Step &step, const RoomTable &rooms, int roomIndex, double day)
{
    if (!step.act)
        return;
    if (step.group)
        setGroupDay(rooms, roomIndex, day, step.code);
    else
        setDay(rooms.at(roomIndex).RoomNumber, day, step.code);
}

void CleaningActions::setDay(const QString &room, double day, int code)
{
    CleaningTable table(m_db);
    const std::optional<CleaningRow> row = table.find(room, day);
    if (row) {
        if (code == CancelDay)
            table.remove(row->actionId);
        else
            table.setAction(row->actionId, code);
    } else if (code != CancelDay) {
        table.insert(room, day, code, QString());
    }
}

void CleaningActions::setGroupDay(const RoomTable &rooms, int roomIndex, double day, int code)
{
    const double arrival = rooms.at(roomIndex).Arrival;
    CleaningTable table(m_db);
    for (const TRoomData &r : rooms.entries()) {
        if (r.Arrival != arrival || !(r.Departure > day))
            continue;
        if (code == CancelDay)
            table.removeDay(r.RoomNumber, day);
        else
            setDay(r.RoomNumber, day, code);
    }
}

void CleaningActions::cancelAll(int tag, const QString &room, double today)
{
    CleaningTable table(m_db);
    if (tag == 2)
        table.removeRoomFrom(room, today);
    else
        table.removeRoom(room);
}
