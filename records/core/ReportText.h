#pragma once
#include <QString>
#include <QStringList>

// The printed daily cleaning report: plain text lines in fixed-pitch columns,
// always in Greek. Columns are padded by characters, so that Greek room
// numbers and the double-bed mark keep every column under its heading.
class ReportText {
public:
    // The six columns in the order of the report window.
    enum Column {
        Cleaning,
        Towels,
        Sheets,
        Changes,
        Departures,
        Arrivals,
        ColumnCount
    };

    struct Input {
        double reportDate = 0;
        QString remark;                    // as typed; blank prints no remark block
        QStringList rooms[ColumnCount];    // the window's copies; Arrivals holds the arrival lines
        int memoLines[ColumnCount] = {};   // lines the window's column memos hold
        QStringList notices;               // the note lines as the window holds them
    };

    static QStringList lines(const Input &input);

    // The entries a column shows: the room lists up to their first empty entry,
    // the arrival lines up to the first blank one.
    static QStringList columnLines(const QStringList &places, bool arrivalLines);
    // The lines of a memo's text, a final line break ending the last line.
    static QStringList memoLines(const QString &text);
    // Right-aligns a text in a field of width characters; a longer text is kept whole.
    static QString padLeft(const QString &text, int width);

    static const QString Header;
};
