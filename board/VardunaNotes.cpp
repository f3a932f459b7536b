// The main window's notes: on the board's cells, on the notes page, and the
// switching between the two pages.
#include "Varduna.h"
#include "BoardGrid.h"
#include "CleaningTable.h"
#include "DateValue.h"
#include "Globals.h"
#include "Notes.h"
#include "Prompts.h"
#include "TextUtil.h"
#include "ui_Varduna.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>

QTableView *TfrmCleaning::dbgNotes() const
{
    return ui->dbgNotes;
}

void TfrmCleaning::setupNotesPage()
{
    QTableView *grid = ui->dbgNotes;
    grid->setModel(&m_notes);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setSectionsMovable(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setColumnWidth(NotesListModel::RoomColumn, 80);
    grid->setColumnWidth(NotesListModel::DateColumn, 80);
    grid->setColumnWidth(NotesListModel::NoteColumn, 400);
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] { runGuarded([this] { PageControl1Change(); }); });
    connect(ui->sgrdCleaning, &BoardGrid::cellDoubleClicked, this, [this] { runHandler(&TfrmCleaning::mnNoteViewClick, nullptr); });
}

void TfrmCleaning::reloadNotes()
{
    // The selection stays on the same line of the list where it can.
    const int row = currentNoteRow();
    m_notes.reload(m_conn);
    if (m_notes.rowCount() > 0)
        ui->dbgNotes->selectRow(qBound(0, row, m_notes.rowCount() - 1));
}

int TfrmCleaning::currentNoteRow() const
{
    // The list's current line; the first one when none is selected.
    const QModelIndex current = ui->dbgNotes->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TfrmCleaning::mnNotesInsertModifyDeleteClick(QAction *Sender)
{
    if (FRooms.count() == 0)
        return;
    const int tag = Sender->data().toInt();
    const BoardGrid *grid = sgrdCleaning();
    // Clearing takes the notes that the cell's "*" marks, and only those: a
    // note another desk wrote after the board was built is not removed unseen.
    if (tag == NoteTag::Clear && !TextUtil::cutBytes(grid->Cells(grid->Col(), grid->Row()), 40).contains(QLatin1Char('*')))
        return;
    const double day = SelectedDay();
    const QString room = GetSelectedRoom();
    const int index = FindRoom(room);
    if (index == 0 || !Notes::dayTakesNote(FRooms.at(index), day))
        return;
    const TRoomData stay = FRooms.at(index);
    Notes notes(m_conn);
    if (tag == NoteTag::Write) {
        // The box shows the day's note as the cell's "*" marks it, every row's note.
        NoteBox box = notes.cellBox(room, day);
        box.stay = stay;
        QString answer = box.text();
        // The board's note box is Greek in every language.
        if (!Prompts::get().inputQuery(Notes::dialogTitle(room, DateValue::shortDateText(day), true),
                                       Notes::boxPrompt(box.text(), true), answer))
            answer = box.text();
        // A note typed on a stay another desk changed meanwhile is given back.
        const QString typed = TextUtil::trimBlanksAndControls(answer);
        const QString giveBack = Notes::unchanged(box.text(), answer) || typed.isEmpty()
            ? QString()
            : Notes::notStoredText(typed, Globals::IsGreek());
        bool written = true;
        if (!onShownStays([&] { written = notes.writeCellNote(box, answer); }, giveBack))
            return;
        if (!written)
            Prompts::get().showMessage(
                Notes::changedMeanwhileMessage(room, DateValue::shortDateText(day), answer, Globals::IsGreek()));
    } else if (tag == NoteTag::Clear) {
        if (!onShownStays([&] { notes.clearDayNote(room, day, stay); }))
            return;
    }
    RefreshGrid();
}

void TfrmCleaning::mnNoteViewClick(QAction *)
{
    if (FRooms.count() == 0)
        return;
    const BoardGrid *grid = sgrdCleaning();
    if (!TextUtil::cutBytes(grid->Cells(grid->Col(), grid->Row()), 40).contains(QLatin1Char('*')))
        return;
    // The whole note: a note is never cut when it is read back.
    Prompts::get().showMessage(Notes(m_conn).noteOf(GetSelectedRoom(), SelectedDay()));
}

void TfrmCleaning::mnNotesModifyFromNotesClick(QAction *)
{
    if (m_notes.rowCount() == 0)
        return;
    const CleaningRow row = m_notes.rows().value(currentNoteRow());
    const bool greek = Globals::IsGreek();
    QString answer = row.note;
    if (!Prompts::get().inputQuery(Notes::dialogTitle(TextUtil::cutBytes(row.room, 16),
                                                      TextUtil::cutBytes(DateValue::shortDateText(row.day), 20), greek),
                                   Notes::boxPrompt(row.note, greek), answer))
        answer = row.note;
    if (Notes::unchanged(row.note, answer))
        return;
    // The note of the entry's day, as typed, over the note the box showed: the
    // entry's row may have gone or been replaced by another desk while the
    // box was open, and a note written since by another desk is not written over.
    writeListedNote(row, answer);
    reloadNotes();
}

void TfrmCleaning::mnNotesDeleteFromNotesClick(QAction *)
{
    if (m_notes.rowCount() == 0)
        return;
    // Only the note goes, as Modify with an empty text would remove it: the
    // day's action, which the list does not show, stays, and a note that
    // another desk wrote meanwhile is not removed unseen.
    writeListedNote(m_notes.rows().value(currentNoteRow()), QString());
    reloadNotes();
}

// A note that another desk wrote on the day meanwhile is not written over;
// when the entry's day went with its stay, the note typed is given back.
void TfrmCleaning::writeListedNote(const CleaningRow &entry, const QString &answer)
{
    const bool greek = Globals::IsGreek();
    bool written = true;
    if (onShownStays([&] { written = Notes(m_conn).writeDayNote(Notes::listBox(entry, m_notes.rows()), answer); },
                     answer.isEmpty() ? QString() : Notes::notStoredText(answer, greek))
        && !written)
        Prompts::get().showMessage(
            Notes::changedMeanwhileMessage(entry.room, DateValue::shortDateText(entry.day), answer, greek));
}

void TfrmCleaning::PageControl1Change()
{
    const bool greek = Globals::IsGreek();
    setCaptions();
    installMenusForPage();
    if (ui->PageControl1->currentWidget() == ui->TabNotes)
        m_notes.setGreek(greek);
    reloadNotes();
}
