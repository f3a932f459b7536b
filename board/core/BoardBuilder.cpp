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
#include <optional>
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

namespace {

// The label a row of code shows over the cell's text; none for a code
// without one (a note alone, the codes of the history).
std::optional<QString> labelOf(int code)
{
    if (ActionCode::isRefusable(code))
        return BoardBuilder::baseLabel(code);
    if (ActionCode::isRefused(code))
        return QStringLiteral("#") + BoardBuilder::baseLabel(ActionCode::baseOf(code));
    switch (code) {
    case ActionCode::RoomChange: return Globals::RoomChangeLabel;
    case ActionCode::DelayedArrival: return Globals::DelayArrivalLabel;
    case ActionCode::EarlyDeparture: return Globals::EarlyDepartureLabel;
    default: return std::nullopt;
    }
}

}

QString BoardBuilder::actionText(int code, const QString &current)
{
    return labelOf(code).value_or(current);
}

int BoardBuilder::shownAction(const QVector<CleaningRow> &rows)
{
    int shown = -1;
    for (const CleaningRow &row : rows)
        if (labelOf(row.action))
            shown = row.action;
    return shown;
}

namespace {

// The text number of each cell text the build computes, by action code, note
// and the text the cell held (a marker, or none): a board meets few of them.
class CellTexts {
public:
    explicit CellTexts(BoardModel::Build &grid)
        : m_grid(grid)
    {
    }
    int number(int code, bool hasNote, int current)
    {
        const bool kept = code >= 0 && code < Codes && current >= -1 && current < Currents;
        const size_t key = kept ? (size_t(current + 1) * Codes + size_t(code)) * 2 + hasNote : 0;
        if (kept && m_known[key] != Unknown)
            return m_known[key];
        // A day of several rows (written so by hand, or by two desks before the
        // day was locked) shows the last label of its rows and one note mark
        // when any of them has a note: the mark of an earlier row stays, and
        // is never doubled, so that the readers of the cell find the label.
        QString text = current < 0 ? QString() : m_grid.text(current);
        const bool earlierNote = text.startsWith(QLatin1Char('*'));
        if (earlierNote)
            text.remove(0, 1);
        text = BoardBuilder::actionText(code, text);
        if (hasNote || earlierNote)
            text.prepend(QLatin1Char('*'));
        const int n = m_grid.textNumber(TextUtil::cutBytes(text, MaxCellBytes));
        if (kept)
            m_known[key] = n;
        return n;
    }

private:
    static constexpr int Codes = 32;
    static constexpr int Currents = 64;
    static constexpr int Unknown = -2;
    BoardModel::Build &m_grid;
    std::vector<int> m_known = std::vector<int>(size_t(Currents + 1) * Codes * 2, Unknown);
};

}

BoardBuilder::Result BoardBuilder::build(BoardModel &model, const RoomTable &rooms, Database &db, bool vertical,
                                         const std::function<void()> &shown)
{
    Result result;
    const double first = rooms.firstDate();
    const double last = rooms.lastDate();
    if (rooms.count() == 0 || first == 0 || last == 0 || first == RoomTable::NoFirstDate) {
        BoardModel::Build empty(1, 1, false);
        model.show(empty);
        if (shown)
            shown();
        return result;
    }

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
    // A room left off for its dates is still a room: its rows stay undrawn, and
    // do not send every rebuild to look for orphans.
    for (const QString &room : rooms.unreadable()) {
        const QByteArray number = room.toUtf8();
        lineOf.emplace(std::string(number.constData(), number.size()), 0);
    }

    // Built aside: a read that fails leaves the board shown as it was. Each
    // booked room is one line, its days the places along it.
    BoardModel::Build grid(vertical ? booked + 1 : days + 1, vertical ? days + 1 : booked + 1, !vertical);
    // The markers' numbers first, so that the cell texts over them are remembered.
    const int arrival = grid.textNumber(Globals::ArrivalLabel);
    const int departure = grid.textNumber(Globals::DepartureLabel);
    // Each line's departure place while its marker waits: it goes in after the
    // rows, so that the rows of a stay, read in day order, are added at the end
    // of their line. A row on that day takes the marker's place as it would
    // take it written first.
    std::vector<int> departureAt(size_t(booked + 1), -1);
    int k = 0;
    for (const TRoomData &r : rooms.entries()) {
        if (r.Arrival <= 0)
            continue;
        ++k;
        // Room for the stay's days (a stay into a far year takes more as it fills).
        const int stay = DateValue::wholeDays(r.Departure) - DateValue::wholeDays(r.Arrival) + 2;
        grid.reserveLine(k, qMin(stay, 4096));
        grid.put(k, 0, grid.textNumber(r.RoomNumber));
        const int arrivalAt = DateValue::wholeDays(r.Arrival) - firstDay + 1;
        const int departureDay = DateValue::wholeDays(r.Departure) - firstDay + 1;
        grid.put(k, arrivalAt, arrival);
        if (departureDay > arrivalAt)
            departureAt[size_t(k)] = departureDay;
        else
            grid.put(k, departureDay, departure);   // over the arrival, as written after it
    }

    // The day headers are computed when the view asks for them: a board may
    // span centuries, and the names stay those of this build's language.
    grid.setComputedHeaders(vertical, [names = headerDayNames(), first](int n) {
        return dayHeaderText(names, first + n - 1);
    });

    CellTexts texts(grid);
    bool unknownRoom = false;
    {
        RowCursor q(db, CleaningTable::SelectAll);
        std::string room;   // the room of the row before, and its line
        int line = -1;
        while (q.next()) {
            result.readCleaning = true;
            const int code = q.integer(3);
            const bool hasNote = q.byteLength(4) > 0 && CleaningTable::isNote(q.utf8(4));
            if (code == ActionCode::NoteOnly && !hasNote)
                continue;
            const QByteArray number = q.utf8(1);
            if (line < 0 || room.size() != size_t(number.size()) || room.compare(0, room.size(), number.constData(), number.size()) != 0) {
                room.assign(number.constData(), number.size());
                const auto found = lineOf.find(room);
                line = found == lineOf.end() ? -1 : found->second;
            }
            if (line < 0) {
                unknownRoom = true;
                continue;
            }
            if (line == 0)
                continue;   // a free room's row stays, undrawn
            // Outside the board (any day count, however large): neither drawn nor deleted.
            const double date = q.real(2);
            if (!(date >= firstDay && date < double(firstDay) + days))
                continue;
            const int dayIndex = DateValue::wholeDays(date) - firstDay + 1;
            int current = grid.cellText(line, dayIndex);
            if (dayIndex == departureAt[size_t(line)]) {
                current = departure;
                departureAt[size_t(line)] = -1;
            }
            grid.put(line, dayIndex, texts.number(code, hasNote, current));
        }
    }
    for (int line = 1; line <= booked; ++line)
        if (departureAt[size_t(line)] > 0)
            grid.put(line, departureAt[size_t(line)], departure);
    result.empty = false;
    model.show(grid);
    if (shown)
        shown();
    // Only a row of a room that memory does not know can be an orphan; the
    // database decides whether it is one, in one statement, against table
    // rooms as it stands now: the room table in memory may be older than
    // another desk's new room.
    if (unknownRoom)
        CleaningTable(db).removeOrphans();
    return result;
}
