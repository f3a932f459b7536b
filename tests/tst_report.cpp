/*
 * Tests the cleaning report. A fixture books rooms, cleaning actions and departures around a fixed
 * Wednesday, then starts the program. It triggers a report menu item and, through a queued dialog
 * handler, reads every column, total, notice and the title the report window showed before
 * rejecting it. The engine-parameterised tests also check dates off the board, an empty board and
 * a failing query. Separate tests cover room-list sorting and the report window on its own: typing
 * rules, read-only columns, labels and printing to a PDF file.
 */
#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardGrid.h"
#include "CleaningReport.h"
#include "DailyReport.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "PrintLines.h"
#include "RoomTable.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// A Wednesday: 15 May 2024.
double day0() { return DateValue::fromDate(QDate(2024, 5, 15)); }

// Memos and Totals are parallel arrays: index c names a column's text box and its total field, in
// the order cleaning, towels, sheets, changes, departures, arrivals, and Shown::memos uses the
// same order.
const char *const Memos[] = {"memTersolins", "memTowels", "memSheets", "memChanges", "memDepartures", "memArrivals"};
const char *const Totals[] = {"edCleaningTotal", "edTowelsTotal", "edSheetsTotal", "edChangesTotal",
                              "edDeparturesTotal", "edArrivalsTotal"};

// What the report window showed.
struct Shown {
    double date = 0;
    QStringList memos[6];
    QStringList totals;
    QString notices;
    QString title;
};

// Each widget is looked up by object name, so a renamed widget on the form makes findChild return
// null here.
Shown readWindow(TfrmCleaningReport &w)
{
    Shown s;
    s.date = w.FReportDate;
    for (int c = 0; c < 6; ++c) {
        const QString text = w.findChild<QPlainTextEdit *>(Memos[c])->toPlainText();
        // Splitting an empty text would give one empty string, so an empty column is kept as an
        // empty list for the isEmpty checks.
        s.memos[c] = text.isEmpty() ? QStringList() : text.split('\n');
        s.totals << w.findChild<QLineEdit *>(Totals[c])->text();
    }
    s.notices = w.findChild<QPlainTextEdit *>("memNotices")->toPlainText();
    s.title = w.windowTitle();
    return s;
}

}

class Report : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Pinning today to day0 makes every day offset given to book, action and departed mean a
        // fixed date.
        DateValue::setToday(day0());
    }
    // from and to are day offsets from day0 for arrival and departure; room_pax and book_pax both
    // take pax.
    void book(const char *room, int from, int to, int pax = 2, int baby = 0, bool doubleBed = false)
    {
        db().execute("INSERT INTO rooms (room_number, room_pax, book_pax, book_baby, double_bed, arrival, departure) "
                     "VALUES (:r, :p, :p, :b, :d, :a, :e)",
                     {{"r", QString::fromUtf8(room)}, {"p", pax}, {"b", baby}, {"d", doubleBed ? 1 : 0}, {"a", day0() + from}, {"e", day0() + to}});
    }
    void action(const char *room, int day, int code, const char *note = "")
    {
        db().execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                     "VALUES (:r, :d, :a, :n)",
                     {{"r", QString::fromUtf8(room)}, {"d", day0() + day}, {"a", code}, {"n", QString::fromUtf8(note)}});
    }
    void departed(const char *room, int day)
    {
        db().execute("INSERT INTO departures (room_number, departure) VALUES (:r, :d)",
                     {{"r", QString::fromUtf8(room)}, {"d", day0() + day}});
    }
    // A board for day 0 with a room of every kind.
    void seedDay()
    {
        book("30", -5, 1);
        action("30", 0, ActionCode::DelayedArrival);
        book("9", -3, 0);
        book("101", -2, 2);
        action("101", 0, ActionCode::Cleaning);
        book("7", -1, 3);
        action("7", 0, ActionCode::Towels, "Extra towels");
        book("8", -1, 3);
        action("8", 0, ActionCode::RefusedTowels);
        book("20", -1, 3);
        action("20", 0, ActionCode::Sheets);
        book("21", -1, 3);
        action("21", 0, ActionCode::TowelsSheets);
        book("22", -1, 3);
        action("22", 0, ActionCode::NoteOnly, "Call reception");
        book("Α5", -1, 3);
        action("Α5", 0, ActionCode::Cleaning);
        book("105", 0, 2, 3);
        book("12", 0, 3, 2, 1, true);
        // Room 50 exists with no arrival or departure, so it has no stay on any day.
        db().execute("INSERT INTO rooms (room_number, room_pax) VALUES ('50', 2)");
        // Room 9 is also booked to depart on day 0, so it is listed twice; room 4 left on day -1
        // for the yesterday report.
        departed("3", 0);
        departed("9", 0);
        departed("4", -1);
    }
    // Runs a report item and reads the window it opened.
    Shown report(const char *item)
    {
        Shown shown;
        // The handler runs when the report opens as a dialog; showing it first makes the widgets
        // current before they are read, and Rejected closes it.
        prompter.dialogHandlers.push_back([&](QDialog &d) {
            auto &w = static_cast<TfrmCleaningReport &>(d);
            EXPECT_EQ(frmCleaningReport, &w);
            w.show();
            shown = readWindow(w);
            w.hide();
            return int(QDialog::Rejected);
        });
        const int before = prompter.dialogs.size();
        win->actionNamed(item)->trigger();
        EXPECT_EQ(prompter.dialogs.size(), before + 1) << item;
        // Once the dialog is closed the global window pointer is cleared, so the report window
        // lives only while shown.
        EXPECT_EQ(frmCleaningReport, nullptr);
        return shown;
    }
};

