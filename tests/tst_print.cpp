/*
 * Tests that the report builder lays the cleaning report out in fixed-width columns under its
 * heading, that print positions step down a page and break onto new pages, and that
 * Globals::PrintLines sends lines to a PDF file or a named system printer. When the chosen printer
 * is not installed, it throws an AppError whose message follows Globals::Language. The text tests
 * compare ReportText::lines with literal strings. The PDF tests redirect output to a file in the
 * temporary folder, then read it back through pdfPageLines and through the word boxes that
 * pdftotext reports. Globals is shared state, so fixtures and tests set the fields they need
 * before each print.
 */
#include "TestSupport.h"
#include "AppError.h"
#include "DateValue.h"
#include "Globals.h"
#include "PrintLines.h"
#include "ReportText.h"

#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <thread>

namespace {

// Drops trailing blanks and the blank lines, as a PDF's text gives them back.
QStringList visible(const QStringList &lines)
{
    QStringList out;
    // The loop variable is a copy, so chopping it leaves the caller's list untouched.
    for (QString line : lines) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        // A line of only spaces, like the report's " " spacer lines, ends up empty here and is
        // dropped.
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

// The top of each printed line, in points, page by page.
struct PageBoxes {
    double height = 0;
    QVector<double> tops;
};
// Runs pdftotext -bbox with its output on stdout and scans it line by line. Each page element
// starts a new PageBoxes with that page's height. Each word's yMin is added to the current page
// unless it is within 0.01 of the last top recorded, so words sharing a printed line count once.
QVector<PageBoxes> lineTops(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // If pdftotext does not finish within 30 s, the result is empty and the callers' size checks
    // fail.
    if (!p.waitForFinished(30000))
        return {};
    static const QRegularExpression page(QStringLiteral("<page width=\"[0-9.]+\" height=\"([0-9.]+)\""));
    static const QRegularExpression word(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\""));
    QVector<PageBoxes> pages;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch pm = page.match(line);
        if (pm.hasMatch()) {
            pages.push_back({pm.captured(1).toDouble(), {}});
            continue;
        }
        const QRegularExpressionMatch wm = word.match(line);
        // Words found before any page element have no page to go to and are skipped.
        if (wm.hasMatch() && !pages.isEmpty()) {
            const double top = wm.captured(1).toDouble();
            if (pages.last().tops.isEmpty() || qAbs(pages.last().tops.last() - top) > 0.01)
                pages.last().tops.push_back(top);
        }
    }
    return pages;
}

// The arrivals list gets a single blank entry, which columnLines with true treats as the end of
// the list, so the report has no arrival rows.
ReportText::Input emptyReport(double day)
{
    ReportText::Input in;
    in.reportDate = day;
    in.rooms[ReportText::Arrivals] = QStringList{QStringLiteral("  ")};
    return in;
}

// The rule has the same 79-character width as ReportText::Header, which the first test checks.
const QString Rule = QString(79, QLatin1Char('-'));

}

class PrintText : public TempDirTest {};

TEST_F(PrintText, EmptyReportHasTheFrameAndZeroTotals)
{
    const double day = DateValue::fromDate(QDate(2024, 5, 15));
    ReportText::Input in = emptyReport(day);
    // A remark of only blanks and tabs produces no remarks block, and every count left at zero
    // prints as 0.
    in.remark = QStringLiteral("   \t ");
    in.notices = QStringList{QStringLiteral("7 : Extra towels")};
    const QStringList expected = {
        QStringLiteral("Ημερομηνία καθαρισμών : ") + DateValue::shortDateText(day),
        QStringLiteral(" "),
        QStringLiteral(" Καθάρισμα    Πετσέτες    Σεντόνια  Πετσε/Σεντ  Αναχωρήσεις  Μωρό Άτομα Αφίξεις"),
        Rule,
        QStringLiteral(" "),
        Rule,
        QStringLiteral("         0           0           0           0           0                   0"),
        Rule,
        QStringLiteral("Σύνολο δωματίων : 0  "),
        Rule,
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral("7 : Extra towels"),
    };
    EXPECT_EQ(ReportText::lines(in), expected);
    EXPECT_EQ(ReportText::Header.size(), 79);
}

