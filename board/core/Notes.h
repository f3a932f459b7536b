#pragma once
#include "CleaningTable.h"

#include <QString>
#include <optional>

class Database;
struct TRoomData;

// Notes on the board's days: a note lives in the cleaning_note of the day's row;
// a day with a note and no action has a row with code ActionCode::NoteOnly.
class Notes {
public:
    explicit Notes(Database &db) : m_db(db) {}

    // Title and prompt of the note dialog; the board's dialog is Greek in every language.
    static QString dialogTitle(const QString &room, const QString &dateText, bool greek);
    static QString dialogPrompt(bool greek);
    // Notes may be written from the arrival day to the departure day, both included.
    static bool dayTakesNote(const TRoomData &room, double day);

    // Stores the answer of the board's note dialog, blanks trimmed at both ends:
    // on the day's row (its action stays) or, when the day has none, on a new
    // note-only row. An empty answer is stored too.
    void writeCellNote(const std::optional<CleaningRow> &dayRow, const QString &room, double day,
                       const QString &answer);
    // The note of a room's day; empty when the day has no row.
    QString noteOf(const QString &room, double day);

private:
    Database &m_db;
};
