/*
 * Tests the booking rules and texts on their own, then drives the booking dialog TfrmDates through
 * the main window's actions against a fixture database. Each command test fills the rooms and
 * cleaning tables, starts the program, and queues a handler with onDialog before triggering an
 * action, because the dialog is modal and only a queued handler can answer it. Results are read
 * back from table dumps and from what the prompter recorded: errors, messages, questions and
 * dialogs. Rollback is checked by injecting a failure with failOn and comparing dumpAll before and
 * after.
 */
#include "ActionCode.h"
#include "AppError.h"
#include "BookingsFixture.h"
#include "BookingRules.h"
#include "BookingTexts.h"
#include "Bookings.h"
#include "DatePicker.h"
#include "Dates.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// The length-of-stay arithmetic, without a window.

TEST(BookingRules, DepartureRule)
{
    // Each case feeds a departure to departureRule with the arrival fixed at 100. For example, 95
    // lies before 100, so it becomes 101 with 1 day, and 250 gives 150 days, which are cut to 99,
    // so the departure becomes 100 + 99 = 199.
    struct Case {
        double departure;
        double expectedDeparture;
        int expectedDays;
    } cases[] = {
        {103, 103, 3},   // after the arrival: kept
        {95, 101, 1},    // before the arrival: the next day
        {100, 101, 1},   // on the arrival day: the next day, so that the stay falls due
        {101, 101, 1},
        {199, 199, 99},
        {250, 199, 99},   // beyond 99 days: cut to 99
    };
    // The input departure is streamed into both checks so that a failing case names itself.
    for (const Case &c : cases) {
        const BookingRules::Stay stay = BookingRules::departureRule(100, c.departure);
        EXPECT_EQ(stay.departure, c.expectedDeparture) << c.departure;
        EXPECT_EQ(stay.days, c.expectedDays) << c.departure;
    }
    // limitDays caps at 99, departureFor applies the same cap (100 + 99 = 199), and daysBetween
    // drops the fraction: 107.9 - 100 counts as 7 days.
    EXPECT_EQ(BookingRules::limitDays(150), 99);
    EXPECT_EQ(BookingRules::departureFor(100, 150), 199);
    EXPECT_EQ(BookingRules::daysBetween(100, 107.9), 7);
}

