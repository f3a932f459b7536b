#pragma once
#include "ActionCode.h"
#include <QString>
#include <QStringList>
#include <QVector>

class BoardModel;
class Database;

// The history of one room, day by day, from the first to the last day of its
// rows in table archive, at most the latest MaxDays days.
class HistoryDays {
public:
    static constexpr int MaxDays = 732;

    // Reads the room's archive rows and works out the span and each day's code.
    void load(Database &db, const QString &roomNumber);

    double first() const { return m_first; }
    double last() const { return m_last; }
    int count() const { return m_count; }
    // True when the history was longer than MaxDays and only its latest days are kept.
    bool wasCut() const { return m_cut; }
    // The code of day n of the span (1..MaxDays).
    int code(int n) const { return m_codes.value(n - 1, ActionCode::NoRow); }

    // Puts the history into a two-column string grid under the column title:
    // only the title row when the span is a single day.
    void fillGrid(BoardModel &grid, const QString &columnTitle) const;
    // A grid of the title row alone.
    static void clearGrid(BoardModel &grid, const QString &columnTitle);
    // Every room number of table rooms, in natural order, for the room list.
    static QStringList roomNumbers(Database &db);

    // The text of an action code in the current language.
    static QString codeText(int code);
    static QString tooLongMessage();

private:
    QVector<int> m_codes = QVector<int>(MaxDays, ActionCode::NoRow);
    double m_first = 0;
    double m_last = 0;
    int m_count = 0;
    bool m_cut = false;
};
