/*
 * A QDateEdit that exchanges days as the double values of DateValue and takes its format, range
 * and year expansion from BookingRules.
 */
#include "DatePicker.h"
#include "BookingRules.h"
#include "DateValue.h"

#include <QLocale>
#include <QSignalBlocker>

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(BookingRules::pickerFormat(QLocale().dateFormat(QLocale::ShortFormat)));
    setDateRange(BookingRules::firstPickDate(), BookingRules::lastPickDate());
    // A typed text that is not yet a date is mended (fixup) rather than dropped.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

double DatePicker::day() const
{
    return DateValue::fromDate(date());
}

void DatePicker::setDay(double value)
{
    // Blocks dateChanged so that a day set by code does not run the dialog's change handlers.
    const QSignalBlocker quiet(this);
    setDate(DateValue::toDate(value));
}

void DatePicker::setDayRange(const QDate &first, const QDate &last)
{
    const QSignalBlocker quiet(this);
    setDateRange(first, last);
}

void DatePicker::fixup(QString &input) const
{
    // A two-digit year is widened before Qt's own correction runs.
    input = BookingRules::expandYearInText(input, displayFormat());
    QDateEdit::fixup(input);
}
