#include "CleaningActions.h"
#include "ActionCode.h"
#include "BoardBuilder.h"
#include "CleaningTable.h"
#include "Globals.h"
#include "RoomTable.h"
#include "StayChanged.h"
#include "Transaction.h"

namespace {

// The Tags Cleaning to EarlyDeparture act on the selected room, GroupCleaning
// to GroupCancelDay on its group; each list is in the order of its Tags.
bool codeOfTag(int tag, int &code, bool &group)
{
    using namespace ActionCode;
    static const int singleCodes[] = {Cleaning, Towels, Sheets, TowelsSheets, CancelDay, DelayedArrival,
                                      EarlyDeparture};
    static const int groupCodes[] = {Cleaning, Towels, Sheets, TowelsSheets, CancelDay};
    group = tag >= ActionTag::GroupCleaning && tag <= ActionTag::GroupCancelDay;
    if (group)
        code = groupCodes[tag - ActionTag::GroupCleaning];
    else if (tag >= ActionTag::Cleaning && tag <= ActionTag::EarlyDeparture)
        code = singleCodes[tag - ActionTag::Cleaning];
    else
        return false;
    return true;
}

}

int CleaningActions::refusalCode(const QString &cellText)
{
    for (int code = ActionCode::Cleaning; ActionCode::isRefusable(code); ++code)
        if (cellText == BoardBuilder::baseLabel(code))
            return ActionCode::refused(code);
    return -1;
}

CleaningActions::Step CleaningActions::plan(int tag, const TRoomData &room, double day, const QString &cellText,
                                            double today)
{
    Step step;
    if (!(room.Arrival < day && day < room.Departure))
        return step;
    if (tag == ActionTag::Refusal) {
        if (day > today || cellText.isEmpty())
            return step;
        step.code = refusalCode(cellText);
        if (step.code < 0)
            return step;
        step.cellText = QStringLiteral("#") + cellText;
        step.shownCode = ActionCode::baseOf(step.code);
        step.act = true;
        return step;
    }
    // No item carries another Tag; one would do nothing.
    if (!codeOfTag(tag, step.code, step.group))
        return step;
    if (!step.group && step.code != ActionCode::CancelDay)
        step.cellText = BoardBuilder::actionText(step.code, QString());
    step.act = true;
    return step;
}

void CleaningActions::run(const Step &step, const RoomTable &rooms, int roomIndex, double day)
{
    if (!step.act)
        return;
    // All or nothing: a group action that fails at one of its rooms (another
    // desk holding that room's row, or having changed its stay) leaves the
    // others as they were too. The write transaction keeps each day as read
    // until the commit.
    inWriteTransaction(m_db, [&] {
        StayChanged::check(m_db, step.group ? writtenGroup(rooms, roomIndex, day) : QVector<TRoomData>{rooms.at(roomIndex)});
        // A refusal refuses the action the cell showed: the day's rows, read
        // by the board's own rule, must still show it.
        if (step.shownCode >= 0) {
            const QString &room = rooms.at(roomIndex).RoomNumber;
            if (BoardBuilder::shownAction(CleaningTable(m_db).dayRows(room, day, true)) != step.shownCode)
                throw StayChanged(room, day);
        }
        if (step.group)
            setGroupDay(rooms, roomIndex, day, step.code);
        else
            setDay(rooms.at(roomIndex).RoomNumber, day, step.code);
    });
}

void CleaningActions::setDay(const QString &room, double day, int code)
{
    CleaningTable table(m_db);
    // Every row of the day, whether it has one or several; a deletion waits
    // on MySQL for another desk's insert of the day like a locking read.
    if (code == ActionCode::CancelDay)
        table.removeDay(room, day);
    else if (!table.dayNotes(room, day, true).isEmpty())
        table.setDayAction(room, day, code);
    else
        table.insert(room, day, code, QString());
}

QVector<TRoomData> CleaningActions::writtenGroup(const RoomTable &rooms, int roomIndex, double day)
{
    const double arrival = rooms.at(roomIndex).Arrival;
    QVector<TRoomData> written;
    for (const TRoomData &r : rooms.entries())
        if (r.Arrival == arrival && r.Departure > day)
            written.push_back(r);
    return written;
}

void CleaningActions::setGroupDay(const RoomTable &rooms, int roomIndex, double day, int code)
{
    for (const TRoomData &r : writtenGroup(rooms, roomIndex, day))
        setDay(r.RoomNumber, day, code);
}

void CleaningActions::cancelAll(int tag, const TRoomData &stay, double today)
{
    inWriteTransaction(m_db, [&] {
        StayChanged::check(m_db, {stay});
        CleaningTable table(m_db);
        if (tag == CancelAllTag::FromToday)
            table.removeRoomFrom(stay.RoomNumber, today);
        else
            table.removeRoom(stay.RoomNumber);
    });
}
