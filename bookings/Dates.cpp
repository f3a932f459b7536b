/*
 * Runs the booking dialog for a new or a changed stay. newBooking and changeBooking fill the
 * public fields, and entered shows the dialog and builds a TRoomData from them when it is
 * accepted. FormShow copies the fields into the widgets, and btnOKClick copies them back. Between
 * these, edDaysChange derives the departure from arrival and days, and dtpDepartureChange derives
 * the days from a departure picked by hand.
 */
#include "Dates.h"
#include "BookingRules.h"
#include "BookingTexts.h"
#include "Bookings.h"
#include "DateValue.h"
#include "Globals.h"
#include "Prompts.h"
#include "RoomsTable.h"
#include "ui_Dates.h"

#include <QSignalBlocker>
#include <algorithm>

TfrmDates *frmDates = nullptr;

TfrmDates::TfrmDates(Database &conn, QWidget *parent)
    : LastingDialog(parent), ui(new Ui::TfrmDates), m_conn(conn)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmDates"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // More days than the greatest can be typed; the days rule then cuts them to it.
    ui->edDays->setRange(BookingRules::MinDays, 999);

    // DatePicker::setDay blocks signals, so the departure set by edDaysChange does not call
    // dtpDepartureChange back.
    connect(ui->edDays, qOverload<int>(&QSpinBox::valueChanged), this, [this] { edDaysChange(); });
    connect(ui->dtpArrival, &QDateEdit::dateChanged, this, [this] { edDaysChange(); });
    connect(ui->dtpDeparture, &QDateEdit::dateChanged, this, [this] { dtpDepartureChange(); });
    // activated is emitted only for a user's choice, not for setCurrentIndex; the capacity lookup
    // runs inside Prompts::runGuarded.
    connect(ui->dblupRooms, qOverload<int>(&QComboBox::activated), this,
            [this] { Prompts::runGuarded([this] { dblupRoomsSelect(); }); });
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    FormCreate();
    if (!frmDates)
        frmDates = this;
}

TfrmDates::~TfrmDates()
{
    if (frmDates == this)
        frmDates = nullptr;
    delete ui;
}

std::optional<TRoomData> TfrmDates::newBooking(double today)
{
    FArrivalDate = today;
    FDays = 7;
    FIsChange = false;
    FRoomNumber.clear();
    return entered();
}

std::optional<TRoomData> TfrmDates::changeBooking(const TRoomData &booking)
{
    // The stay is checked before any field is written, so a refused booking leaves the fields as
    // they were.
    if (!BookingRules::fitsDialog(booking.Arrival, booking.Departure)) {
        Prompts::get().showMessage(
            BookingTexts::stayNotShown(booking.RoomNumber, booking.Arrival, booking.Departure, Globals::IsGreek()));
        return std::nullopt;
    }
    FArrivalDate = booking.Arrival;
    FDays = Bookings::days(booking);
    FIsChange = true;
    FRoomNumber = booking.RoomNumber;
    FPax = booking.BookPax;
    FBaby = booking.BookBaby;
    FDoubleBed = booking.DoubleBed;
    return entered();
}

std::optional<TRoomData> TfrmDates::entered()
{
    if (showModal() != QDialog::Accepted)
        return std::nullopt;
    TRoomData booking;
    booking.RoomNumber = FRoomNumber;
    booking.Arrival = FArrivalDate;
    // Example: arrival day 45000 with 7 days gives departure 45007.
    booking.Departure = FArrivalDate + FDays;
    booking.BookPax = FPax;
    booking.BookBaby = FBaby;
    booking.DoubleBed = FDoubleBed;
    return booking;
}

void TfrmDates::FormCreate()
{
    const BookingTexts::DatesLabels l = BookingTexts::datesLabels(Globals::IsGreek());
    ui->lbRoom->setText(l.room);
    ui->lbPax->setText(l.pax);
    ui->lbBaby->setText(l.baby);
    ui->cbDoubleBed->setText(l.doubleBed);
    ui->lbArrival->setText(l.arrival);
    ui->lbDays->setText(l.days);
    ui->lbDeparture->setText(l.departure);
}