TEST_F(PrintText, RowsKeepEveryColumnUnderItsHeading)
{
    ReportText::Input in = emptyReport(DateValue::fromDate(QDate(2024, 5, 15)));
    in.remark = QStringLiteral("  ΠΡΟΣΟΧΗ ΣΤΟ 12  ");
    in.rooms[ReportText::Cleaning] = QStringList{QStringLiteral("9"), QStringLiteral("101"), QStringLiteral("Α12")};
    in.rooms[ReportText::Towels] = QStringList{QStringLiteral("7")};
    in.rooms[ReportText::Departures] = QStringList{QStringLiteral("3"), QStringLiteral("123456789")};
    in.rooms[ReportText::Arrivals] = QStringList{QStringLiteral("   1     2  12 Δ"), QStringLiteral("         3  105")};
    // Lines typed into the departures memo count, but the list's entries print.
    const int counts[] = {3, 1, 0, 0, 4, 2};
    std::copy(std::begin(counts), std::end(counts), in.memoLines);

    const QStringList lines = ReportText::lines(in);
    // There are 20 lines: date, blank, four remark lines, heading and rule, and four rows because
    // the largest count is 4. Then come blank, rule, totals, rule, room total, rule and two
    // blanks, with no notices.
    ASSERT_EQ(lines.size(), 4 + 4 + 4 + 8);
    EXPECT_EQ(lines.mid(2, 4), (QStringList{QStringLiteral("Παρατηρήσεις"), QStringLiteral("------------"), QStringLiteral("ΠΡΟΣΟΧΗ ΣΤΟ 12"), QStringLiteral(" ")}));
    const QString header = lines[6];
    const QStringList rows = lines.mid(8, 4);
    // Most pieces are 12 wide, the departures piece is 13, and an arrivals entry fills 18. A row
    // with no arrivals entry therefore stops at 73 characters rather than 79.
    const QString sp12(12, QLatin1Char(' '));
    const QString sp13(13, QLatin1Char(' '));
    EXPECT_EQ(rows[0], QStringLiteral("         9  ") + QStringLiteral("         7  ") + sp12 + sp12 + QStringLiteral("          3  ") + QStringLiteral("     1     2  12 Δ"));
    EXPECT_EQ(rows[1], QStringLiteral("       101  ") + sp12 + sp12 + sp12 + QStringLiteral("  123456789  ") + QStringLiteral("            3  105"));
    EXPECT_EQ(rows[2], QStringLiteral("       Α12  ") + sp12 + sp12 + sp12 + sp13 + sp12);
    EXPECT_EQ(rows[3], sp12 + sp12 + sp12 + sp12 + sp13 + sp12);
    // Each entry ends in the column where its heading ends, Greek letters and all.
    EXPECT_EQ(rows[2].indexOf(QStringLiteral("Α12")) + 3, header.indexOf(QStringLiteral("Καθάρισμα")) + 9);
    // " Δ" starts at 77, so it ends at 79, the heading's full width.
    EXPECT_EQ(rows[0].indexOf(QStringLiteral(" Δ")) + 2, header.size());
    EXPECT_EQ(rows[1].indexOf(QStringLiteral("105")) + 3, header.size());
    EXPECT_EQ(rows[0].size(), 79);
    EXPECT_EQ(lines[14], QStringLiteral("         3           1           0           0           4                   2"));
    // The room total is 3+1+0+0+4 = 8, so the arrivals count of 2 is not part of it.
    EXPECT_EQ(lines[16], QStringLiteral("Σύνολο δωματίων : 8  "));
}

