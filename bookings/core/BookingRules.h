#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// The booking dialog's rules: the length of a stay, its departure and the days
// that can be picked.
class BookingRules {
public:
    static constexpr int MinDays = 1;
    static constexpr int MaxDays = 99;
    // The persons and babies the dialog offers for a new booking.
    static constexpr int MinPax = 1;
    static constexpr int MaxPax = 9;
    static constexpr int MinBaby = 0;
    static constexpr int MaxBaby = 9;

    // The days the date pickers accept.
    static QDate firstPickDate() { return QDate(2015, 1, 1); }
    static QDate lastPickDate() { return QDate(2999, 1, 1); }

    // A length of stay above the greatest is cut to it.
    static int limitDays(int days) { return days > MaxDays ? MaxDays : days; }
    // The departure of a stay of days from arrival (the days limited first).
    static double departureFor(double arrival, int days) { return arrival + limitDays(days); }
    // Whole days from arrival to departure, cut toward zero.
    static int daysBetween(double arrival, double departure) { return static_cast<int>(departure - arrival); }

    // Whether the change of a booking can show a stored stay as it is: both
    // dates are whole days that the board shows, the arrival a day (not a
    // free room's 0), and the length one that the days field offers.
    static bool fitsDialog(double arrival, double departure);

    struct Stay {
        double departure = 0;
        int days = 0;
    };
    // A departure picked by the user: one on or before the arrival day moves to
    // the day after it (a stay of at least one night, so that it falls due).
    static Stay departureRule(double arrival, double departure);

    // The pickers' display format: day, month and year in the order of the
    // given short date format, joined by "-", with leading zeros and four-digit years.
    static QString pickerFormat(const QString &shortDateFormat);
    // A year typed with two digits, read in the hundred years that begin with 1941.
    static int expandTwoDigitYear(int year);
    // A picker's text with a year of one or two digits written out in full
    // ("07-08-25" in "dd-MM-yyyy" gives "07-08-2025"); other texts as they are.
    static QString expandYearInText(const QString &text, const QString &pickerFormat);
};
