#pragma once
#include <QString>

class Database;
class RoomTable;
struct TRoomData;

// The cleaning actions of the board: what each menu Tag does to the selected
// room and day, and the statements that carry it out.
class CleaningActions {
public:
    static constexpr int CancelDay = 5;   // the code that deletes the day's row

    // What one click asks for, once the Tag, the stay and the cell are known.
    struct Step {
        bool act = false;     // false: nothing happens, silently
        bool group = false;   // every room that arrived on the same day
        int code = 0;         // the action code to write
        QString cellText;     // the text for the selected cell (single actions)
    };

    explicit CleaningActions(Database &db) : m_db(db) {}

    // Decides a click: Tag of the item, the selected room's entry, the day, the
    // selected cell's text and today. Acts only strictly inside the stay; a
    // refusal only of a plain label of codes 0 to 3 on today or earlier.
    static Step plan(int tag, const TRoomData &room, double day, const QString &cellText, double today);
    // The refused code (9 to 12) of a cell that shows exactly a label of codes 0 to 3; -1 otherwise.
    static int refusalCode(const QString &cellText);

    // Carries out a step for rooms.at(roomIndex) on day.
    void run(const Step &step, const RoomTable &rooms, int roomIndex, double day);
    // One room and day: the code of the day's row changes and its note stays; a
    // day without row gets one without note; CancelDay deletes the row.
    void setDay(const QString &room, double day, int code);
    // Every room that arrived with rooms.at(roomIndex) and leaves after day, as
    // setDay does for one (notes stay); CancelDay deletes their rows of the day.
    void setGroupDay(const RoomTable &rooms, int roomIndex, double day, int code);

    // Deletes every row of a room (Tag 1) or its rows of today and later (Tag 2).
    void cancelAll(int tag, const QString &room, double today);

private:
    Database &m_db;
};
