#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <QSqlQuery>

class Database;

// One row of table cleaning: the action and the note of one room on one day.
struct CleaningRow {
    int actionId = 0;
    QString room;
    double day = 0;
    int action = 0;
    QString note;
};

// The statements on table cleaning, one at a time on the given connection,
// each with bound parameters. One statement serves every caller that needs it.
class CleaningTable {
public:
    explicit CleaningTable(Database &db) : m_db(db) {}

    // What counts as a note, one rule for the board's "*", the note box, the
    // notes page and the checks of the writes, the same on both engines: a
    // text that holds a character above U+0020 (not a blank, not a control),
    // as the note box keeps an answer. A note of blanks is none: MySQL's
    // comparison calls it empty and SQLite's does not, so no statement decides.
    static bool isNote(const QString &text);
    // The same rule on the text's UTF-8 bytes (the board reads them so).
    static bool isNote(const QByteArray &utf8);

    // Every row, in the columns of CleaningRow; the board reads it through its own cursor.
    static const char *const SelectAll;

    // The rows of a room and day, in the order they were written. With lock,
    // read in the caller's write transaction (Database::writeTransaction) for
    // a change of that day: on MySQL the reading locks the day until the
    // commit, and waits for another desk's insert of the day that is not yet
    // committed, so that the change finds that row instead of inserting a
    // second one.
    QVector<CleaningRow> dayRows(const QString &room, double day, bool lock);
    // The notes of those rows, one text a row (empty for a row without a note).
    QStringList dayNotes(const QString &room, double day, bool lock);
    void insert(const QString &room, double day, int action, const QString &note);
    void setNote(int actionId, const QString &note);   // the action stays
    // Every row of a room and day: a day may hold several (written so by hand,
    // or by two desks before the day was locked), and the board shows them all.
    void setDayAction(const QString &room, double day, int action);          // the notes stay
    void setDayNote(const QString &room, double day, const QString &note);   // the actions stay
    // Every row of a room and day.
    void removeDay(const QString &room, double day);
    // Every row of a room.
    void removeRoom(const QString &room);
    // The rows of a room from a day on (that day included).
    void removeRoomFrom(const QString &room, double day);
    // Every row with a note (isNote), by day and then by natural room order (9 before 10).
    QVector<CleaningRow> notes();
    // Every row in the columns and the order of the export file "Tersolins.txt".
    QSqlQuery exportRows();

    // The room and note of every row of a day, in the order the rows were written
    // (so that a report reads the same on both engines); action and id are not read.
    QVector<CleaningRow> rowsOfDay(double day);

    // A row of the action alone: insert()'s twin that names no note, so that
    // the row takes the column's default (empty) note.
    void insertAction(const QString &room, double day, int action);
    // Every row of room from goes to room to.
    void moveRoom(const QString &from, const QString &to);
    // The rows whose room table rooms no longer holds, checked against the table
    // as it stands now; a note-only row without a note is never deleted.
    void removeOrphans();

private:
    Database &m_db;
};
