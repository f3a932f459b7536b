#pragma once
#include <QString>

// The Greek and English texts of the rooms editor, the booking dialog, the
// room-change dialog and the booking and departure commands. The rooms editor
// speaks Greek only.
namespace BookingTexts {

// Rooms editor (its labels stand in its form).
QString roomsNumberColumn();
QString roomsDeleteCaption();
QString roomsDeleteQuestion();

// Booking dialog.
struct DatesLabels {
    QString room, pax, baby, doubleBed, arrival, days, departure;
};
DatesLabels datesLabels(bool greek);
QString datesTitle(bool change, bool greek);
QString noMoreRooms(bool greek);
// The room chosen for a new booking was booked by another desk before the booking was written.
QString bookingRoomNoLongerFree(const QString &room, bool greek);
// The booking of a room that a change, a cancellation or a room change read
// before its dialog or question was changed or ended by another desk since.
QString stayChangedMeanwhile(const QString &room, bool greek);
// A stay that the booking dialog cannot show as the room holds it (a length
// of stay outside the days it offers, or a date that is no day): it does not
// open. The dates as stored.
QString stayNotShown(const QString &room, double arrival, double departure, bool greek);
// A booking to be written whose departure is not after its arrival.
QString departureNotAfterArrival(const QString &room, double arrival, double departure, bool greek);

// Room-change dialog.
QString fromRoomLabel(bool greek);
QString toRoomLabel(bool greek);
// The room chosen was booked by another desk before the change was written.
QString roomNoLongerFree(const QString &room, bool greek);

// Cancelling a booking.
QString cancelCaption(bool greek);
QString cancelQuestion(bool greek);

// Departures.
QString noDepartures(bool greek);
QString departuresCaption(bool greek);
QString departuresQuestion(int count, const QString &roomList, bool greek);
// The rooms due when the question was answered were not those it named.
QString departuresChangedMeanwhile(bool greek);

// The rooms editor: the room of a line was renumbered or deleted by another
// desk after the list was read.
QString roomGoneMeanwhile(const QString &room, bool greek);

}
