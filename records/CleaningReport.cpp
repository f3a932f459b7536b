/*
 * A dialog for the daily cleaning report. SetReportData copies the day's six lists and its notes
 * into the window. The first show that the program asks for turns each list into a memo's lines
 * and a count through ReportText::columnLines. The printer button gathers the lists, the memo line
 * counts, the notices and the remark into a ReportText::Input for Globals::PrintLines. columns()
 * ties each list to its memo and total field in print order, and the constructor, FormShow and
 * btPrintClick all walk it. m_filled keeps a later show from refilling the memos.
 */
#include "CleaningReport.h"
#include "Globals.h"
#include "PrintLines.h"
#include "Prompts.h"
#include "ReportText.h"
#include "ui_CleaningReport.h"

#include <QPainter>
#include <QShowEvent>
#include <QTextOption>

// Set by the report menu to each new window; the destructor clears it only while it still names
// that window.
TfrmCleaningReport *frmCleaningReport = nullptr;

namespace {

// A small printer: paper in the feed, the body, the printed sheet in front.
QPixmap printerPicture()
{
    // The image is 32 by 31 pixels on a transparent background; shapes drawn later cover earlier
    // ones, so the printed sheet, drawn last, covers the lower body.
    QPixmap pixmap(32, 31);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(9, 1, 13, 10);
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(2, 10, 27, 12, 2, 2);
    p.setBrush(QColor(90, 90, 100));
    p.drawRect(6, 18, 19, 3);
    p.setBrush(Qt::white);
    p.drawRect(8, 20, 15, 9);
    p.setPen(QColor(120, 120, 120));
    // Three grey text lines across the sheet, at y 23, 25 and 27.
    for (int y = 23; y <= 27; y += 2)
        p.drawLine(10, y, 21, y);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 190, 60));
    p.drawEllipse(24, 13, 3, 3);
    return pixmap;
}

// The pixel size at which the font's lines are the given height, leading included.
int lineHigh(QFont font, int height)
{
    // Steps down one pixel at a time from height until the font's line height fits. The loop stops
    // at 6 without checking it, and a height of 6 or less comes back unchanged. For 17, it tries
    // 17, 16, and so on, and returns the first size whose metrics height is at most 17.
    int size = height;
    for (; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= height)
            break;
    }
    return size;
}

}

TfrmCleaningReport::TfrmCleaningReport(QWidget *owner)
    : QDialog(owner), ui(new Ui::TfrmCleaningReport)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmCleaningReport"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(761, 779);
    ui->imgPrinter->setIcon(QIcon(printerPicture()));

    // The TypeWriter hint picks a fixed-width face when Courier New is not installed, so the room
    // numbers line up in the memos.
    QFont memoFont(QStringLiteral("Courier New"));
    memoFont.setStyleHint(QFont::TypeWriter);
    memoFont.setBold(true);
    memoFont.setPixelSize(13);
    QFont labelFont = font();
    // Each caption's line fits 17 pixels.
    labelFont.setPixelSize(lineHigh(labelFont, 17));
    QFont totalFont = font();
    totalFont.setBold(true);
    for (const Column &c : columns()) {
        c.memo->setFont(memoFont);
        QPalette red = c.memo->palette();
        red.setColor(QPalette::Text, Qt::red);
        c.memo->setPalette(red);
        QTextOption option = c.memo->document()->defaultTextOption();
        // Only the arrivals column is flagged, so it is left-aligned; the room columns are
        // right-aligned.
        option.setAlignment(c.arrivals ? Qt::AlignLeft : Qt::AlignRight);
        c.memo->document()->setDefaultTextOption(option);
        c.total->setFont(totalFont);
        c.total->setPalette(red);
    }
    for (QLabel *label : {ui->lbTersolins, ui->lbTowels, ui->lbSheets, ui->lbTowelsSheets, ui->lbDepartures,
                          ui->lbArrivals})
        label->setFont(labelFont);

    // The remark is written in capitals whatever is typed.
    connect(ui->edNotes, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText does not emit textEdited, so the rewrite does not enter this slot again; text
        // already in capitals is left as typed.
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end, so the typed position is put back.
        const int position = ui->edNotes->cursorPosition();
        ui->edNotes->setText(upper);
        ui->edNotes->setCursorPosition(position);
    });
    // An AppError from the printer goes to runGuarded.
    connect(ui->imgPrinter, &QToolButton::clicked, this, [this] { Prompts::runGuarded([this] { btPrintClick(); }); });
    FormCreate();
}

