#pragma once
#include "Globals.h"
#include <QString>
#include <QStringList>
#include <optional>

class Database;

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

    // Stores the answer of the board's note dialog, blanks trimmed at both ends,
    // as writeDayNote does, on the stay that the board showed. An empty answer is stored too.
    bool writeCellNote(const QString &room, double day, const QString &answer, const QStringList &readBefore,
                       const TRoomData &shown);
    // Writes a note on the rows that a room's day holds when the write runs
    // (their actions stay) or, when the day has none, on a new note-only row:
    // the day is read again in the write's transaction, as another desk may
    // have deleted or replaced the row that the dialog showed. readBefore are
    // the day's notes as read before the dialog (dayNotes): when the day now
    // holds a note that is none of them, another desk wrote it meanwhile and
    // the write would lose it; nothing is written then, and the result is false.
    // With shown (a note of the board's cell), the room must still hold the
    // stay the board showed, else StayChanged is thrown with nothing written.
    bool writeDayNote(const QString &room, double day, const QString &note, const QStringList &readBefore,
                      const std::optional<TRoomData> &shown = std::nullopt);
    // The notes of a room's day, one a row (see CleaningTable::dayNotes).
    QStringList dayNotes(const QString &room, double day);
    // Another desk wrote a note on the day while the note dialog was open:
    // the note typed, which was not stored, is given back in the message.
    static QString changedMeanwhileMessage(const QString &room, const QString &dateText, const QString &typed, bool greek);
    // Clears the note of every row of a room's day; their actions stay. The
    // room must still hold shown, the stay the board showed, else StayChanged
    // is thrown with nothing cleared.
    void clearDayNote(const QString &room, double day, const TRoomData &shown);
    // The note of a room's day; empty when the day has no row.
    QString noteOf(const QString &room, double day);

private:
    Database &m_db;
};