TEST_F(PrintText, LongRoomNumberWidensItsPiece)
{
    ReportText::Input in = emptyReport(0);
    in.rooms[ReportText::Cleaning] = QStringList{QStringLiteral("1234567890")};
    in.rooms[ReportText::Towels] = QStringList{QStringLiteral("5")};
    in.memoLines[ReportText::Cleaning] = 1;
    in.memoLines[ReportText::Towels] = 1;
    const QStringList lines = ReportText::lines(in);
    // The 10-character entry gets two blanks on each side, making its piece 14 instead of 12 and
    // pushing the towels entry two places right.
    EXPECT_EQ(lines[4], QStringLiteral("  1234567890           5  ") + QString(2 * 12 + 13 + 18, QLatin1Char(' ')));
}

TEST_F(PrintText, ColumnsAndMemoLines)
{
    // An empty entry ends the list, so "40" after it is never returned.
    EXPECT_EQ(ReportText::columnLines({"9", "12", "", "40"}, false), (QStringList{"9", "12"}));
    // With true, a whitespace-only entry also ends the list, even as the first entry, and leading
    // blanks of kept entries stay.
    EXPECT_EQ(ReportText::columnLines({"  ", "x"}, true), QStringList());
    EXPECT_EQ(ReportText::columnLines({"   3  5", " \t"}, true), QStringList{"   3  5"});
    // A null text gives no lines, one trailing newline adds no empty line, and an empty line in
    // the middle is kept.
    EXPECT_EQ(ReportText::memoLines(QString()), QStringList());
    EXPECT_EQ(ReportText::memoLines("a\n"), QStringList{"a"});
    EXPECT_EQ(ReportText::memoLines("a\n\nb"), (QStringList{"a", "", "b"}));
}

TEST(PrintLayout, LinesStepByTheLineHeightAndBreakBeforeTheBottom)
{
    // A line height of 18 on a paper 300 high: bottom 200.
    const QVector<Globals::PrintPosition> p = Globals::PrintPositions(9, 18, 200);
    QVector<int> ys;
    QVector<int> pages;
    for (const auto &pos : p) {
        ys << pos.y;
        pages << pos.page;
    }
    EXPECT_EQ(ys, (QVector<int>{68, 86, 104, 122, 140, 158, 176, 68, 86}));
    EXPECT_EQ(pages, (QVector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

class PrintToPdf : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // With PrintToFile set, PrintLines writes a PDF there instead of printing, as the PDF-flag
        // test shows even with an empty printer name.
        Globals::Language = QStringLiteral("Greek");
        Globals::PrintToFile = path(QStringLiteral("out.pdf"));
    }
};

TEST_F(PrintToPdf, ReportReadsBackLineForLine)
{
    ReportText::Input in = emptyReport(DateValue::fromDate(QDate(2024, 5, 15)));
    in.remark = QStringLiteral("ΚΛΕΙΔΙΑ ΣΤΗ ΡΕΣΕΨΙΟΝ");
    in.rooms[ReportText::Cleaning] = QStringList{QStringLiteral("9"), QStringLiteral("Α12")};
    in.rooms[ReportText::Departures] = QStringList{QStringLiteral("Β7")};
    in.rooms[ReportText::Arrivals] = QStringList{QStringLiteral("   1     2  12 Δ"), QStringLiteral("         3  105")};
    const int counts[] = {2, 0, 0, 0, 1, 2};
    std::copy(std::begin(counts), std::end(counts), in.memoLines);
    in.notices = QStringList{QStringLiteral("Α12 : Αλλαγή κουρτίνας")};
    const QStringList lines = ReportText::lines(in);

    Globals::PrintLines(false, QStringLiteral("Tersolins"), false, lines);
    const QList<QStringList> pages = pdfPageLines(Globals::PrintToFile);
    ASSERT_EQ(pages.size(), 1);
    // The expected side drops the blank and trailing spaces that the PDF text does not give back,
    // and the read-back side is compared after unindented.
    EXPECT_EQ(unindented(pages[0]), visible(lines));
}

TEST_F(PrintToPdf, LongPrintoutContinuesOnNewPagesInOrder)
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Γραμμή %1").arg(i, 3, 10, QLatin1Char('0'));
    Globals::PrintLines(false, QStringLiteral("Tersolins"), true, lines);
    const QList<QStringList> pages = pdfPageLines(Globals::PrintToFile);
    ASSERT_GE(pages.size(), 2);
    QStringList all;
    for (const QStringList &page : pages)
        all << unindented(page);
    EXPECT_EQ(all, lines);

    // Each page's first line stands at the same height, and a page takes the
    // lines that fit above its bottom margin, counted in the printer's units.
    const QVector<PageBoxes> boxes = lineTops(Globals::PrintToFile);
    ASSERT_EQ(boxes.size(), pages.size());
    ASSERT_GE(boxes[0].tops.size(), 2);
    // The gap between the first two tops and the page height are turned back from points into
    // printer units. For example, a 14.4-point gap gives a line height of 72.
    const double unitsPerPoint = 360.0 / 72.0;
    const int lineHeight = qRound((boxes[0].tops[1] - boxes[0].tops[0]) * unitsPerPoint);
    // The bottom margin is taken as 100 printer units above the paper's bottom edge.
    const int bottom = qRound(boxes[0].height * unitsPerPoint) - 100;
    const QVector<Globals::PrintPosition> positions = Globals::PrintPositions(lines.size(), lineHeight, bottom);
    for (int page = 0; page < boxes.size(); ++page) {
        EXPECT_NEAR(boxes[page].tops.first(), boxes[0].tops.first(), 0.01);
        const auto onPage = std::count_if(positions.begin(), positions.end(),
                                          [page](const Globals::PrintPosition &p) { return p.page == page; });
        // Each page must hold exactly as many distinct line tops as PrintPositions assigns to it.
        EXPECT_EQ(boxes[page].tops.size(), onPage) << "page " << page;
    }
}