TfrmCleaningReport::~TfrmCleaningReport()
{
    if (frmCleaningReport == this)
        frmCleaningReport = nullptr;
    delete ui;
}

QVector<TfrmCleaningReport::Column> TfrmCleaningReport::columns() const
{
    // Pointers into this window's own lists and widgets, built fresh on each call; only the last
    // entry, the arrivals, has the flag set.
    return {{&FCleaningRooms, ui->memTersolins, ui->edCleaningTotal, false},
            {&FTowelRooms, ui->memTowels, ui->edTowelsTotal, false},
            {&FSheetRooms, ui->memSheets, ui->edSheetsTotal, false},
            {&FChangeRooms, ui->memChanges, ui->edChangesTotal, false},
            {&FDepartureRooms, ui->memDepartures, ui->edDeparturesTotal, false},
            {&FArrivalTexts, ui->memArrivals, ui->edArrivalsTotal, true}};
}

void TfrmCleaningReport::FormCreate()
{
    const bool greek = Globals::IsGreek();
    ui->lbTersolins->setText(greek ? QStringLiteral("Καθάρισμα") : QStringLiteral("Cleaning"));
    ui->lbTowels->setText(greek ? QStringLiteral("Πετσέτες") : QStringLiteral("Towels"));
    ui->lbSheets->setText(greek ? QStringLiteral("Σεντόνια") : QStringLiteral("Sheets"));
    ui->lbTowelsSheets->setText(greek ? QStringLiteral("Πετσέτ/Σεντόν") : QStringLiteral("Towels/Sheets"));
    ui->lbDepartures->setText(greek ? QStringLiteral("Αναχωρήσεις") : QStringLiteral("Departures"));
    ui->lbArrivals->setText(greek ? QStringLiteral("Μωρό - Άτομα - Αφίξεις") : QStringLiteral("      Baby - Pax - Arrivals"));
    ui->lbInstructions->setText(greek ? QStringLiteral("Οδηγίες") : QStringLiteral("Instructions"));
    ui->lbNotes->setText(greek ? QStringLiteral("Παρατηρήσεις") : QStringLiteral("Notes"));
}

// The lists are only stored here; the memos are filled at the first show, so this must come before
// the dialog is shown. The notes go straight into their memo.
void TfrmCleaningReport::SetReportData(double reportDate, const QStringList &cleaningRooms,
                                       const QStringList &towelRooms, const QStringList &sheetRooms,
                                       const QStringList &changeRooms, const QStringList &departureRooms,
                                       const QStringList &arrivalTexts, const QStringList &reportNotes)
{
    FReportDate = reportDate;
    FCleaningRooms = cleaningRooms;
    FTowelRooms = towelRooms;
    FSheetRooms = sheetRooms;
    FChangeRooms = changeRooms;
    FDepartureRooms = departureRooms;
    FArrivalTexts = arrivalTexts;
    ui->memNotices->setPlainText(reportNotes.join(QLatin1Char('\n')));
}

void TfrmCleaningReport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmCleaningReport::FormShow()
{
    // A later show after a hide keeps the memos as they stand.
    if (m_filled)
        return;
    m_filled = true;
    for (const Column &c : columns()) {
        const QStringList lines = ReportText::columnLines(*c.list, c.arrivals);
        c.memo->setPlainText(lines.join(QLatin1Char('\n')));
        // The total counts the lines shown, not the list's entries.
        c.total->setText(QString::number(lines.size()));
    }
    ui->edNotes->setFocus();
}

// Each click prints again from the stored lists, the number of lines each memo holds now and the
// notices memo as it reads now, so edits there are printed.
void TfrmCleaningReport::btPrintClick()
{
    ReportText::Input input;
    input.reportDate = FReportDate;
    input.remark = ui->edNotes->text();
    const QVector<Column> cols = columns();
    // The columns are matched to ReportText's by index, in columns()'s order.
    for (int c = 0; c < ReportText::ColumnCount; ++c) {
        input.rooms[c] = *cols[c].list;
        input.memoLines[c] = ReportText::memoLines(cols[c].memo->toPlainText()).size();
    }
    input.notices = ReportText::memoLines(ui->memNotices->toPlainText());
    // Printed as a job named "Tersolins", not bold.
    Globals::PrintLines(ui->cbPDF->isChecked(), QStringLiteral("Tersolins"), false, ReportText::lines(input));
}
