#pragma once
#include <QString>
#include <QVector>

class Database;
class RoomTable;
struct TRoomData;

// The Tags of the menu items that popCleaningAction runs.
namespace ActionTag {
enum Tag : int {
    Cleaning = 1,
    Towels = 2,
    Sheets = 3,
    TowelsSheets = 4,
    CancelDay = 5,
    DelayArrival = 6,
    EarlyDeparture = 7,
    GroupCleaning = 11,
    GroupTowels = 12,
    GroupSheets = 13,
    GroupTowelsSheets = 14,
    GroupCancelDay = 15,
    Refusal = 20,
};
}

// The Tags of the menu items that mnCancelAllClick runs.
namespace CancelAllTag {
enum Tag : int {
    All = 1,         // every row of the room
    FromToday = 2,   // the rows of today and later
};
}

// The cleaning actions of the board: what each menu Tag does to the selected
// room and day, and the statements that carry it out.
class CleaningActions {
public:
    // What one click asks for, once the Tag, the stay and the cell are known.
    struct Step {
        bool act = false;     // false: nothing happens, silently
        bool group = false;   // every room that arrived on the same day
        int code = 0;         // the action code to write
        QString cellText;     // the text for the selected cell (single actions)
        int shownCode = -1;   // a refusal: the code the cell showed, which the day must still hold
    };

    explicit CleaningActions(Database &db) : m_db(db) {}

    // Decides a click: Tag of the item, the selected room's entry, the day, the
    // selected cell's text and today. Acts only strictly inside the stay; a
    // refusal only of a plain label of a refusable code on today or earlier.
    static Step plan(int tag, const TRoomData &room, double day, const QString &cellText, double today);
    // The refused code of a cell that shows exactly the label of a refusable code; -1 otherwise.
    static int refusalCode(const QString &cellText);

    // Carries out a step for rooms.at(roomIndex) on day, in one write
    // transaction, while the rooms it writes (the room, or writtenGroup) still
    // hold the stays of rooms; else throws StayChanged with nothing written.
    void run(const Step &step, const RoomTable &rooms, int roomIndex, double day);
    // One room and day, inside run's transaction: the code of the day's rows
    // changes and their notes stay; a day without row gets one without note;
    // ActionCode::CancelDay deletes the day's rows.
    void setDay(const QString &room, double day, int code);
    // The rooms of the group of rooms.at(roomIndex), as rooms holds it, that an
    // action of day writes: every room of the same arrival that leaves after
    // day. Only their stays are checked; the others are left as they are.
    static QVector<TRoomData> writtenGroup(const RoomTable &rooms, int roomIndex, double day);
    // Every room of writtenGroup, as setDay does for one (notes stay);
    // ActionCode::CancelDay deletes their rows of the day.
    void setGroupDay(const RoomTable &rooms, int roomIndex, double day, int code);

    // Deletes the rows that a CancelAllTag names of the room of stay, while
    // it still holds stay; else throws StayChanged with nothing deleted.
    void cancelAll(int tag, const TRoomData &stay, double today);

private:
    Database &m_db;
};
