#include "Notes.h"
#include "ActionCode.h"
#include "CleaningTable.h"
#include "Globals.h"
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

bool Notes::dayTakesNote(const TRoomData &room, double day)
{
    return room.Arrival <= day && day <= room.Departure;
}

bool Notes::writeCellNote(const QString &room, double day, const QString &answer, const QStringList &readBefore)
{
    return writeDayNote(room, day, TextUtil::trimBlanksAndControls(answer), readBefore);
}

bool Notes::writeDayNote(const QString &room, double day, const QString &note, const QStringList &readBefore)
{
    bool written = false;
    inWriteTransaction(m_db, [&] {
        written = false;
        CleaningTable table(m_db);
        const QStringList now = table.dayNotes(room, day, true);
        // A row without a note, or with a note the dialog's desk had read,
        // loses nothing of another desk's when the note is written over it.
        for (const QString &held : now)
            if (!held.isEmpty() && !readBefore.contains(held))
                return;
        if (now.isEmpty())
            table.insert(room, day, ActionCode::NoteOnly, note);
        else
            table.setDayNote(room, day, note);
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
    if (greek)
        return QStringLiteral("Άλλη θέση εργασίας έγραψε στο μεταξύ σημείωση στο δωμάτιο %1 για τις %2. "
                              "Η σημείωσή σας δεν αποθηκεύτηκε: %3")
            .arg(room, dateText, typed);
    return QStringLiteral("Another desk wrote a note on room %1 for %2 meanwhile. Your note was not stored: %3")
        .arg(room, dateText, typed);
}

void Notes::clearDayNote(const QString &room, double day)
{
    CleaningTable(m_db).setDayNote(room, day, QString());
}

QString Notes::noteOf(const QString &room, double day)
{
    return dayNotes(room, day).value(0);
}
