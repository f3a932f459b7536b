#pragma once
#include <QDateEdit>

// A date picker for the booking dialog: days from 2015-01-01 to 2999-01-01,
// shown with "-" between day, month and year in the order of the short date
// format, with a drop-down calendar. A year typed with two digits is read in
// the hundred years that begin with 1941. Only the user's changes emit
// dateChanged: a day set with setDay() does not.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    double day() const;
    void setDay(double value);
    // The days that can be picked, from first to last; the day shown moves
    // into them without a change event.
    void setDayRange(const QDate &first, const QDate &last);

    void fixup(QString &input) const override;
};
