#pragma once
#include <QString>
#include <QStringList>

class BoardModel;
class Database;
class RoomTable;

// The Tags of the Report menu's items: the report day.
namespace ReportTag {
enum Tag : int {
    Today = 1,
    Tomorrow = 2,
    Yesterday = 3,
    SelectedCell = 4,   // the day of the board's selected cell
};
}

// The daily cleaning report's data: for one day of the board, the rooms to
// clean, to get towels, sheets, or both, the departing and arriving rooms with
// their arrival lines, and the day's notes. The lists are read back from the
// board's cell texts in the current language, from table departures and from
// the notes of table cleaning.
class DailyReport {
public:
    // The lists of the last report; the main window keeps them until the next one.
    struct Data {
        QStringList FCleaningRooms;
        QStringList FTowelRooms;
        QStringList FSheetRooms;
        QStringList FChangeRooms;
        QStringList FDepartureRooms;
        QStringList FArrivalRooms;
        QStringList FArrivalTexts;   // one line per arriving room; a single blank line when none
        QStringList FReportNotes;    // "room : note", one per noted row
        void clear();
    };

    // The report day of a menu item's ReportTag and the board index of that day.
    struct Day {
        double date = 0;
        int index = 0;
    };
    static Day dayForTag(int tag, double today, double firstDate, int selectedIndex);

    // True when the day lies on the board (its first to its last day).
    static bool inRange(double day, const RoomTable &rooms);
    static QString outOfRangeMessage();   // in the current language

    // Empties the lists and fills them for the day whose board index is dayIndex.
    static void build(Data &out, double day, int dayIndex, const BoardModel &board, bool vertical,
                      const RoomTable &rooms, Database &db);

    // Shorter room numbers first; of equal length in byte order; equal ones keep their order.
    static void SortRoomList(QStringList &list);
    // The baby and persons columns of a room's arrival line, and its double-bed wish;
    // "  " and no double bed for a room that is not in the table.
    static QString GetArrivalText(const RoomTable &rooms, const QString &roomNumber, bool &doubleBed);

    static constexpr int MaxRoomBytes = 16;
};
