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

void Notes::writeCellNote(const QString &room, double day, const QString &answer)
{
    writeDayNote(room, day, TextUtil::trimBlanksAndControls(answer));
}

void Notes::writeDayNote(const QString &room, double day, const QString &note)
{
    inWriteTransaction(m_db, [&] {
        CleaningTable table(m_db);
        if (table.lockDay(room, day) > 0)
            table.setDayNote(room, day, note);
        else
            table.insert(room, day, ActionCode::NoteOnly, note);
    });
}

void Notes::clearDayNote(const QString &room, double day)
{
    CleaningTable(m_db).setDayNote(room, day, QString());
}

QString Notes::noteOf(const QString &room, double day)
{
    const std::optional<CleaningRow> row = CleaningTable(m_db).find(room, day);
    return row ? row->note : QString();
}