TEST_F(PrintToPdf, MissingPrinterIsNamedAndNothingIsPrinted)
{
    struct Case {
        bool pdf;
        const char *language;
        const char *message;
    };
    // The pdf flag selects which name is looked up: PrinterName when false, PrinterPdfName when
    // true. The message quotes that name in the current language.
    const Case cases[] = {
        {false, "Greek", "Ο εκτυπωτής \"Γραφείο 2\" δεν είναι εγκατεστημένος!"},
        {false, "English", "Printer \"Γραφείο 2\" is not installed!"},
        {true, "English", "Printer \"No PDF here\" is not installed!"},
    };
    Globals::PrinterName = QStringLiteral("Γραφείο 2");
    Globals::PrinterPdfName = QStringLiteral("No PDF here");
    for (const Case &c : cases) {
        Globals::Language = QLatin1String(c.language);
        try {
            Globals::PrintLines(c.pdf, QStringLiteral("Tersolins"), false, {QStringLiteral("x")});
            ADD_FAILURE() << "printed on a printer that is not installed";
        } catch (const AppError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        // Checked after every case, so no case may leave a partial PDF behind.
        EXPECT_FALSE(QFile::exists(Globals::PrintToFile));
    }
}

TEST_F(PrintToPdf, PdfFlagChoosesThePdfPrinter)
{
    // Only the chosen printer's name is looked up: the other may be missing.
    Globals::PrinterName = QString();
    Globals::PrinterPdfName = QStringLiteral("No PDF here");
    Globals::PrintLines(false, QStringLiteral("Tersolins"), false, {QStringLiteral("x")});
    EXPECT_TRUE(QFile::exists(Globals::PrintToFile));
    // Removing the file makes the second check depend on the second print alone.
    QFile::remove(Globals::PrintToFile);
    Globals::PrinterName = QStringLiteral("No printer here");
    Globals::PrinterPdfName = QString();
    Globals::PrintLines(true, QStringLiteral("Tersolins"), false, {QStringLiteral("x")});
    EXPECT_TRUE(QFile::exists(Globals::PrintToFile));
}

class PrintOnSystem : public TempDirTest {};

// A machine without printers, also where a CUPS scheduler runs: CUPS_SERVER
// names a socket that does not exist. libcups reads CUPS_SERVER once per
// thread and keeps it, so the look-ups run on a thread of their own, which
// reads it afresh; the variable is put back afterwards.
TEST_F(PrintOnSystem, NoPrinterAtAllGivesAClearMessage)
{
    const bool wasSet = qEnvironmentVariableIsSet("CUPS_SERVER");
    const QByteArray old = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(path(QStringLiteral("no-scheduler/cups.sock"))));
    // An ASSERT failing inside the lambda only returns from it, so join still runs and the
    // variable is still restored.
    std::thread([] {
        ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty());
        EXPECT_TRUE(QPrinterInfo::defaultPrinterName().isEmpty());
        for (const char *language : {"Greek", "English"}) {
            Globals::Language = QLatin1String(language);
            try {
                Globals::PrintLines(false, QStringLiteral("Tersolins"), false, {QStringLiteral("x")});
                ADD_FAILURE() << "printed without a printer";
            } catch (const AppError &e) {
                EXPECT_EQ(e.message(), Globals::IsGreek() ? QStringLiteral("Δεν είναι εγκατεστημένος κανένας εκτυπωτής!") : QStringLiteral("No printer is installed!"));
            }
        }
    }).join();
    // The variable is unset if it was unset before, so later tests see the environment they
    // started with.
    if (wasSet)
        qputenv("CUPS_SERVER", old);
    else
        qunsetenv("CUPS_SERVER");
}

