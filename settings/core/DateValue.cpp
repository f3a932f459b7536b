#include "DateValue.h"
#include <QLocale>

namespace {
// Julian day of 30 December 1899, day 0 of the stored dates (a constant, so
// that dates built during static initialisation are right too).
constexpr qint64 EpochJulianDay = 2415019;
double pinnedToday = 0;
}

namespace DateValue {

double fromDate(const QDate &date)
{
    return static_cast<double>(date.toJulianDay() - EpochJulianDay);
}

QDate toDate(double value)
{
    return QDate::fromJulianDay(static_cast<qint64>(value) + EpochJulianDay);
}

double today()
{
    return pinnedToday != 0 ? pinnedToday : fromDate(QDate::currentDate());
}

void setToday(double value)
{
    pinnedToday = value;
}

QString shortDateText(double value)
{
    return QLocale().toString(toDate(value), QLocale::ShortFormat);
}

bool parseShortDate(const QString &text, double &value)
{
    QDate d = QLocale().toDate(text.trimmed(), QLocale::ShortFormat);
    if (!d.isValid())
        return false;
    // A two-digit year in the short format reads as 19xx; the hotel lives in this century.
    if (d.year() < 1950 && !QLocale().dateFormat(QLocale::ShortFormat).contains(QLatin1String("yyyy")))
        d = d.addYears(100);
    value = fromDate(d);
    return true;
}

}
