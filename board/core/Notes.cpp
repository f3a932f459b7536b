#include "Notes.h"
#include "ActionCode.h"
#include "Globals.h"
#include "TextUtil.h"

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

void Notes::writeCellNote(const std::optional<CleaningRow> &dayRow, const QString &room, double day,
                          const QString &answer)
{
    const QString note = TextUtil::trimBlanksAndControls(answer);
    CleaningTable table(m_db);
    if (dayRow)
        table.setNote(dayRow->actionId, note);
    else
        table.insert(room, day, ActionCode::NoteOnly, note);
}

QString Notes::noteOf(const QString &room, double day)
{
    const std::optional<CleaningRow> row = CleaningTable(m_db).find(room, day);
    return row ? row->note : QString();
}
