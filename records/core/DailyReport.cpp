/*
 * Fills a DailyReport::Data for one board day from three sources. The day's notes come from table
 * cleaning and the departures from table departures. The other lists are read back from the
 * board's cell texts by matching them against the current language's labels. The board is walked
 * across its rooms, by columns when vertical and by rows otherwise, with dayIndex picking the day.
 * The room lists are then sorted, and each arriving room gets a line of counts from the room
 * table.
 */
#include "DailyReport.h"
#include "BoardModel.h"
#include "CleaningTable.h"
#include "Database.h"
#include "DateValue.h"
#include "Departures.h"
#include "Globals.h"
#include "RoomTable.h"
#include "TextUtil.h"

#include <algorithm>

namespace {

QString roomText(const QString &roomNumber)
{
    return TextUtil::cutBytes(roomNumber, DailyReport::MaxRoomBytes);
}

}

void DailyReport::Data::clear()
{
    for (QStringList *list : {&FCleaningRooms, &FTowelRooms, &FSheetRooms, &FChangeRooms, &FDepartureRooms,
                              &FArrivalRooms, &FArrivalTexts, &FReportNotes})
        list->clear();
}

// The index is the day's whole-day distance from firstDate plus one. For example, with firstDate
// 100 and today 103, Tomorrow gives date 104 and index 5. SelectedCell runs the other way: index 5
// gives date 104.
DailyReport::Day DailyReport::dayForTag(int tag, double today, double firstDate, int selectedIndex)
{
    Day d;
    switch (tag) {
    case ReportTag::Tomorrow: d.date = today + 1; break;
    case ReportTag::Yesterday: d.date = today - 1; break;
    case ReportTag::SelectedCell:
        d.index = selectedIndex;
        d.date = firstDate + selectedIndex - 1;
        return d;
    default: d.date = today; break;
    }
    d.index = DateValue::wholeDays(d.date - firstDate) + 1;
    return d;
}

bool DailyReport::inRange(double day, const RoomTable &rooms)
{
    // Both the first and the last day count as inside.
    return !(day > rooms.lastDate() || day < rooms.firstDate());
}

QString DailyReport::outOfRangeMessage()
{
    return Globals::IsGreek() ? QStringLiteral("Η ημερομηνία έιναι εκτός ορίων!")
                              : QStringLiteral("Date is out of range!");
}

void DailyReport::build(Data &out, double day, int dayIndex, const BoardModel &board, bool vertical,
                        const RoomTable &rooms, Database &db)
{
    out.clear();

    for (const CleaningRow &r : CleaningTable(db).rowsOfDay(day))
        if (CleaningTable::isNote(r.note))
            out.FReportNotes << roomText(r.room) + QStringLiteral(" : ") + r.note;

    for (const QString &room : Departures::roomsOn(db, day))
        out.FDepartureRooms << roomText(room);

    const int lines = vertical ? board.colCount() : board.rowCount();
    for (int line = 1; line < lines; ++line) {
        QString text = vertical ? board.cell(line, dayIndex) : board.cell(dayIndex, line);
        const QString room = roomText(vertical ? board.cell(line, 0) : board.cell(0, line));
        if (room.isEmpty())
            continue;   // an empty entry would end the list it went into
        // The note mark stands in front of the action text.
        if (text.contains(QLatin1Char('*')))
            text.remove(0, 1);
        // The checks are separate ifs, so a cell joins every list whose label it equals.
        // Departures read from the board are appended after those from the table.
        if (text == Globals::CleaningLabel)
            out.FCleaningRooms << room;
        if (text == Globals::TowelsLabel)
            out.FTowelRooms << room;
        if (text == Globals::SheetsLabel)
            out.FSheetRooms << room;
        if (text == Globals::TowelsSheetsLabel)
            out.FChangeRooms << room;
        if (text == Globals::DepartureLabel)
            out.FDepartureRooms << room;
        if (text == Globals::ArrivalLabel)
            out.FArrivalRooms << room;
    }

    for (QStringList *list : {&out.FCleaningRooms, &out.FTowelRooms, &out.FSheetRooms, &out.FChangeRooms,
                              &out.FDepartureRooms, &out.FArrivalRooms})
        SortRoomList(*list);

    // With no arrival a single blank line stands for the empty list.
    if (out.FArrivalRooms.isEmpty())
        out.FArrivalTexts << QStringLiteral("  ");
    // The arrival lines follow the sorted order of FArrivalRooms.
    for (const QString &room : qAsConst(out.FArrivalRooms)) {
        bool doubleBed = false;
        // The room number follows the baby and persons columns. A double-bed wish appends " D", or
        // " Δ" in Greek.
        QString line = GetArrivalText(rooms, room, doubleBed) + room;
        if (doubleBed)
            line += Globals::IsGreek() ? QStringLiteral(" Δ") : QStringLiteral(" D");
        out.FArrivalTexts << line;
    }
}

void DailyReport::SortRoomList(QStringList &list)
{
    // Length and bytes of the UTF-8 form, as the room numbers are stored.
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        const QByteArray x = a.toUtf8();
        const QByteArray y = b.toUtf8();
        if (x.size() != y.size())
            return x.size() < y.size();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
            return static_cast<unsigned char>(c) < static_cast<unsigned char>(d);
        });
    });
}

QString DailyReport::GetArrivalText(const RoomTable &rooms, const QString &roomNumber, bool &doubleBed)
{
    const int index = rooms.findRoom(roomNumber);
    // Index 0 means the room is not in the table, so at(0) is never read.
    if (index == 0) {
        doubleBed = false;
        return QStringLiteral("  ");
    }
    const TRoomData &r = rooms.at(index);
    // When there are no babies, six blanks fill the baby column so the persons column stays in
    // place. The whole text is cut to 40 bytes.
    QString text = r.BookBaby > 0 ? QStringLiteral("   %1  ").arg(r.BookBaby) : QStringLiteral("      ");
    text += QStringLiteral("   %1  ").arg(r.BookPax);
    doubleBed = r.DoubleBed;
    return TextUtil::cutBytes(text, 40);
}