// A print queue works on its own time: waits up to half a minute for its file.
static void waitForFile(const QString &file)
{
    for (int i = 0; i < 300 && !QFile::exists(file); ++i)
        QThread::msleep(100);
    QThread::msleep(500);   // the writing may still go on
}

// A real print queue: TERSOLINS_TEST_PRINTER names a CUPS printer that writes
// its PDF to TERSOLINS_TEST_PRINTER_OUTPUT. ctest runs this test once more as
// tst_print_queue on a scheduler and queue of its own (tests/cups.sh).
TEST_F(PrintOnSystem, RealQueuePrintsByName)
{
    const QString printer = qEnvironmentVariable("TERSOLINS_TEST_PRINTER");
    const QString output = qEnvironmentVariable("TERSOLINS_TEST_PRINTER_OUTPUT");
    // The test runs only when both variables name a queue and its output file.
    if (printer.isEmpty() || output.isEmpty())
        GTEST_SKIP() << "no print queue given (tst_print_queue gives one)";
    // Removing any earlier output means the wait below can only end on this print's file.
    QFile::remove(output);
    Globals::Language = QStringLiteral("Greek");
    Globals::PrinterName = printer;
    const QStringList lines = {QStringLiteral("Ημερομηνία καθαρισμών : 15/5/24"), ReportText::Header};
    Globals::PrintLines(false, QStringLiteral("Tersolins"), false, lines);
    waitForFile(output);
    const QList<QStringList> pages = pdfPageLines(output);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(unindented(pages[0]), lines);

    // With no name the print goes to the system's default printer.
    if (QPrinterInfo::defaultPrinterName() != printer)
        return;
    QFile::remove(output);
    // An empty PrinterName makes PrintLines use the default printer.
    Globals::PrinterName.clear();
    Globals::PrintLines(false, QStringLiteral("Tersolins"), false, lines);
    waitForFile(output);
    EXPECT_EQ(pdfPageLines(output).size(), 1);
}
