#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace Globals {

// Prints text lines one under the other in "Courier New" 10 point as a print
// job named title: on the printer of PrinterPdfName when pdf is set, otherwise
// on that of PrinterName; an empty name means the system's default printer.
// Throws AppError naming the printer when it is not installed, or when there
// is no default printer to fall back on.
void PrintLines(bool pdf, const QString &title, bool bold, const QStringList &lines);

// Where PrintLines puts line i: on which page (from 0) and at which top y, in
// device units, for a line height and a bottom limit (the paper's height - 100).
struct PrintPosition {
    int page;
    int y;
};
QVector<PrintPosition> PrintPositions(int lineCount, int lineHeight, int bottom);

}
