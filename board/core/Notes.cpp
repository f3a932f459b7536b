#include "Notes.h"
#include "ActionCode.h"
#include "CleaningTable.h"
#include "Globals.h"
#include "RoomsTable.h"
#include "StayChanged.h"
#include "TextUtil.h"
#include "Transaction.h"

QString Notes::dialogTitle(const QString &room, const QString &dateText, bool greek)
{
    if (greek)
        return QStringLiteral("Δωμ : ") + room + QStringLiteral("  Ημερ : ") + dateText;
    return QStringLiteral("Room : ") + room + QStringLiteral("  Date : ") + dateText;
}

QString Notes::dialogPrompt(bool greek)
{
    return greek ? QStringLiteral("Σημείωση") : QStringLiteral("Note");
}

QString Notes::boxPrompt(const QString &text, bool greek)
{
    if (text.size() <= BoxLength)
        return dialogPrompt(greek);
    const QString longer = greek ? QStringLiteral("Η σημείωση έχει %1 χαρακτήρες και το πλαίσιο δείχνει μόνο τους πρώτους %2: "
                                                  "με OK χωρίς αλλαγή μένει ολόκληρη, με αλλαγή την αντικαθιστά το κείμενο του πλαισίου.")
                                 : QStringLiteral("The note has %1 characters and the box shows only the first %2: "
                                                  "OK without a change keeps it whole, a change replaces it with the box's text.");
    return longer.arg(text.size()).arg(BoxLength) + QLatin1Char('\n') + dialogPrompt(greek);
}

bool Notes::unchanged(const QString &text, const QString &answer)
{
    return answer == text || (text.size() > BoxLength && answer == text.left(BoxLength));
}

bool Notes::dayTakesNote(const TRoomData &room, double day)
{
    return room.Arrival <= day && day <= room.Departure;
}

QString NoteBox::text() const
{
    return Notes::joined(shown);
}

QStringList Notes::shownNotes(const QStringList &dayNotes)
{
    QStringList shown;
    for (const QString &note : dayNotes)
        if (CleaningTable::isNote(note) && !shown.contains(note))
            shown << note;
    return shown;
}

QString Notes::joined(const QStringList &notes)
{
    return notes.join(QStringLiteral(" / "));
}

NoteBox Notes::cellBox(const QString &room, double day)
{
    NoteBox box{room, day, dayNotes(room, day), {}, {}};
    box.shown = shownNotes(box.read);
    return box;
}

NoteBox Notes::listBox(const CleaningRow &entry, const QVector<CleaningRow> &listed)
{
    NoteBox box{entry.room, entry.day, {}, {entry.note}, {}};
    for (const CleaningRow &row : listed)
        if (row.room == entry.room && row.day == entry.day)
            box.read << row.note;
    return box;
}

bool Notes::writeCellNote(const NoteBox &box, const QString &answer)
{
    return writeDayNote(box, unchanged(box.text(), answer) ? answer : TextUtil::trimBlanksAndControls(answer));
}

bool Notes::writeDayNote(const NoteBox &box, const QString &answer)
{
    bool written = false;
    inWriteTransaction(m_db, [&] {
        written = false;
        if (box.stay)
            StayChanged::check(m_db, {*box.stay});
        CleaningTable table(m_db);
        const QVector<CleaningRow> now = table.dayRows(box.room, box.day, true);
        if (unchanged(box.text(), answer)) {
            // Nothing to write but the note-only row of a day that had none:
            // what another desk made of the day meanwhile stays.
            if (box.read.isEmpty() && now.isEmpty())
                table.insert(box.room, box.day, ActionCode::NoteOnly, box.text());
            written = true;
            return;
        }
        // A row without a note, or with a note the box's desk had read, loses
        // nothing of another desk's when the box's notes are replaced.
        for (const CleaningRow &row : now)
            if (CleaningTable::isNote(row.note) && !box.read.contains(row.note))
                return;
        // An answer that is no note here removes a note that the box showed.
        if (now.isEmpty()) {
            if (CleaningTable::isNote(answer)) {
                // The notes page holds no stay: its entry's day may have gone
                // with a stay another desk ended, moved or renumbered meanwhile.
                // A note goes only on a day that the room's stay still takes,
                // never on a free room, a later stay or a room that is gone.
                if (!box.stay) {
                    const QVector<TRoomData> held = RoomsTable(m_db).stays({box.room}, true);
                    if (held.isEmpty() || !dayTakesNote(held.first(), box.day))
                        throw StayChanged(box.room);
                }
                table.insert(box.room, box.day, ActionCode::NoteOnly, answer);
            }
        } else {
            for (const CleaningRow &row : now)
                if ((!CleaningTable::isNote(row.note) || box.shown.contains(row.note)) && row.note != answer)
                    table.setNote(row.actionId, answer);
        }
        written = true;
    });
    return written;
}

QStringList Notes::dayNotes(const QString &room, double day)
{
    return CleaningTable(m_db).dayNotes(room, day, false);
}

QString Notes::changedMeanwhileMessage(const QString &room, const QString &dateText, const QString &typed, bool greek)
{
    // An empty answer (the notes page's Delete among them) would have removed the note.
    if (typed.isEmpty())
        return greek ? QStringLiteral("Άλλη θέση εργασίας έγραψε στο μεταξύ σημείωση στο δωμάτιο %1 για τις %2. "
                                      "Η σημείωση δεν διαγράφηκε.")
                           .arg(room, dateText)
                     : QStringLiteral("Another desk wrote a note on room %1 for %2 meanwhile. The note was not removed.")
                           .arg(room, dateText);
    if (greek)
        return QStringLiteral("Άλλη θέση εργασίας έγραψε στο μεταξύ σημείωση στο δωμάτιο %1 για τις %2. ")
                   .arg(room, dateText)
            + notStoredText(typed, greek);
    return QStringLiteral("Another desk wrote a note on room %1 for %2 meanwhile. ").arg(room, dateText)
        + notStoredText(typed, greek);
}

QString Notes::notStoredText(const QString &typed, bool greek)
{
    return (greek ? QStringLiteral("Η σημείωσή σας δεν αποθηκεύτηκε: %1") : QStringLiteral("Your note was not stored: %1"))
        .arg(typed);
}

void Notes::clearDayNote(const QString &room, double day, const TRoomData &shown)
{
    inWriteTransaction(m_db, [&] {
        StayChanged::check(m_db, {shown});
        CleaningTable(m_db).setDayNote(room, day, QString());
    });
}

QString Notes::noteOf(const QString &room, double day)
{
    return joined(shownNotes(dayNotes(room, day)));
}
