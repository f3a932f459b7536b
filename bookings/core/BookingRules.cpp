/*
 * Stateless calculations for the booking dialog: the length and departure of a stay, whether a
 * stored stay fits the dialog's limits, and the date pickers' format and year expansion.
 * expandYearInText expects a format that pickerFormat produced, because it looks for the exact
 * part "yyyy".
 */
#include "BookingRules.h"
#include "RoomTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

BookingRules::Stay BookingRules::departureRule(double arrival, double departure)
{
    Stay stay;
    // The length is cut toward zero, so arrival 100 and departure 99.5 give 0, and an earlier
    // departure gives a negative count; both are raised to MinDays.
    int days = daysBetween(arrival, departure);
    if (days < MinDays)
        days = MinDays;
    stay.days = limitDays(days);
    // The departure is rebuilt from the arrival: arrival 100 and departure 250 give 150 days, cut
    // to 99, so the departure is 199.
    stay.departure = arrival + stay.days;
    return stay;
}

bool BookingRules::fitsDialog(double arrival, double departure)
{
    // An arrival of 0 marks a free room and is refused even when the board would show it as a day.
    if (!RoomTable::isBoardDay(arrival) || !RoomTable::isBoardDay(departure) || arrival <= 0)
        return false;
    // A fractional date is refused even when it falls on a board day.
    if (std::trunc(arrival) != arrival || std::trunc(departure) != departure)
        return false;
    const double days = departure - arrival;
    return days >= MinDays && days <= MaxDays;
}

QString BookingRules::pickerFormat(const QString &shortDateFormat)
{
    struct Part {
        int at;
        QString text;
    };
    std::vector<Part> parts = {
        {static_cast<int>(shortDateFormat.indexOf(QLatin1Char('d'))), QStringLiteral("dd")},
        {static_cast<int>(shortDateFormat.indexOf(QLatin1Char('M'))), QStringLiteral("MM")},
        {static_cast<int>(shortDateFormat.indexOf(QLatin1Char('y'))), QStringLiteral("yyyy")},
    };
    // A part the format lacks goes after the ones it has, in day, month, year order.
    for (Part &p : parts)
        if (p.at < 0)
            p.at = shortDateFormat.size() + 1;
    // A stable sort keeps missing parts, which share the same position, in day, month, year order.
    // For example, "M/d/yy" puts M at 0, d at 2 and y at 4, giving "MM-dd-yyyy".
    std::stable_sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.at < b.at; });
    return parts[0].text + QLatin1Char('-') + parts[1].text + QLatin1Char('-') + parts[2].text;
}

int BookingRules::expandTwoDigitYear(int year)
{
    if (year < 0 || year > 99)
        return year;
    // 41 gives 1941, 40 gives 2040 and 99 gives 1999.
    return year >= 41 ? 1900 + year : 2000 + year;
}

QString BookingRules::expandYearInText(const QString &text, const QString &pickerFormat)
{
    const int at = pickerFormat.split(QLatin1Char('-')).indexOf(QStringLiteral("yyyy"));
    QStringList parts = text.split(QLatin1Char('-'));
    if (at < 0 || parts.size() != 3)
        return text;
    const QString year = parts[at].trimmed();
    bool ok = false;
    const int value = year.toInt(&ok);
    // A year written with three or more digits, such as "025", or one that is not a number, leaves
    // the text as it is.
    if (!ok || year.size() > 2)
        return text;
    // " 7" becomes 2007; any blanks around the year are dropped.
    parts[at] = QString::number(expandTwoDigitYear(value));
    return parts.join(QLatin1Char('-'));
}
