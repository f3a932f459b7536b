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

void reportStayChanged(const QString &room)
{
    Prompts::get().showMessage(BookingTexts::stayChangedMeanwhile(room, Globals::IsGreek()));
}

// A room that the board showed booked but that is free when a command reads
// it: another desk ended its stay after the board was built. The board is
// built again and the change is named; true then, and the command stops. An
// empty selection names no room: the command stops without a word.
bool notBookedAnyMore(TfrmCleaning &window, const TRoomData &stay)
{
    if (stay.Arrival > 0)
        return false;
    if (stay.RoomNumber.isEmpty())
        return true;
    window.LoadRooms();
    window.RefreshGrid();
    reportStayChanged(stay.RoomNumber);
    return true;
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
    const bool booked = Bookings::book(UniConn(), *booking);
    LoadRooms();
    RefreshGrid();
    // Another desk booked the room since the dialog listed it: the board now shows its booking.
    if (!booked)
        Prompts::get().showMessage(BookingTexts::bookingRoomNoLongerFree(booking->RoomNumber, Globals::IsGreek()));
}

void TfrmCleaning::mnBookingChangeClick(QAction *)
{
    const QString room = GetSelectedRoom();
    // With no room booked the board shows none and the selection names none: nothing happens.
    const TRoomData stay = Bookings::read(UniConn(), room);
    if (notBookedAnyMore(*this, stay))
        return;
    // The arrival is the booked one: the dialog does not let it change.
    const std::optional<TRoomData> booking = frmDates->changeBooking(stay);
    if (!booking)
        return;
    bool changed = false;
    changeThenRebuild(*this, [&] { changed = Bookings::change(UniConn(), stay, *booking); });
    if (!changed)
        reportStayChanged(room);
}

void TfrmCleaning::mnCancelArrivalClick(QAction *)
{
    const bool greek = Globals::IsGreek();
    // The stay cancelled is the one the board shows and the question asks
    // about, whatever another desk did since the board was built or does while
    // the question is open: a room the board shows booked that holds another
    // stay now, or none, is left as it is.
    const QString room = GetSelectedRoom();
    const int index = FindRoom(room);
    TRoomData stay;
    stay.RoomNumber = room;
    if (index > 0)
        stay = FRooms.at(index);
    if (!Prompts::get().askYesNo(BookingTexts::cancelCaption(greek), BookingTexts::cancelQuestion(greek),
                                 Prompter::Kind::Warning))
        return;
    bool cancelled = false;
    // A selection that names no room cancels nothing.
    changeThenRebuild(*this, [&] { cancelled = room.isEmpty() || Bookings::cancel(UniConn(), stay); });
    if (!cancelled)
        reportStayChanged(room);
}

void TfrmCleaning::mnRoomChangeClick(QAction *)
{
    BoardGrid *grid = sgrdCleaning();
    const QString from = GetSelectedRoom();
    const int col = grid->Col();
    const int row = grid->Row();
    TRoomData stay = Bookings::read(UniConn(), from);
    // The stay to move is the one the board showed (the dialog names only the
    // room): another stay booked in the room meanwhile is not it.
    const int index = FindRoom(from);
    if (index > 0 && (stay.Arrival != FRooms.at(index).Arrival || stay.Departure != FRooms.at(index).Departure))
        stay.Arrival = stay.Departure = 0;
    // Only a booked room has a stay to move; the selection stays where it was, as after a move.
    if (notBookedAnyMore(*this, stay)) {
        grid->select(col, row);
        return;
    }
    const std::optional<QString> to = frmChangeRoomNumber->chooseFor(from);
    if (!to)
        return;
    // A failed move is rolled back and reported; the board still shows the unchanged data.
    const RoomChange::Outcome outcome = RoomChange::move(UniConn(), from, *to, stay, DateValue::today());
    LoadRooms();
    RefreshGrid();
    grid->select(col, row);
    // Another desk changed the stay or booked the chosen room meanwhile: the board now shows what it did.
    if (outcome == RoomChange::Outcome::StayChanged)
        reportStayChanged(from);
    else if (outcome == RoomChange::Outcome::RoomTaken)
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
    changeThenRebuild(*this, [&] { outcome = Departures::process(UniConn(), today, due.rooms); });
    if (outcome.changed) {
        // The board, read again, shows the rooms as the other desk left them.
        Prompts::get().showMessage(BookingTexts::departuresChangedMeanwhile(greek));
        return;
    }
    if (!outcome.unreadable.isEmpty())
        Prompts::get().showMessage(RoomTable::unreadableDeparturesMessage(outcome.unreadable, greek));
}