bool TfrmDates::FormShow()
{
    {
        const QSignalBlocker quiet(ui->dblupRooms);
        ui->dblupRooms->clear();
        ui->dblupRooms->addItems(RoomsTable(m_conn).freeRooms());
    }
    // The ranges are set before the values, so the values are not clamped to the ranges of an
    // earlier showing.
    setRanges();
    ui->dtpArrival->setDay(FArrivalDate);
    setDays(FDays);
    // setDays blocks the days box's signal, so the departure is derived here by calling the
    // handler directly.
    edDaysChange();
    ui->edPax->setValue(FPax);
    ui->edBaby->setValue(FBaby);
    ui->cbDoubleBed->setChecked(FDoubleBed);

    setWindowTitle(BookingTexts::datesTitle(FIsChange, Globals::IsGreek()));
    ui->dtpArrival->setEnabled(!FIsChange);
    ui->dblupRooms->setVisible(!FIsChange);
    ui->txtRoomNumber->setVisible(FIsChange);
    if (FIsChange) {
        ui->txtRoomNumber->setText(FRoomNumber);
    } else {
        const QSignalBlocker quiet(ui->dblupRooms);
        // The first free room is selected and its capacity applied by a direct call, which
        // replaces FPax. With no free room the index is -1 and the capacity is looked up for empty
        // text.
        ui->dblupRooms->setCurrentIndex(ui->dblupRooms->count() > 0 ? 0 : -1);
        dblupRoomsSelect();
    }
    return true;
}

void TfrmDates::FormClose()
{
    const QSignalBlocker quiet(ui->dblupRooms);
    ui->dblupRooms->clear();
}

void TfrmDates::setRanges()
{
    QDate first = BookingRules::firstPickDate();
    QDate last = BookingRules::lastPickDate();
    int pax[] = {BookingRules::MinPax, BookingRules::MaxPax};
    int baby[] = {BookingRules::MinBaby, BookingRules::MaxBaby};
    // A change shows the stay as stored, also where a new booking could not
    // enter it; any length of stay offered (the stored one among them) then
    // has a departure to show.
    if (FIsChange) {
        // Example: an arrival before firstPickDate moves first back to it, and last becomes at
        // least arrival plus MaxDays.
        const QDate arrival = DateValue::toDate(FArrivalDate);
        first = std::min(first, arrival);
        last = std::max(last, arrival.addDays(BookingRules::MaxDays));
        pax[0] = std::min(pax[0], FPax);
        pax[1] = std::max(pax[1], FPax);
        baby[0] = std::min(baby[0], FBaby);
        baby[1] = std::max(baby[1], FBaby);
    }
    ui->dtpArrival->setDayRange(first, last);
    ui->dtpDeparture->setDayRange(first, last);
    ui->edPax->setRange(pax[0], pax[1]);
    ui->edBaby->setRange(baby[0], baby[1]);
}

void TfrmDates::setDays(int days)
{
    const QSignalBlocker quiet(ui->edDays);
    ui->edDays->setValue(days);
}

void TfrmDates::edDaysChange()
{
    // The box is rewritten only when limitDays cut the value, and setDays blocks its signal so
    // this handler does not run again.
    const int days = BookingRules::limitDays(ui->edDays->value());
    if (days != ui->edDays->value())
        setDays(days);
    ui->dtpDeparture->setDay(BookingRules::departureFor(ui->dtpArrival->day(), days));
    // FDays is read back from both pickers, so a departure clamped by the picker's range gives the
    // days actually shown.
    FDays = BookingRules::daysBetween(ui->dtpArrival->day(), ui->dtpDeparture->day());
}

void TfrmDates::dtpDepartureChange()
{
    const BookingRules::Stay stay = BookingRules::departureRule(ui->dtpArrival->day(), ui->dtpDeparture->day());
    setDays(stay.days);
    edDaysChange();
}

void TfrmDates::dblupRoomsSelect()
{
    FPax = RoomsTable(m_conn).capacity(ui->dblupRooms->currentText());
    ui->edPax->setValue(FPax);
    ui->edBaby->setValue(0);
    ui->cbDoubleBed->setChecked(false);
}

void TfrmDates::btnOKClick()
{
    if (!FIsChange) {
        // Empty text means no free room was listed; the dialog is still accepted and FRoomNumber
        // is left as it was.
        if (ui->dblupRooms->currentText().isEmpty()) {
            Prompts::get().showMessage(BookingTexts::noMoreRooms(Globals::IsGreek()));
            accept();
            return;
        }
        FRoomNumber = ui->dblupRooms->currentText();
    }
    FArrivalDate = ui->dtpArrival->day();
    FDays = ui->edDays->value();
    FPax = ui->edPax->value();
    FBaby = ui->edBaby->value();
    FDoubleBed = ui->cbDoubleBed->isChecked();
    accept();
}
