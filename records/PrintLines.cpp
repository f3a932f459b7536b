#include "PrintLines.h"
#include "AppError.h"
#include "Globals.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace Globals {

namespace {

const int Margin = 50;
const int BottomMargin = 100;
// Device units per inch, in which the margins above are counted. A multiple
// of 72 gives the 10-point font a whole pixel size, so that every character
// keeps its exact width and long lines stay in their columns.
const int Resolution = 360;

QString text(const char *greek, const char *english)
{
    return QString::fromUtf8(IsGreek() ? greek : english);
}

// The installed printer to print on; throws when there is none to use.
QString choosePrinter(const QString &name)
{
    if (!name.isEmpty()) {
        if (!QPrinterInfo::availablePrinterNames().contains(name))
            throw AppError(text("Ο εκτυπωτής \"%1\" δεν είναι εγκατεστημένος!", "Printer \"%1\" is not installed!").arg(name));
        return name;
    }
    if (!PrintToFile.isEmpty())
        return QString();
    // A fresh look-up each time: an empty name never means the printer of an earlier print.
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    if (!defaultName.isEmpty())
        return defaultName;
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw AppError(text("Δεν είναι εγκατεστημένος κανένας εκτυπωτής!", "No printer is installed!"));
    throw AppError(text("Δεν έχει οριστεί προεπιλεγμένος εκτυπωτής!", "No default printer is set!"));
}

AppError printingFailed()
{
    return AppError(text("Η εκτύπωση απέτυχε!", "Printing failed!"));
}

}

QVector<PrintPosition> PrintPositions(int lineCount, int lineHeight, int bottom)
{
    QVector<PrintPosition> positions;
    positions.reserve(lineCount);
    int page = 0;
    int y = Margin;
    for (int i = 0; i < lineCount; ++i) {
        y += lineHeight;
        if (y + lineHeight > bottom) {
            ++page;
            y = lineHeight + Margin;
        }
        positions.push_back({page, y});
    }
    return positions;
}

void PrintLines(bool pdf, const QString &title, bool bold, const QStringList &lines)
{
    const QString name = choosePrinter(pdf ? PrinterPdfName : PrinterName);

    QPrinter printer(QPrinter::HighResolution);
    if (PrintToFile.isEmpty()) {
        printer.setPrinterName(name);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintToFile);
    }
    printer.setResolution(Resolution);
    printer.setFullPage(true);   // coordinates from the paper's corner
    printer.setDocName(title);

    QPainter painter;
    if (!painter.begin(&printer))
        throw printingFailed();
    // The document is ended whatever happens while its pages are drawn.
    struct EndDocument {
        QPainter &painter;
        ~EndDocument()
        {
            if (painter.isActive())
                painter.end();
        }
    } endDocument{painter};

    const int bottom = qRound(printer.paperRect(QPrinter::DevicePixel).height()) - BottomMargin;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = qRound(qAbs(metrics.height()) * 1.2);

    const QVector<PrintPosition> positions = PrintPositions(lines.size(), lineHeight, bottom);
    int page = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (positions[i].page != page) {
            page = positions[i].page;
            if (!printer.newPage())
                throw printingFailed();
        }
        // The line's top left corner at (Margin, y): drawText takes the baseline.
        painter.drawText(QPoint(Margin, positions[i].y + metrics.ascent()), lines[i]);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw printingFailed();
}

}
