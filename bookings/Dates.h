#pragma once
#include "Globals.h"
#include "LastingDialog.h"

#include <optional>

class Database;
namespace Ui {
class TfrmDates;
}

// The booking dialog: room, persons, babies, double bed, arrival, length of
// stay and departure of one booking. In the new-booking mode the room is chosen
// from the free rooms; in the change mode the room is fixed and the arrival
// cannot change. The caller sets the public fields, calls showModal() and reads
// them back when the result is Accepted (newBooking and changeBooking do so). Its labels keep the language of
// start-up; its title and message follow the current language.
class TfrmDates : public LastingDialog {
    Q_OBJECT
public:
    explicit TfrmDates(Database &conn, QWidget *parent = nullptr);
    ~TfrmDates() override;

    QString FRoomNumber;   // change: the room; new: the room chosen (unchanged when none was free)
    double FArrivalDate = 0;
    qint32 FDays = 0;   // departure = arrival + days
    bool FIsChange = false;
    qint32 FPax = 0;
    qint32 FBaby = 0;
    bool FDoubleBed = false;

    // A new booking: arrival today, seven days, the room chosen from the free
    // ones. Gives the booking entered, or nothing when the dialog was not accepted.
    std::optional<TRoomData> newBooking(double today);
    // A change of a room's booking (its arrival stays); as newBooking. The
    // dialog shows the stay as stored, dates outside the days offered for a new
    // booking included; a stay it cannot show so (BookingRules::fitsDialog) is
    // named in a message instead, and nothing is given.
    std::optional<TRoomData> changeBooking(const TRoomData &booking);

    void FormCreate();
    // The days rule: departure = arrival + days (at most 99).
    void edDaysChange();
    // The departure rule: a departure on or before the arrival moves to the next day.
    void dtpDepartureChange();
    // The room choice: persons from the room's capacity, no babies, no double bed.
    void dblupRoomsSelect();
    void btnOKClick();

protected:
    bool FormShow() override;
    void FormClose() override;

private:
    void setDays(int days);
    void setRanges();
    std::optional<TRoomData> entered();

    Ui::TfrmDates *ui;
    Database &m_conn;
};

extern TfrmDates *frmDates;
