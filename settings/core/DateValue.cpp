#include "DateValue.h"
#include <QLocale>

namespace {
const QDate kEpoch(1899, 12, 30);
double pinnedToday = 0;
}

namespace DateValue {

double fromDate(const QDate &date)
{
    return static_cast<double>(kEpoch.daysTo(date));
}

QDate toDate(double value)
{
    return kEpoch.addDays(static_cast<qint64>(value));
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
