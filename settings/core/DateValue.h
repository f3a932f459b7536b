#pragma once
#include <QDate>
#include <QString>

// A calendar day as the database stores it: the number of days since
// 30 December 1899, held as a double. Every conversion goes through here.
namespace DateValue {

double fromDate(const QDate &date);
QDate toDate(double value);

// Today's date as a day count.
double today();
// For tests: pins today; 0 returns to the system clock.
void setToday(double value);

// The system's short date format (the locale's), for texts shown and files written.
QString shortDateText(double value);
// Reads a date written in the short date format; returns false when it is not one.
bool parseShortDate(const QString &text, double &value);

// Whole part of a day count, as the board's index arithmetic uses it.
inline int wholeDays(double value) { return static_cast<int>(value); }

}
