#pragma once
#include "Globals.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class Database;
struct CleaningRow;

// What a note box showed of a room's day, and what its desk had read of the
// day before the box opened: the box's answer is written against these.
struct NoteBox {
    QString room;
    double day = 0;
    // The day's notes as read before the box opened: on the board one a row
    // (empty for a row without a note; none for a day without a row), on the
    // notes page the notes that the list showed of the day.
    QStringList read;
    // The notes that the box showed: a changed answer replaces these.
    QStringList shown;
    // The box's text: the notes shown, each once, joined (Notes::joined).
    QString text() const;
    // The stay the board showed, for the board's box: the write checks that
    // the room still holds it (StayChanged). None on the notes page.
    std::optional<TRoomData> stay;
};

// Notes on the board's days: a note lives in the cleaning_note of the day's row;
// a day with a note and no action has a row with code ActionCode::NoteOnly.
// A day may hold several rows; its note, as the board's "*" marks it, is made
// of the rows' notes (CleaningTable::isNote).
class Notes {
public:
    explicit Notes(Database &db) : m_db(db) {}

    // Title and prompt of the note dialog; the board's dialog is Greek in every language.
    static QString dialogTitle(const QString &room, const QString &dateText, bool greek);
    static QString dialogPrompt(bool greek);
    // The most characters that the note box's line holds (a line edit's most):
    // it shows a longer note cut to them.
    static constexpr int BoxLength = 32767;
    // The box's prompt over a text: dialogPrompt, and for a text longer than
    // the box holds, a line saying what the box shows of it and what OK does.
    static QString boxPrompt(const QString &text, bool greek);
    // Whether the answer of a box over text leaves the text as it was: equal to
    // it, or to what the box could show of a longer text (the whole note stays).
    static bool unchanged(const QString &text, const QString &answer);
    // Notes may be written from the arrival day to the departure day, both included.
    static bool dayTakesNote(const TRoomData &room, double day);

    // The notes of a day's rows (CleaningTable::isNote), each once, in the order
    // the rows were written: the day's note as the board's "*" marks it.
    static QStringList shownNotes(const QStringList &dayNotes);
    // Several notes as one text, separated by " / "; one note stays as it is.
    static QString joined(const QStringList &notes);

    // The board's note box on a room's day: every note of the day, read now.
    NoteBox cellBox(const QString &room, double day);
    // The notes page's box on one entry of its list: the entry's note, with
    // the notes that the list showed of the entry's day as read.
    static NoteBox listBox(const CleaningRow &entry, const QVector<CleaningRow> &listed);

    // Stores the answer of the board's note box: when it changes the box's
    // text (unchanged), with blanks trimmed at both ends, as writeDayNote does.
    bool writeCellNote(const NoteBox &box, const QString &answer);
    // Writes the answer of a note box on the rows that the room's day holds
    // when the write runs; their actions stay. The day is read again in the
    // write's transaction, as another desk may have changed it meanwhile.
    // - An answer that leaves the box's text unchanged (also Cancel) changes nothing that
    //   another desk changed: the day stays as it is, except that a day which
    //   had no row and still has none gets a note-only row with that text.
    // - A changed answer replaces the notes that the box showed, and goes on
    //   the rows without a note (or, when the day has no row, on a new
    //   note-only row unless the answer is empty);
    //   a row's note that the desk had read but the box did not show stays.
    //   When the day now holds a note that the desk had not read, another desk
    //   wrote it meanwhile and the write would lose it: nothing is written
    //   then, and the result is false.
    // With box.stay, the room must still hold that stay, else StayChanged is
    // thrown with nothing written. Without it (the notes page), a note that
    // would need a new row is written only while the room holds a stay that
    // takes the day; else StayChanged too.
    bool writeDayNote(const NoteBox &box, const QString &answer);
    // The notes of a room's day, one a row (see CleaningTable::dayNotes).
    QStringList dayNotes(const QString &room, double day);
    // Another desk wrote a note on the day while the note dialog was open:
    // the note typed, which was not stored, is given back in the message.
    static QString changedMeanwhileMessage(const QString &room, const QString &dateText, const QString &typed, bool greek);
    // The sentence that gives a typed note back when it was not stored.
    static QString notStoredText(const QString &typed, bool greek);
    // Clears the note of every row of a room's day; their actions stay. The
    // room must still hold shown, the stay the board showed, else StayChanged
    // is thrown with nothing cleared.
    void clearDayNote(const QString &room, double day, const TRoomData &shown);
    // The note of a room's day as the board's "*" marks it (joined when the
    // day's rows hold several); empty when the day has no note.
    QString noteOf(const QString &room, double day);

private:
    Database &m_db;
};