TEST_P(Report, TodayListsTheBoardTheDeparturesAndTheNotes)
{
    seedDay();
    startProgram();
    // Both board orientations must give the same report.
    for (bool vertical : {true, false}) {
        Globals::OrientVertical = vertical;
        win->RefreshGrid();
        const Shown s = report("mnCleaningReportToday");
        EXPECT_EQ(s.date, day0());
        EXPECT_EQ(s.title, QStringLiteral("Αναφορά καθαρισμάτων"));
        EXPECT_EQ(s.memos[0], (QStringList{"101", "Α5"}));
        EXPECT_EQ(s.memos[1], QStringList{"7"});
        EXPECT_EQ(s.memos[2], QStringList{"20"});
        EXPECT_EQ(s.memos[3], QStringList{"21"});
        // Processed and still booked departures stand side by side, unmerged.
        EXPECT_EQ(s.memos[4], (QStringList{"3", "9", "9"}));
        // Room 12 arrives with 1 baby, 2 guests and a double bed, marked Δ; room 105 has no baby,
        // so its baby field is blank.
        EXPECT_EQ(s.memos[5], (QStringList{"   1     2  12 Δ", "         3  105"}));
        // Departures count 3 because the duplicated 9 is counted twice; arrivals count 2, for 12
        // and 105.
        EXPECT_EQ(s.totals, (QStringList{"2", "1", "1", "1", "3", "2"}));
        // Only actions carrying a note appear, written as room, " : ", note.
        EXPECT_EQ(s.notices, QStringLiteral("7 : Extra towels\n22 : Call reception"));
        EXPECT_EQ(win->reportData().FArrivalRooms, (QStringList{"12", "105"}));
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(Report, OtherDaysOfTheMenu)
{
    seedDay();
    startProgram();
    // Tomorrow is day 1: only room 30 departs, nobody arrives and no action has a note.
    Shown s = report("mnCleaningReportTommorrow");
    EXPECT_EQ(s.date, day0() + 1);
    EXPECT_EQ(s.memos[4], QStringList{"30"});
    EXPECT_TRUE(s.memos[5].isEmpty());
    EXPECT_TRUE(s.notices.isEmpty());

    s = report("mnCleaningReportYesterday");
    EXPECT_EQ(s.date, day0() - 1);
    EXPECT_EQ(s.memos[4], QStringList{"4"});
    // Yesterday, day -1, six rooms arrived with 2 guests each, listed shortest number first with
    // Α5 last.
    EXPECT_EQ(s.memos[5], (QStringList{"         2  7", "         2  8", "         2  20", "         2  21", "         2  22", "         2  Α5"}));

    // The selected cell: the board's fourth day is day -2.
    for (bool vertical : {true, false}) {
        Globals::OrientVertical = vertical;
        win->RefreshGrid();
        // The coordinates swap with the orientation; index 4 is the fourth day, day -2, since the
        // board starts at day -5 in index 1.
        win->sgrdCleaning()->select(vertical ? 1 : 4, vertical ? 4 : 1);
        s = report("mnCleaningReportSelectedCell");
        EXPECT_EQ(s.date, day0() - 2);
        EXPECT_EQ(s.memos[5], QStringList{"         2  101"});
    }
}

TEST_P(Report, DaysOffTheBoardAreRefused)
{
    seedDay();
    startProgram();
    struct Case {
        int today;
        const char *item;
        bool refused;
    };
    // The board runs from day -5 to day 3.
    const Case cases[] = {
        {-5, "mnCleaningReportToday", false},
        {3, "mnCleaningReportToday", false},
        {-6, "mnCleaningReportToday", true},
        {4, "mnCleaningReportToday", true},
        {3, "mnCleaningReportTommorrow", true},
        {-5, "mnCleaningReportYesterday", true},
        {2, "mnCleaningReportTommorrow1", false},
    };
    const DailyReport::Data before = win->reportData();
    for (const Case &c : cases) {
        DateValue::setToday(day0() + c.today);
        prompter.messages.clear();
        if (c.refused) {
            const int dialogs = prompter.dialogs.size();
            win->actionNamed(c.item)->trigger();
            // A refused date shows one message and opens no dialog.
            EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Η ημερομηνία έιναι εκτός ορίων!")}) << c.today << c.item;
            EXPECT_EQ(prompter.dialogs.size(), dialogs);
        } else {
            report(c.item);
            EXPECT_TRUE(prompter.messages.isEmpty()) << c.today << c.item;
        }
    }

    // A refusal leaves the last report's lists as they were.
    DateValue::setToday(day0());
    report("mnCleaningReportToday");
    const DailyReport::Data last = win->reportData();
    // Day 10 is off the board, so this trigger is refused and must leave the stored report data
    // alone.
    DateValue::setToday(day0() + 10);
    win->actionNamed("mnCleaningReportToday")->trigger();
    EXPECT_EQ(win->reportData().FCleaningRooms, last.FCleaningRooms);
    EXPECT_EQ(win->reportData().FReportNotes, last.FReportNotes);

    // No cell selected: the day before the board.
    win->actionNamed("mnLangEnglish")->trigger();
    // With no current cell the selected-cell item picks the day before the board and is refused,
    // now with the English message.
    win->sgrdCleaning()->setCurrentIndex(QModelIndex());
    prompter.messages.clear();
    win->actionNamed("mnCleaningReportSelectedCell1")->trigger();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Date is out of range!")});
}

TEST_P(Report, NoBookedRoomRefusesEveryReport)
{
    // With no bookings the board has no days, so even today is out of range.
    startProgram();
    win->actionNamed("mnCleaningReportToday")->trigger();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Η ημερομηνία έιναι εκτός ορίων!")});
    EXPECT_TRUE(prompter.dialogs.isEmpty());
}

TEST_P(Report, DatabaseErrorIsReportedAndOpensNoWindow)
{
    seedDay();
    startProgram();
    // Dropping the departures table makes the report query fail: one error, no dialog, and no
    // window left behind.
    db().executeRaw("DROP TABLE departures");
    win->actionNamed("mnCleaningReportToday")->trigger();
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_EQ(frmCleaningReport, nullptr);
}

TEST_P(Report, EnglishBoardGivesTheSameListsWithItsMark)
{
    seedDay();
    startProgram();
    win->actionNamed("mnLangEnglish")->trigger();
    const Shown s = report("mnCleaningReportToday1");
    EXPECT_EQ(s.memos[0], (QStringList{"101", "Α5"}));
    EXPECT_EQ(s.memos[1], QStringList{"7"});
    EXPECT_EQ(s.memos[4], (QStringList{"3", "9", "9"}));
    // The English board marks a double bed with D in place of Δ.
    EXPECT_EQ(s.memos[5], (QStringList{"   1     2  12 D", "         3  105"}));
}

TEST_P(Report, QuietDayGivesEmptyColumnsAndOneBlankArrivalLine)
{
    book("1", 0, 3);
    book("2", 1, 3);
    book("3", 1, 4);
    startProgram();
    Shown s = report("mnCleaningReportToday");
    EXPECT_EQ(s.memos[5], QStringList{"         2  1"});
    // Day 0 has one arrival line and no blank line after it.
    EXPECT_EQ(win->reportData().FArrivalTexts.size(), 1);

    s = report("mnCleaningReportTommorrow");
    EXPECT_EQ(s.memos[5], (QStringList{"         2  2", "         2  3"}));
    EXPECT_EQ(win->reportData().FArrivalTexts.size(), 2);

    // Day 2: every room is in the middle of its stay, with nothing to do.
    Globals::OrientVertical = true;
    win->RefreshGrid();
    // Here the board starts at day 0, so index 3 is day 2.
    win->sgrdCleaning()->select(1, 3);
    s = report("mnCleaningReportSelectedCell");
    EXPECT_EQ(s.date, day0() + 2);
    for (int c = 0; c < 6; ++c)
        EXPECT_TRUE(s.memos[c].isEmpty()) << c;
    EXPECT_EQ(s.totals, (QStringList{"0", "0", "0", "0", "0", "0"}));
    // With no arrivals the data holds one blank line, which the window does not show as a column
    // line.
    EXPECT_EQ(win->reportData().FArrivalTexts, QStringList{"  "});
    EXPECT_TRUE(s.notices.isEmpty());
}

INSTANTIATE_ENGINES(Report);

// The cases show duplicates kept, an empty list left empty, same-length numbers ordered digits
// before letters, and the Greek-lettered rooms placed after the three-digit 102.
TEST(ReportLists, SortRoomListPutsShorterNumbersFirst)
{
    struct Case {
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {{"101", "9", "12"}, {"9", "12", "101"}},
        {{"A1", "1A", "10"}, {"10", "1A", "A1"}},
        {{"Β2", "Α2", "102", "9"}, {"9", "102", "Α2", "Β2"}},
        {{"5", "5", "3"}, {"3", "5", "5"}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        QStringList list = c.in;
        DailyReport::SortRoomList(list);
        EXPECT_EQ(list, c.out);
    }
}

// Opens the report window alone, without the program, and prints into a PDF file in the temporary
// directory.
class ReportWindow : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        Globals::Language = QStringLiteral("Greek");
        Globals::PrintToFile = path(QStringLiteral("report.pdf"));
    }
    std::unique_ptr<TfrmCleaningReport> open()
    {
        auto w = std::make_unique<TfrmCleaningReport>();
        // Arguments are the date, then the six columns in Memos order, then the notices; sheets
        // and changes are empty.
        w->SetReportData(day0(), {"101", "Α5"}, {"7"}, {}, {}, {"3", "9"}, {"   1     2  12 Δ", "  "},
                         {"7 : Extra towels", "22 : Call reception"});
        w->show();
        return w;
    }
    template <typename T>
    T *child(TfrmCleaningReport &w, const char *name)
    {
        return w.findChild<T *>(name);
    }
};

TEST_F(ReportWindow, RemarkIsTypedInCapitalsUpTo100Characters)
{
    auto w = open();
    QLineEdit *remark = child<QLineEdit>(*w, "edNotes");
    w->activateWindow();
    // Focus is only checked once the window is really active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(QApplication::focusWidget(), remark);
    QTest::keyClicks(remark, "room 5 ");
    for (QChar ch : QStringLiteral("κλειδιά"))
        QTest::sendKeyEvent(QTest::Click, remark, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    // Typed text is upper-cased, including the accented ά to Ά.
    EXPECT_EQ(remark->text(), QStringLiteral("ROOM 5 ΚΛΕΙΔΙΆ"));
    remark->clear();
    QTest::keyClicks(remark, QString(120, QLatin1Char('x')));
    // 120 characters are typed and only the first 100 are kept.
    EXPECT_EQ(remark->text(), QString(100, QLatin1Char('X')));
}

TEST_F(ReportWindow, ColumnsTotalsAndWhatMayBeEdited)
{
    auto w = open();
    const Shown s = readWindow(*w);
    // The blank line that ends the arrivals is not shown in the column.
    EXPECT_EQ(s.memos[5], QStringList{"   1     2  12 Δ"});   // the blank line ends the arrivals
    EXPECT_EQ(s.totals, (QStringList{"2", "1", "0", "0", "2", "1"}));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(child<QPlainTextEdit>(*w, Memos[c])->isReadOnly(), c != 4) << Memos[c];
    for (const char *total : Totals)
        EXPECT_TRUE(child<QLineEdit>(*w, total)->isReadOnly());
    EXPECT_FALSE(child<QPlainTextEdit>(*w, "memNotices")->isReadOnly());
    EXPECT_FALSE(child<QCheckBox>(*w, "cbPDF")->isChecked());
    EXPECT_EQ(child<QLabel>(*w, "lbArrivals")->text(), QStringLiteral("Μωρό - Άτομα - Αφίξεις"));

    Globals::Language = QStringLiteral("English");
    TfrmCleaningReport english;
    // The title stays Greek even when the language is English.
    EXPECT_EQ(english.windowTitle(), QStringLiteral("Αναφορά καθαρισμάτων"));
    EXPECT_EQ(child<QLabel>(english, "lbArrivals")->text(), QStringLiteral("      Baby - Pax - Arrivals"));
    EXPECT_EQ(child<QLabel>(english, "lbTowelsSheets")->text(), QStringLiteral("Towels/Sheets"));
    EXPECT_EQ(child<QLabel>(english, "lbInstructions")->text(), QStringLiteral("Instructions"));
    EXPECT_EQ(child<QCheckBox>(english, "cbPDF")->text(), QStringLiteral("PDF"));
}

TEST_F(ReportWindow, PrintsWhatTheWindowShowsInGreekAsOftenAsAsked)
{
    Globals::Language = QStringLiteral("English");
    auto w = open();
    child<QLineEdit>(*w, "edNotes")->setText(QStringLiteral("ΠΡΟΣΟΧΗ"));
    // Typed departures count in the totals; the row still prints the list's rooms.
    child<QPlainTextEdit>(*w, "memDepartures")->setPlainText("3\n9\n40");
    child<QPlainTextEdit>(*w, "memNotices")->setPlainText("22 : Call reception\nΝέα σημείωση");
    child<QToolButton>(*w, "imgPrinter")->click();
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();

    const QList<QStringList> pages = pdfPageLines(Globals::PrintToFile);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = unindented(pages[0]);
    // The page is printed in Greek although the language is English. The departures total counts
    // the three typed rooms, yet the row prints only 3 and 9. The room total is 2+1+0+0+3 = 6, the
    // sum of every column but the arrivals.
    const QStringList expected = {
        QStringLiteral("Ημερομηνία καθαρισμών : ") + DateValue::shortDateText(day0()),
        QStringLiteral("Παρατηρήσεις"),
        QStringLiteral("------------"),
        QStringLiteral("ΠΡΟΣΟΧΗ"),
        QStringLiteral(" Καθάρισμα    Πετσέτες    Σεντόνια  Πετσε/Σεντ  Αναχωρήσεις  Μωρό Άτομα Αφίξεις"),
        QString(79, '-'),
        QStringLiteral("       101  ") + QStringLiteral("         7  ") + QString(24, ' ') + QStringLiteral("          3  ")
            + QStringLiteral("     1     2  12 Δ"),
        QStringLiteral("        Α5  ") + QString(36, ' ') + QStringLiteral("          9"),
        QString(79, '-'),
        QStringLiteral("         2           1           0           0           3                   1"),
        QString(79, '-'),
        QStringLiteral("Σύνολο δωματίων : 6"),
        QString(79, '-'),
        QStringLiteral("22 : Call reception"),
        QStringLiteral("Νέα σημείωση"),
    };
    EXPECT_EQ(lines, expected);

    // Again, on a fresh file: the window stays and prints as often as asked.
    QFile::remove(Globals::PrintToFile);
    child<QToolButton>(*w, "imgPrinter")->click();
    EXPECT_EQ(pdfPageLines(Globals::PrintToFile).value(0).size(), expected.size());
}

TEST_F(ReportWindow, MissingPrinterIsReportedAndTheWindowStays)
{
    // With the PDF box checked the printer named by PrinterPdfName is used; it is not installed
    // here, so printing fails with one error and writes no file.
    Globals::PrinterName = QStringLiteral("Office");
    Globals::PrinterPdfName = QStringLiteral("PDF");
    auto w = open();
    child<QCheckBox>(*w, "cbPDF")->setChecked(true);
    child<QToolButton>(*w, "imgPrinter")->click();
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Ο εκτυπωτής \"PDF\" δεν είναι εγκατεστημένος!")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(QFile::exists(Globals::PrintToFile));
}
