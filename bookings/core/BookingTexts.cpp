/*
 * Returns the Greek or English version of each message, chosen by the greek flag through pick,
 * with room numbers and dates filled into %1-style placeholders. Stored dates pass through
 * dayText, so a value that the board would not show as a day still prints, as a number. The rooms
 * editor's three texts take no flag and are always Greek.
 */
#include "BookingTexts.h"
#include "DateValue.h"
#include "RoomTable.h"

#include <QLocale>
#include "StayChanged.h"

namespace BookingTexts {

namespace {
QString pick(bool greek, const char *greekText, const char *englishText)
{
    // Only the chosen literal is decoded from UTF-8, and it is decoded on each call.
    return QString::fromUtf8(greek ? greekText : englishText);
}

// A stored date in the short date format; a value that is no day as its number.
QString dayText(double value)
{
    // FloatingPointShortest prints the fewest digits that read back to the same double, so 0
    // prints as "0" and 45000.5 as "45000.5".
    return RoomTable::isBoardDay(value) ? DateValue::shortDateText(value)
                                        : QString::number(value, 'f', QLocale::FloatingPointShortest);
}
}

QString roomsNumberColumn() { return QStringLiteral("Αριθμός"); }
QString roomsDeleteCaption() { return QStringLiteral("Διαγραφή δωματίου"); }
QString roomsDeleteQuestion() { return QStringLiteral("Να προχωρήσω;"); }

DatesLabels datesLabels(bool greek)
{
    DatesLabels l;
    l.room = pick(greek, "Δωμάτιο", "Room");
    l.pax = pick(greek, "Άτομα", "Pax");
    l.baby = pick(greek, "Μωρά", "Baby");
    l.doubleBed = pick(greek, "Δ. Κρεβ.", "Dbl Bed");
    l.arrival = pick(greek, "Άφιξη", "Arrival");
    l.days = pick(greek, "Ημέρες", "Days");
    l.departure = pick(greek, "Αναχώρηση", "Departure");
    return l;
}

QString datesTitle(bool change, bool greek)
{
    // change picks the title for changing an existing booking; false picks the title for a new
    // booking.
    return change ? pick(greek, "Αλλαγή κράτησης", "Change booking ") : pick(greek, "Νέα κράτηση", "New booking");
}

QString noMoreRooms(bool greek)
{
    return pick(greek, "Δέν υπάρχουν άλλα διαθέσιμα δωμάτια!", "No more availiable rooms!");
}

QString bookingRoomNoLongerFree(const QString &room, bool greek)
{
    return pick(greek, "Το δωμάτιο %1 δεν είναι πια ελεύθερο. Η κράτηση δεν έγινε.",
                "Room %1 is no longer free. The booking was not made.")
        .arg(room);
}

QString stayChangedMeanwhile(const QString &room, bool greek)
{
    // The board's commands say the same of a stay they showed.
    return StayChanged::message(room, greek);
}

QString stayNotShown(const QString &room, double arrival, double departure, bool greek)
{
    // The three-argument arg fills %1, %2 and %3 in one pass, so a room number that contains "%2"
    // is not replaced a second time.
    return pick(greek,
                "Η κράτηση του δωματίου %1 (%2 - %3) δεν μπορεί να εμφανιστεί στο παράθυρο κράτησης. Δεν έγινε καμία αλλαγή.",
                "The booking of room %1 (%2 - %3) cannot be shown in the booking dialog. Nothing was changed.")
        .arg(room, dayText(arrival), dayText(departure));
}

QString departureNotAfterArrival(const QString &room, double arrival, double departure, bool greek)
{
    // arg fills placeholders by number, not by position, so the departure goes into the first
    // parenthesis (%3) and the arrival into the second (%2), as the sentence reads.
    return pick(greek, "Η αναχώρηση του δωματίου %1 (%3) δεν είναι μετά την άφιξη (%2). Δεν γράφτηκε τίποτα.",
                "The departure of room %1 (%3) is not after its arrival (%2). Nothing was written.")
        .arg(room, dayText(arrival), dayText(departure));
}

QString fromRoomLabel(bool greek) { return pick(greek, "Από δωμάτιο", "From room"); }
QString toRoomLabel(bool greek) { return pick(greek, "Σέ δωμάτιο", "To room"); }

QString roomNoLongerFree(const QString &room, bool greek)
{
    return pick(greek, "Το δωμάτιο %1 δεν είναι πια ελεύθερο. Η αλλαγή δωματίου δεν έγινε.",
                "Room %1 is no longer free. The room was not changed.")
        .arg(room);
}

QString cancelCaption(bool greek) { return pick(greek, "Μή αναστρέψιμη λειτουργία", "Non reversible function"); }
QString cancelQuestion(bool greek) { return pick(greek, "Θέλετε να γίνει ακύρωση της άφιξης;", "Cancel booking?"); }

QString noDepartures(bool greek) { return pick(greek, "Δέν υπάρχουν αναχωρήσεις σήμερα.", "No departures today."); }
QString departuresCaption(bool greek) { return pick(greek, "Αναχωρήσεις", "Departures"); }

QString departuresQuestion(int count, const QString &roomList, bool greek)
{
    // A line feed, then a carriage return, between the three lines.
    const QString lineBreak = QStringLiteral("\n\r");
    // The count and roomList are inserted as given, with the list on its own line between the
    // count and the question.
    if (greek)
        return QStringLiteral("Υπάρχουν ") + QString::number(count) + QStringLiteral(" αναχωρήσεις") + lineBreak
            + roomList + lineBreak + QStringLiteral("Να προχωρήσω;");
    return QStringLiteral("There are ") + QString::number(count) + QStringLiteral(" Departures") + lineBreak
        + roomList + lineBreak + QStringLiteral("Proceed?");
}

QString departuresChangedMeanwhile(bool greek)
{
    return pick(greek, "Άλλη θέση εργασίας άλλαξε στο μεταξύ τις αναχωρήσεις. Δεν έγινε καμία αλλαγή· δείτε τον πίνακα και ξαναδοκιμάστε.",
                "Another desk changed the departures meanwhile. Nothing was changed; check the board and try again.");
}

QString roomGoneMeanwhile(const QString &room, bool greek)
{
    return pick(greek, "Άλλη θέση εργασίας άλλαξε τον αριθμό ή διέγραψε στο μεταξύ το δωμάτιο %1. Δεν έγινε καμία αλλαγή.",
                "Another desk renumbered or deleted room %1 meanwhile. Nothing was changed.")
        .arg(room);
}

}
