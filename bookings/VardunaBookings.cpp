// The main window's rooms, booking, room-change and departure handlers.
#include "Varduna.h"
#include "BoardGrid.h"
#include "BookingTexts.h"
#include "Bookings.h"
#include "ChangeRoomNumber.h"
#include "DateValue.h"
#include "Dates.h"
#include "Departures.h"
#include "Globals.h"
#include "Prompts.h"
#include "RoomChange.h"
#include "RoomTable.h"
#include "Rooms.h"

#include <QAction>
#include <exception>

namespace {

// Runs a change and rebuilds the room table and the board whether it succeeded
// or not, so that the board shows the database as it now is; an error of the
// change (rolled back by then) is passed on afterwards to be reported.
void changeThenRebuild(TfrmCleaning &window, const std::function<void()> &change)
{
    std::exception_ptr failure;
    try {
        change();
    } catch (...) {
        failure = std::current_exception();
    }
    window.LoadRooms();
    window.RefreshGrid();
    if (failure)
        std::rethrow_exception(failure);
}

}

void TfrmCleaning::mnFileRoomsClick(QAction *)
{
    changeThenRebuild(*this, [] { frmRooms->showModal(); });
}

void TfrmCleaning::mnArrivalClick(QAction *)
{
    const std::optional<TRoomData> booking = frmDates->newBooking(DateValue::today());
    if (!booking)
        return;
    Bookings::book(UniConn(), *booking);
    LoadRooms();
    RefreshGrid();
}

void TfrmCleaning::mnBookingChangeClick(QAction *)
{
    const QString room = GetSelectedRoom();
    if (!Bookings::anyBooked(UniConn()))
        return;
    // The arrival is the booked one: the dialog does not let it change.
    const std::optional<TRoomData> booking = frmDates->changeBooking(Bookings::read(UniConn(), room));
    if (!booking)
        return;
    changeThenRebuild(*this, [&] { Bookings::change(UniConn(), *booking); });
}

void TfrmCleaning::mnCancelArrivalClick(QAction *)
{
    const bool greek = Globals::IsGreek();
    if (!Prompts::get().askYesNo(BookingTexts::cancelCaption(greek), BookingTexts::cancelQuestion(greek),
                                 Prompter::Kind::Warning))
        return;
    const QString room = GetSelectedRoom();
    changeThenRebuild(*this, [&] { Bookings::cancel(UniConn(), room); });
}

void TfrmCleaning::mnRoomChangeClick(QAction *)
{
    BoardGrid *grid = sgrdCleaning();
    const QString from = GetSelectedRoom();
    const int col = grid->Col();
    const int row = grid->Row();
    const TRoomData stay = Bookings::read(UniConn(), from);
    // Only a booked room has a stay to move.
    if (stay.Arrival <= 0)
        return;
    const std::optional<QString> to = frmChangeRoomNumber->chooseFor(from);
    if (!to)
        return;
    // A failed move is rolled back and reported; the board still shows the unchanged data.
    const bool moved = RoomChange::move(UniConn(), from, *to, stay, DateValue::today());
    LoadRooms();
    RefreshGrid();
    grid->select(col, row);
    // Another desk booked the chosen room meanwhile: the board now shows its booking.
    if (!moved)
        Prompts::get().showMessage(BookingTexts::roomNoLongerFree(*to, Globals::IsGreek()));
}

void TfrmCleaning::mnDepartureClick(QAction *)
{
    const bool greek = Globals::IsGreek();
    const double today = DateValue::today();
    const Departures::Due due = Departures::dueRooms(UniConn(), today);
    if (due.rooms.isEmpty()) {
        // Due rooms whose dates are no days are named, not processed.
        Prompts::get().showMessage(due.unreadable.isEmpty()
                                       ? BookingTexts::noDepartures(greek)
                                       : RoomTable::unreadableDeparturesMessage(due.unreadable, greek));
        return;
    }
    if (!Prompts::get().askYesNo(BookingTexts::departuresCaption(greek),
                                 BookingTexts::departuresQuestion(due.rooms.size(), Departures::roomList(due.rooms), greek)))
        return;
    Departures::Outcome outcome;
    changeThenRebuild(*this, [&] { outcome = Departures::process(UniConn(), today); });
    if (!outcome.unreadable.isEmpty())
        Prompts::get().showMessage(RoomTable::unreadableDeparturesMessage(outcome.unreadable, greek));
}
