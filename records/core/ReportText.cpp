/*
 * Builds the printed cleaning report as a list of text lines from an Input. The report has a date
 * line, a remark block only when the trimmed remark is not blank, the header and a rule, then one
 * row per index up to the longest column memo. A totals row and a room sum that leaves out
 * arrivals follow, then the notices. padLeft, memoLines and columnLines are the helpers that shape
 * the column texts.
 */
#include "ReportText.h"
#include "DateValue.h"
#include "TextUtil.h"

const QString ReportText::Header = QStringLiteral(
    " Καθάρισμα    Πετσέτες    Σεντόνια  Πετσε/Σεντ  Αναχωρήσεις  Μωρό Άτομα Αφίξεις");

namespace {

const QString Rule = QString(79, QLatin1Char('-'));
const QString Blank = QStringLiteral(" ");

// A room entry takes width + 4 characters: two spaces, the room right-aligned in width, then two
// spaces. An empty entry is all blanks, so with width 8 either case takes 12 characters.
QString roomPiece(const QString &room, int width)
{
    if (room.isEmpty())
        return QString(width + 4, QLatin1Char(' '));
    return QStringLiteral("  ") + ReportText::padLeft(room, width) + QStringLiteral("  ");
}

}

QString ReportText::padLeft(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

QStringList ReportText::memoLines(const QString &text)
{
    // Without this check, split would give one empty line for empty text.
    if (text.isEmpty())
        return {};
    // For example "101\n102\n" splits into "101", "102" and "". Dropping the last element leaves
    // two lines, while an empty line in the middle is kept.
    QStringList result = text.split(QLatin1Char('\n'));
    if (result.last().isEmpty())
        result.removeLast();
    return result;
}

QStringList ReportText::columnLines(const QStringList &places, bool arrivalLines)
{
    QStringList result;
    for (const QString &place : places) {
        // Entries after the first empty one are never shown, even when they are not empty.
        if (arrivalLines ? TextUtil::trimBlanksAndControls(place).isEmpty() : place.isEmpty())
            break;
        result << place;
    }
    return result;
}

QStringList ReportText::lines(const Input &in)
{
    int rows = 0;
    int sum = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        // The row count is the largest memo count of the six columns, arrivals included. A column
        // with fewer entries prints blanks, because value(i) gives an empty string past the end of
        // its list.
        rows = qMax(rows, in.memoLines[c]);
        // Arrival lines are not rooms to clean, so the total room count leaves them out.
        if (c != Arrivals)
            sum += in.memoLines[c];
    }

    QStringList out;
    out << QStringLiteral("Ημερομηνία καθαρισμών : ") + DateValue::shortDateText(in.reportDate);
    out << Blank;
    const QString remark = TextUtil::trimBlanksAndControls(in.remark);
    if (!remark.isEmpty())
        out << QStringLiteral("Παρατηρήσεις") << QString(12, QLatin1Char('-')) << remark << Blank;
    out << Header << Rule;
    for (int i = 0; i < rows; ++i) {
        QString row;
        for (int c = Cleaning; c <= Changes; ++c)
            row += roomPiece(in.rooms[c].value(i), 8);
        row += roomPiece(in.rooms[Departures].value(i), 9);
        const QString arrival = in.rooms[Arrivals].value(i);
        // An arrival line is right-aligned in 18 characters, but a missing one takes only 12
        // blanks, since nothing follows it on the row.
        row += arrival.isEmpty() ? QString(12, QLatin1Char(' ')) : padLeft(arrival, 18);
        out << row;
    }
    out << Blank << Rule;
    out << QString::asprintf("%10d  %10d  %10d  %10d  %10d  %18d", in.memoLines[Cleaning], in.memoLines[Towels],
                             in.memoLines[Sheets], in.memoLines[Changes], in.memoLines[Departures],
                             in.memoLines[Arrivals]);
    out << Rule;
    out << QStringLiteral("Σύνολο δωματίων : %1  ").arg(sum);
    out << Rule << Blank << Blank;
    out << in.notices;
    return out;
}