TEST(BookingRules, PickerFormatFollowsTheShortDateOrder)
{
    // Whatever the separators, the picker format pads day and month to two digits, writes a
    // four-digit year with dashes, and keeps the locale's day, month and year order; the dots in
    // "dd.MM.yyyy" also become dashes.
    EXPECT_EQ(BookingRules::pickerFormat("d/M/yy"), QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(BookingRules::pickerFormat("M/d/yy"), QStringLiteral("MM-dd-yyyy"));
    EXPECT_EQ(BookingRules::pickerFormat("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(BookingRules::pickerFormat("dd.MM.yyyy"), QStringLiteral("dd-MM-yyyy"));
}

TEST(BookingRules, TwoDigitYearsFallBetween1941And2040)
{
    // The window runs from 41 to 99 for 19xx and from 0 to 40 for 20xx, so 40 gives 2040 and 41
    // gives 1941.
    EXPECT_EQ(BookingRules::expandTwoDigitYear(41), 1941);
    EXPECT_EQ(BookingRules::expandTwoDigitYear(99), 1999);
    EXPECT_EQ(BookingRules::expandTwoDigitYear(0), 2000);
    EXPECT_EQ(BookingRules::expandTwoDigitYear(40), 2040);
    // expandYearInText widens the year at the position the format gives: the first field for
    // dd-MM-yyyy is the day, while for yyyy-MM-dd "25" is the year. A year already written with
    // four digits is left as it is.
    EXPECT_EQ(BookingRules::expandYearInText("07-08-25", "dd-MM-yyyy"), QStringLiteral("07-08-2025"));
    EXPECT_EQ(BookingRules::expandYearInText("25-08-07", "yyyy-MM-dd"), QStringLiteral("2025-08-07"));
    EXPECT_EQ(BookingRules::expandYearInText("07-08-2025", "dd-MM-yyyy"), QStringLiteral("07-08-2025"));
}

TEST(BookingTexts, EveryTextInBothLanguages)
{
    // Pairs a language flag with the sixteen texts expected, in the order in which texts is built
    // below.
    struct Case {
        bool greek;
        QStringList expected;
    } cases[] = {
        {true, {"Δωμάτιο", "Άτομα", "Μωρά", "Δ. Κρεβ.", "Άφιξη", "Ημέρες", "Αναχώρηση", "Νέα κράτηση", "Αλλαγή κράτησης", "Δέν υπάρχουν άλλα διαθέσιμα δωμάτια!", "Από δωμάτιο", "Σέ δωμάτιο", "Μή αναστρέψιμη λειτουργία", "Θέλετε να γίνει ακύρωση της άφιξης;", "Δέν υπάρχουν αναχωρήσεις σήμερα.", "Αναχωρήσεις"}},
        {false, {"Room", "Pax", "Baby", "Dbl Bed", "Arrival", "Days", "Departure", "New booking", "Change booking ", "No more availiable rooms!", "From room", "To room", "Non reversible function", "Cancel booking?", "No departures today.", "Departures"}},
    };
    for (const Case &c : cases) {
        const BookingTexts::DatesLabels l = BookingTexts::datesLabels(c.greek);
        // The list is compared as a whole and exactly, so spelling and trailing spaces count.
        const QStringList texts = {l.room, l.pax, l.baby, l.doubleBed, l.arrival, l.days, l.departure,
                                   BookingTexts::datesTitle(false, c.greek), BookingTexts::datesTitle(true, c.greek),
                                   BookingTexts::noMoreRooms(c.greek), BookingTexts::fromRoomLabel(c.greek),
                                   BookingTexts::toRoomLabel(c.greek), BookingTexts::cancelCaption(c.greek),
                                   BookingTexts::cancelQuestion(c.greek), BookingTexts::noDepartures(c.greek),
                                   BookingTexts::departuresCaption(c.greek)};
        EXPECT_EQ(texts, c.expected) << (c.greek ? "Greek" : "English");
    }
}

TEST(BookingTexts, StaysTheDialogCannotShowOrWriteNamedWithTheirDates)
{
    // Dates are stored as day numbers from DateValue, and the messages print them as d/M/yy, which
    // turns 2014-12-20 into 20/12/14.
    const double arrival = DateValue::fromDate(QDate(2014, 12, 20));
    const double departure = DateValue::fromDate(QDate(2015, 1, 5));
    EXPECT_EQ(BookingTexts::stayNotShown("12", arrival, departure, true),
              QStringLiteral("Η κράτηση του δωματίου 12 (20/12/14 - 5/1/15) δεν μπορεί να εμφανιστεί στο παράθυρο "
                             "κράτησης. Δεν έγινε καμία αλλαγή."));
    EXPECT_EQ(BookingTexts::stayNotShown("12", arrival, departure, false),
              QStringLiteral("The booking of room 12 (20/12/14 - 5/1/15) cannot be shown in the booking dialog. "
                             "Nothing was changed."));
    // departureNotAfterArrival takes the departure before the arrival, so passing the variables
    // swapped shows 20/12/14 as the departure and 5/1/15 as the arrival.
    EXPECT_EQ(BookingTexts::departureNotAfterArrival("7", departure, arrival, true),
              QStringLiteral("Η αναχώρηση του δωματίου 7 (20/12/14) δεν είναι μετά την άφιξη (5/1/15). "
                             "Δεν γράφτηκε τίποτα."));
    EXPECT_EQ(BookingTexts::departureNotAfterArrival("7", departure, arrival, false),
              QStringLiteral("The departure of room 7 (20/12/14) is not after its arrival (5/1/15). Nothing was written."));
    // A stored value that is no day is named by its number.
    EXPECT_EQ(BookingTexts::stayNotShown("3", -2, 9999999, false),
              QStringLiteral("The booking of room 3 (-2 - 9999999) cannot be shown in the booking dialog. "
                             "Nothing was changed."));
}

TEST(BookingRules, TheChangeDialogShowsWholeDaysOfAStayItsDaysFieldOffers)
{
    // fitsDialog accepts only whole-day stays of 1 to 99 days that end by the board's last day and
    // start above zero. The 2014 case fits although it lies before the picker's first date,
    // 2015-01-01.
    const double d = DateValue::fromDate(QDate(2024, 6, 10));
    const double lastBoardDay = DateValue::fromDate(QDate(2999, 12, 31));
    struct Case {
        double arrival, departure;
        bool fits;
    } cases[] = {
        {d, d + 1, true},
        {d, d + 99, true},
        {DateValue::fromDate(QDate(2014, 12, 20)), DateValue::fromDate(QDate(2015, 1, 5)), true},
        {lastBoardDay - 4, lastBoardDay, true},
        {d, d, false},
        {d, d - 3, false},
        {d, d + 100, false},
        {d + 0.5, d + 3, false},
        {d, d + 2.5, false},
        {0, 3, false},
        {lastBoardDay - 2, lastBoardDay + 1, false},
        {-5, -2, false},
    };
    // Both ends are streamed so that a failing case can be identified.
    for (const Case &c : cases)
        EXPECT_EQ(BookingRules::fitsDialog(c.arrival, c.departure), c.fits) << c.arrival << " " << c.departure;
}

// Adds nothing to TempDirTest, so each picker test runs in its own temporary directory.
class BookingsDialog : public TempDirTest {};

TEST_F(BookingsDialog, PickerReadsATwoDigitYearAndKeepsItsRange)
{
    DatePicker picker;
    // A picker's range runs from 2015-01-01 to 2999-01-01 unless a change dialog widens it.
    EXPECT_EQ(picker.minimumDate(), QDate(2015, 1, 1));
    EXPECT_EQ(picker.maximumDate(), QDate(2999, 1, 1));
    EXPECT_EQ(picker.displayFormat(), QStringLiteral("dd-MM-yyyy"));   // the tests' Greek locale: d/M/yy
    picker.setDate(QDate(2024, 5, 6));
    picker.show();
    picker.setFocus();
    // Typing starts in the day section, so "070825" fills day 07, month 08 and the two-digit year
    // 25.
    picker.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&picker, "070825");
    QTest::keyClick(&picker, Qt::Key_Return);
    // Return commits the text, and the year 25 is expanded to 2025.
    EXPECT_EQ(picker.date(), QDate(2025, 8, 7));
    // A date below the minimum is clamped to 2015-01-01 rather than kept.
    picker.setDate(QDate(2010, 1, 1));
    EXPECT_EQ(picker.date(), QDate(2015, 1, 1));
}

// The booking commands on both engines.

class BookingCommands : public BookingsTest {
protected:
    // Queues `work` for the next modal window and returns its answer.
    void onDialog(const std::function<int(TfrmDates &)> &work)
    {
        // The lambda holds its own copy of work, so the handler stays valid after onDialog
        // returns. It is appended to the prompter's handlers and casts the dialog, since every
        // dialog these tests queue is the booking dialog.
        prompter.dialogHandlers.push_back([work](QDialog &d) { return work(static_cast<TfrmDates &>(d)); });
    }
    static int pressOK(QDialog &d)
    {
        // Clicks OK and returns the dialog's result, so the handler answers with what accepting
        // produced.
        child<QPushButton>(d, "btnOK")->click();
        return d.result();
    }
    // Reads a picker as a day number, the same kind of value the database stores and the tests
    // compare with today.
    static double day(QDialog &d, const char *picker) { return child<DatePicker>(d, picker)->day(); }
};

TEST_P(BookingCommands, NewBookingStartsTodayForSevenDaysInTheFirstFreeRoom)
{
    // The second argument gives each room's capacity. Room 5 is taken until today + 2, so only 9
    // and 10 are free.
    addRoom("10", 2);
    addRoom("9", 3);
    bookRoom("5", today - 2, today + 2);
    startProgram();
    // F2 is expected on both arrival actions, the menu item and its copy.
    EXPECT_EQ(win->actionNamed("mnArrival")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(win->actionNamed("mnArrival1")->shortcut(), QKeySequence(Qt::Key_F2));
    onDialog([&](TfrmDates &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Νέα κράτηση"));
        EXPECT_TRUE(child<DatePicker>(d, "dtpArrival")->isEnabled());
        EXPECT_EQ(day(d, "dtpArrival"), today);
        EXPECT_EQ(child<QSpinBox>(d, "edDays")->value(), 7);
        EXPECT_EQ(day(d, "dtpDeparture"), today + 7);
        auto *rooms = child<QComboBox>(d, "dblupRooms");
        EXPECT_FALSE(rooms->isHidden());
        EXPECT_TRUE(child<QLabel>(d, "txtRoomNumber")->isHidden());
        EXPECT_EQ(items(rooms), (QStringList{"9", "10"}));
        EXPECT_EQ(rooms->currentText(), QStringLiteral("9"));
        // A new booking fills the persons field from the chosen room's capacity.
        EXPECT_EQ(child<QSpinBox>(d, "edPax")->value(), 3);   // the capacity of room 9
        // Another room: its capacity, no babies, no double bed, whatever was typed.
        child<QSpinBox>(d, "edBaby")->setValue(2);
        child<QCheckBox>(d, "cbDoubleBed")->setChecked(true);
        // Switching rooms resets persons to room 10's capacity of 2 and clears the babies and the
        // double bed typed for room 9.
        choose(rooms, "10");
        EXPECT_EQ(child<QSpinBox>(d, "edPax")->value(), 2);
        EXPECT_EQ(child<QSpinBox>(d, "edBaby")->value(), 0);
        EXPECT_FALSE(child<QCheckBox>(d, "cbDoubleBed")->isChecked());
        child<QSpinBox>(d, "edBaby")->setValue(1);
        child<QCheckBox>(d, "cbDoubleBed")->setChecked(true);
        // The departure follows the days field: with 3 days it becomes today + 3 instead of today
        // + 7.
        child<QSpinBox>(d, "edDays")->setValue(3);
        EXPECT_EQ(day(d, "dtpDeparture"), today + 3);
        return pressOK(d);
    });
    // The window must be active for the F2 key to reach its shortcut.
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QTest::keyClick(win, Qt::Key_F2);
    EXPECT_EQ(prompter.dialogs, QStringList{"frmDates"});
    // Room 10 keeps the 2 persons set from its capacity and the baby and bed typed after the
    // switch, room 5 is unchanged, and room 9 stays free with arrival 0.
    EXPECT_EQ(dump("rooms"), (QStringList{QStringLiteral("room_number=10 room_pax=2 book_pax=2 book_baby=1 double_bed=1 arrival=%1 departure=%2").arg(today).arg(today + 3), QStringLiteral("room_number=5 room_pax=2 book_pax=2 book_baby=0 double_bed=0 arrival=%1 departure=%2").arg(today - 2).arg(today + 2), "room_number=9 room_pax=3 book_pax=0 book_baby=0 double_bed=0 arrival=0 departure=0"}));
    EXPECT_TRUE(boardRooms().contains("10"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();

    // Another day, the same seven days: the departure follows the new arrival.
    DateValue::setToday(today + 5);
    // Only room 9 still has arrival 0, so it alone is offered; room 10 now holds the booking just
    // written.
    onDialog([&](TfrmDates &d) {
        EXPECT_EQ(day(d, "dtpArrival"), today + 5);
        EXPECT_EQ(day(d, "dtpDeparture"), today + 12);
        EXPECT_EQ(items(child<QComboBox>(d, "dblupRooms")), QStringList{"9"});
        return int(QDialog::Rejected);
    });
    // The dialog is only inspected and then rejected, so nothing more is written.
    win->actionNamed("mnArrival1")->trigger();
}

TEST_P(BookingCommands, DialogKeepsDaysAndDepartureTogether)
{
    addRoom("9");
    startProgram();
    onDialog([&](TfrmDates &d) {
        auto *days = child<QSpinBox>(d, "edDays");
        auto *arrival = child<DatePicker>(d, "dtpArrival");
        auto *departure = child<DatePicker>(d, "dtpDeparture");
        EXPECT_EQ(days->minimum(), 1);
        EXPECT_EQ(child<QSpinBox>(d, "edPax")->minimum(), 1);
        EXPECT_EQ(child<QSpinBox>(d, "edPax")->maximum(), 9);
        EXPECT_EQ(child<QSpinBox>(d, "edBaby")->minimum(), 0);
        EXPECT_EQ(child<QSpinBox>(d, "edBaby")->maximum(), 9);
        // The dialog is shown so that key clicks reach the days field.
        d.show();
        days->setFocus();
        days->selectAll();
        // Typed input above the field's maximum is held at 99, and stepping up goes no further.
        QTest::keyClicks(days, "150");
        EXPECT_EQ(days->value(), 99);
        days->stepUp();
        EXPECT_EQ(days->value(), 99);
        EXPECT_EQ(departure->day(), today + 99);
        // A departure before the arrival, or on its day, moves to the next day.
        departure->setDate(DateValue::toDate(today - 3));
        // A departure of today - 3 lies before the arrival, so it moves to today + 1 and the days
        // become 1.
        EXPECT_EQ(departure->day(), today + 1);
        EXPECT_EQ(days->value(), 1);
        days->setValue(5);
        // Even with 5 days set, picking the arrival day itself still gives the next day and 1 day.
        departure->setDate(DateValue::toDate(today));
        EXPECT_EQ(departure->day(), today + 1);
        EXPECT_EQ(days->value(), 1);
        departure->setDate(DateValue::toDate(today + 12));
        EXPECT_EQ(days->value(), 12);
        // A new arrival keeps the days and moves the departure.
        arrival->setDate(DateValue::toDate(today + 2));
        EXPECT_EQ(days->value(), 12);
        // Moving the arrival by 2 keeps 12 days, so the departure becomes today + 2 + 12 = today +
        // 14. FDays holds the same 12.
        EXPECT_EQ(departure->day(), today + 14);
        EXPECT_EQ(d.FDays, 12);
        d.reject();
        return int(QDialog::Rejected);
    });
    win->actionNamed("mnArrival")->trigger();
    // Only room 9 exists, and its row still has arrival 0 because the dialog was closed without
    // OK.
    EXPECT_EQ(dump("rooms").filter("arrival=0").size(), 1);   // closed without OK: nothing written
}

TEST_P(BookingCommands, EnterInAFieldKeepsTheDialogOpenAndOnOKPressesIt)
{
    addRoom("9");
    startProgram();
    QStringList openAfter;
    onDialog([&](TfrmDates &d) {
        d.show();
        // Return is pressed in each field in turn, and a field is recorded whenever the dialog
        // survives it.
        for (const char *field : {"edDays", "dtpDeparture", "dblupRooms", "edPax"}) {
            auto *w = d.findChild<QWidget *>(field);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            if (d.isVisible())
                openAfter << field;
        }
        auto *ok = child<QPushButton>(d, "btnOK");
        // Return with focus on OK accepts the dialog, and its result becomes the handler's answer.
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        return d.result();
    });
    win->actionNamed("mnArrival")->trigger();
    EXPECT_EQ(openAfter, (QStringList{"edDays", "dtpDeparture", "dblupRooms", "edPax"}));
    // The default arrival, today, reached the database, which shows that the Return on OK was
    // taken as acceptance.
    EXPECT_EQ(scalar("SELECT arrival FROM rooms WHERE room_number = '9'").toDouble(), today);   // OK took it
}

TEST_P(BookingCommands, ChangeShortensTheStayAndDropsItsLaterActions)
{
    // The trailing numbers fill the row as the dump shows: a capacity of 3, 2 persons, 1 baby and
    // a double bed. The stay runs 7 days, from today - 1 to today + 6.
    bookRoom("12", today - 1, today + 6, 3, 2, 1, 1);
    // One cleaning row is added for each day from today - 1 to today + 5; the row at today + 3
    // carries "late".
    for (int n = -1; n < 6; ++n)
        addCleaning("12", today + n, ActionCode::Cleaning, n == 3 ? "late" : "");
    startProgram();
    // Selecting room 12's cell tells the change action which booking to open.
    selectCell("12", today);
    onDialog([&](TfrmDates &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Αλλαγή κράτησης"));
        EXPECT_FALSE(child<DatePicker>(d, "dtpArrival")->isEnabled());
        EXPECT_TRUE(child<QComboBox>(d, "dblupRooms")->isHidden());
        EXPECT_EQ(child<QLabel>(d, "txtRoomNumber")->text(), QStringLiteral("12"));
        EXPECT_EQ(day(d, "dtpArrival"), today - 1);
        EXPECT_EQ(child<QSpinBox>(d, "edDays")->value(), 7);
        EXPECT_EQ(child<QSpinBox>(d, "edPax")->value(), 2);
        EXPECT_EQ(child<QSpinBox>(d, "edBaby")->value(), 1);
        EXPECT_TRUE(child<QCheckBox>(d, "cbDoubleBed")->isChecked());
        // Three days from the arrival at today - 1 end the stay at today + 2.
        child<QSpinBox>(d, "edDays")->setValue(3);
        child<QSpinBox>(d, "edPax")->setValue(3);
        return pressOK(d);
    });
    win->actionNamed("mnBookingChange")->trigger();
    EXPECT_EQ(dump("rooms"), QStringList{QStringLiteral("room_number=12 room_pax=3 book_pax=3 book_baby=1 double_bed=1 arrival=%1 departure=%2").arg(today - 1).arg(today + 2)});
    // Only the actions on days before the new departure remain: today - 1, today and today + 1.
    // The "late" row at today + 3 is dropped with the others.
    EXPECT_EQ(cleaningOf("12"), (QStringList{cleaningRow(-1, ActionCode::Cleaning), cleaningRow(0, ActionCode::Cleaning), cleaningRow(1, ActionCode::Cleaning)}));
    EXPECT_EQ(win->rooms().lastDate(), today + 2);   // the board followed

    // A new booking after a change: the arrival can be picked again and the list is back.
    addRoom("9");
    onDialog([&](TfrmDates &d) {
        EXPECT_TRUE(child<DatePicker>(d, "dtpArrival")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "dblupRooms")->isHidden());
        EXPECT_TRUE(child<QLabel>(d, "txtRoomNumber")->isHidden());
        return int(QDialog::Rejected);
    });
    win->actionNamed("mnArrival")->trigger();
}

TEST_P(BookingCommands, ChangeWithNoRoomBookedOpensNoDialog)
{
    addRoom("9");
    startProgram();
    // With no booking on the board there is nothing to change: neither a dialog opens nor an error
    // is reported.
    win->actionNamed("mnBookingChange1")->trigger();
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_P(BookingCommands, LabelsKeepTheStartLanguageTitleAndMessageFollowTheCurrent)
{
    // No room exists, so the list is empty and OK yields no room.
    startProgram();   // Greek, no free room
    win->actionNamed("mnLangEnglish")->trigger();
    QString title, roomLabel, bedLabel;
    onDialog([&](TfrmDates &d) {
        title = d.windowTitle();
        roomLabel = child<QLabel>(d, "lbRoom")->text();
        bedLabel = child<QCheckBox>(d, "cbDoubleBed")->text();
        EXPECT_EQ(child<QComboBox>(d, "dblupRooms")->count(), 0);
        // OK with an empty list leaves FRoomNumber empty, and the "no more rooms" message is shown
        // instead of a write.
        const int result = pressOK(d);
        EXPECT_EQ(d.FRoomNumber, QString());
        return result;
    });
    win->actionNamed("mnArrival1")->trigger();
    EXPECT_EQ(title, QStringLiteral("New booking"));
    // The labels stay in Greek, the language of the start, while the title and the message use
    // English, the language chosen afterwards.
    EXPECT_EQ(roomLabel, QStringLiteral("Δωμάτιο"));
    EXPECT_EQ(bedLabel, QStringLiteral("Δ. Κρεβ."));
    EXPECT_EQ(prompter.messages, QStringList{"No more availiable rooms!"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rooms").toInt(), 0);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(BookingCommands, ChangeTitleInEnglish)
{
    // Starting in English makes the labels English as well, as lbDays shows.
    prepareDatabase("English");
    bookRoom("12", today, today + 2);
    startProgram();
    QString title;
    onDialog([&](TfrmDates &d) {
        title = d.windowTitle();
        EXPECT_EQ(child<QLabel>(d, "lbDays")->text(), QStringLiteral("Days"));
        return int(QDialog::Rejected);
    });
    win->actionNamed("mnBookingChange1")->trigger();
    // The title is compared exactly, including its trailing space.
    EXPECT_EQ(title, QStringLiteral("Change booking "));
}

TEST_P(BookingCommands, CancelAsksThenFreesTheRoomAndDropsAllItsActions)
{
    // The stay has a capacity of 4, 2 persons, 1 baby and a double bed. There are two cleaning
    // rows and one archive row for room 12.
    bookRoom("12", today - 3, today + 2, 4, 2, 1, 1);
    addCleaning("12", today - 2, ActionCode::Cleaning);
    addCleaning("12", today + 1, ActionCode::Towels, "n");
    db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('12', :a, 1)",
                 {{"a", ActionCode::Arrival}});
    startProgram();
    selectCell("12", today);
    const QStringList before = dumpAll();
    // The first answer is No, which must leave every table as it was.
    prompter.yesNoAnswers = {false};
    win->actionNamed("mnCancelArrival")->trigger();
    // The prompter records a question as caption and text joined by '|'.
    EXPECT_EQ(prompter.questions, QStringList{"Μή αναστρέψιμη λειτουργία|Θέλετε να γίνει ακύρωση της άφιξης;"});
    EXPECT_EQ(prompter.questionKinds, std::vector<Prompter::Kind>{Prompter::Kind::Warning});
    EXPECT_EQ(dumpAll(), before);

    prompter.yesNoAnswers = {true};
    win->actionNamed("mnCancelArrival")->trigger();
    // Cancelling resets persons to the capacity of 4, clears babies, bed and dates to 0, and
    // deletes the room's cleaning rows. The archive row is kept.
    EXPECT_EQ(dump("rooms"), QStringList{"room_number=12 room_pax=4 book_pax=4 book_baby=0 double_bed=0 arrival=0 departure=0"});
    EXPECT_TRUE(cleaningOf("12").isEmpty());
    EXPECT_EQ(dump("archive").size(), 1);
    EXPECT_TRUE(boardRooms().isEmpty());
}

TEST_P(BookingCommands, FailedChangeIsRolledBackReportedAndTheBoardRebuilt)
{
    bookRoom("12", today - 1, today + 6);
    addCleaning("12", today + 4, ActionCode::Cleaning);
    // The injected failure hits the rooms update, so the preceding deletion of later actions must
    // be undone as well.
    failOn("UPDATE", "rooms");   // after the deletion of the later actions
    startProgram();
    selectCell("12", today);
    const QStringList before = dumpAll();
    onDialog([&](TfrmDates &d) {
        child<QSpinBox>(d, "edDays")->setValue(2);
        return pressOK(d);
    });
    win->actionNamed("mnBookingChange")->trigger();
    // All tables match the snapshot, the error carries the failure's text, and the board is
    // rebuilt from the stored stay ending at today + 6.
    EXPECT_EQ(dumpAll(), before);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains("planned failure")) << prompter.errors[0].toStdString();
    EXPECT_EQ(boardRooms(), QStringList{"12"});
    EXPECT_EQ(win->rooms().lastDate(), today + 6);
}

TEST_P(BookingCommands, FailedCancelIsRolledBackAndReported)
{
    bookRoom("12", today - 1, today + 6);
    addCleaning("12", today, ActionCode::Cleaning);
    // The failure comes after the room row was freed, so the rollback has to restore that row too.
    failOn("DELETE", "cleaning");   // after the room was freed
    startProgram();
    selectCell("12", today);
    const QStringList before = dumpAll();
    prompter.yesNoAnswers = {true};
    // Yes is queued beforehand, so the cancel goes ahead until the injected failure.
    win->actionNamed("mnCancelArrival1")->trigger();
    EXPECT_EQ(dumpAll(), before);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains("planned failure")) << prompter.errors[0].toStdString();
    EXPECT_EQ(boardRooms(), QStringList{"12"});
}

// A stay whose days lie outside those a new booking offers (the board and
// the import take any day) is shown as stored, and so are persons and babies
// outside the fields' ranges: OK untouched writes the row back as it was,
// and a new length counts from the stored arrival.
TEST_P(BookingCommands, ChangeShowsAndKeepsAStayAsStored)
{
    // These dates lie outside the pickers' default range of 2015-01-01 to 2999-01-01.
    const double early = DateValue::fromDate(QDate(2014, 12, 20));
    const double late = DateValue::fromDate(QDate(2999, 6, 1));
    struct Case {
        const char *name;
        double arrival, departure;
        int pax, baby;
        int newDays;   // 0: OK untouched
    } cases[] = {
        {"before the first day offered", early, DateValue::fromDate(QDate(2015, 1, 5)), 2, 1, 0},
        {"after the last day offered", late, DateValue::fromDate(QDate(2999, 6, 5)), 2, 1, 0},
        {"more persons and babies than offered", today - 1, today + 3, 12, 11, 0},
        {"no persons", today - 1, today + 3, 0, 0, 0},
        {"before the first day, shortened", early, DateValue::fromDate(QDate(2015, 1, 5)), 2, 1, 3},
        {"after the last day, lengthened", late, DateValue::fromDate(QDate(2999, 6, 5)), 2, 1, 99},
    };
    addRoom("9");
    startProgram();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebooks room 12 from scratch, then reloads the rooms and redraws the grid so
        // that the board shows the new stay before it is selected.
        db().execute("DELETE FROM rooms WHERE room_number = '12'");
        bookRoom("12", c.arrival, c.departure, 3, c.pax, c.baby, 1);
        win->LoadRooms();
        win->RefreshGrid();
        selectCell("12", c.arrival);
        // Room 9's row is captured so that each case can check it was left alone.
        const QStringList others = dump("rooms").filter("room_number=9 ");
        onDialog([&](TfrmDates &d) {
            EXPECT_EQ(day(d, "dtpArrival"), c.arrival);
            EXPECT_EQ(day(d, "dtpDeparture"), c.departure);
            // The days field shows the stored length; the first case, for example, runs from
            // 2014-12-20 to 2015-01-05, which is 16 days.
            EXPECT_EQ(child<QSpinBox>(d, "edDays")->value(), int(c.departure - c.arrival));
            EXPECT_EQ(child<QSpinBox>(d, "edPax")->value(), c.pax);
            EXPECT_EQ(child<QSpinBox>(d, "edBaby")->value(), c.baby);
            // When newDays is set, the departure is counted from the stored arrival, even one
            // outside the picker's default range.
            if (c.newDays) {
                child<QSpinBox>(d, "edDays")->setValue(c.newDays);
                EXPECT_EQ(day(d, "dtpDeparture"), c.arrival + c.newDays);
            }
            return pressOK(d);
        });
        win->actionNamed("mnBookingChange")->trigger();
        // An untouched OK writes back the stored departure. Otherwise the departure is the arrival
        // plus the new days.
        const double departure = c.newDays ? c.arrival + c.newDays : c.departure;
        EXPECT_EQ(dump("rooms").filter("room_number=12 "),
                  QStringList{QStringLiteral("room_number=12 room_pax=3 book_pax=%1 book_baby=%2 double_bed=1 arrival=%3 departure=%4")
                                  .arg(c.pax)
                                  .arg(c.baby)
                                  .arg(c.arrival)
                                  .arg(departure)});
        EXPECT_EQ(dump("rooms").filter("room_number=9 "), others);
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    }

    // A new booking afterwards offers its own days, persons and babies again.
    onDialog([&](TfrmDates &d) {
        // The widened ranges of the change dialog must not carry over into the next new booking.
        for (const char *name : {"dtpArrival", "dtpDeparture"}) {
            EXPECT_EQ(child<DatePicker>(d, name)->minimumDate(), QDate(2015, 1, 1)) << name;
            EXPECT_EQ(child<DatePicker>(d, name)->maximumDate(), QDate(2999, 1, 1)) << name;
        }
        EXPECT_EQ(child<QSpinBox>(d, "edPax")->minimum(), 1);
        EXPECT_EQ(child<QSpinBox>(d, "edPax")->maximum(), 9);
        EXPECT_EQ(child<QSpinBox>(d, "edBaby")->minimum(), 0);
        EXPECT_EQ(child<QSpinBox>(d, "edBaby")->maximum(), 9);
        return int(QDialog::Rejected);
    });
    win->actionNamed("mnArrival")->trigger();
}

// A stay whose length the days field cannot hold (none, negative, more than
// it offers) is not shown in another form: the dialog does not open, the
// message names the stay's dates, and nothing is written.
TEST_P(BookingCommands, ChangeOpensNoDialogOnAStayItCannotShow)
{
    // The three cases give lengths of 0 days, a negative length and 100 days, none of which the
    // days field holds.
    struct Case {
        const char *name;
        double arrival, departure;
    } cases[] = {
        {"departure on the arrival day", today - 1, today - 1},
        {"departure before the arrival", today + 2, today - 1},
        {"a hundred days", today - 1, today + 99},
    };
    startProgram();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().execute("DELETE FROM rooms");
        bookRoom("12", c.arrival, c.departure);
        bookRoom("14", today - 1, today + 3);   // keeps a day on the board for 12's header
        win->LoadRooms();
        win->RefreshGrid();
        selectCell("12", today);
        // The selection must land on room 12; otherwise the action would act on another room and
        // the checks would mean nothing.
        ASSERT_EQ(win->GetSelectedRoom(), QStringLiteral("12"));
        // Messages from earlier cases are cleared so that only this case's message is compared.
        prompter.messages.clear();
        const QStringList before = dumpAll();
        win->actionNamed("mnBookingChange")->trigger();
        EXPECT_TRUE(prompter.dialogs.isEmpty());
        // The program starts in Greek, so the expected message is the Greek one.
        EXPECT_EQ(prompter.messages, QStringList{BookingTexts::stayNotShown("12", c.arrival, c.departure, true)});
        EXPECT_EQ(dumpAll(), before);
    }
}

// However a caller comes by it, a stay whose departure is not after its
// arrival is never written.
TEST_P(BookingCommands, NoWriteStoresADepartureNotAfterItsArrival)
{
    // Room 12 holds a stay from today - 1 to today + 3 with one towels action. Room 30 is free and
    // is the target of the new bookings.
    bookRoom("12", today - 1, today + 3, 3, 2, 1, 0);
    addCleaning("12", today + 1, ActionCode::Towels);
    addRoom("30");
    // The stored stay is read once, and each case changes a copy of it.
    const TRoomData stay = Bookings::read(db(), "12");
    struct Case {
        const char *name;
        bool change;   // else a new booking of room 30
        double arrival, departure;
    } cases[] = {
        {"change to the arrival day", true, today - 1, today - 1},
        {"change to before the arrival", true, today - 1, today - 4},
        {"change with an arrival the room does not hold", true, today - 10, today - 2},
        {"new booking leaving on its arrival day", false, today, today},
        {"new booking leaving before its arrival", false, today, today - 2},
    };
    const QStringList before = dumpAll();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A change edits a copy of room 12's stay. A new booking starts from room 30's free row as
        // read from the database.
        TRoomData booking = c.change ? stay : Bookings::read(db(), "30");
        booking.Arrival = c.arrival;
        booking.Departure = c.departure;
        try {
            if (c.change)
                Bookings::change(db(), stay, booking);
            else
                Bookings::book(db(), booking);
            // Reaching this line means the call returned without throwing, which counts as a
            // failure.
            ADD_FAILURE() << "written";
        } catch (const AppError &e) {
            // The change keeps the arrival the room holds.
            const double arrival = c.change ? stay.Arrival : c.arrival;
            // The message is built in the current language, and the expected text uses the same
            // flag.
            EXPECT_EQ(e.message(), BookingTexts::departureNotAfterArrival(booking.RoomNumber, arrival, c.departure, Globals::IsGreek()));
        }
        // Every case, whether thrown or not, must leave all tables as they were before the loop.
        EXPECT_EQ(dumpAll(), before);
    }
}

// Runs every BookingCommands test once for each engine the macro supplies.
INSTANTIATE_ENGINES(BookingCommands);
