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
    if (grid->Cells(grid->Col(), grid->Row()).isEmpty() && tag == NoteTag::Clear)
        return;
    const double day = SelectedDay();
    const QString room = GetSelectedRoom();
    const int index = FindRoom(room);
    if (index == 0 || !Notes::dayTakesNote(FRooms.at(index), day))
        return;
    const TRoomData stay = FRooms.at(index);
    Notes notes(m_conn);
    if (tag == NoteTag::Write) {
        const QStringList before = notes.dayNotes(room, day);
        QString answer = before.value(0);
        const QString current = answer;
        // The board's note box is Greek in every language.
        if (!Prompts::get().inputQuery(Notes::dialogTitle(room, DateValue::shortDateText(day), true),
                                       Notes::dialogPrompt(true), answer))
            answer = current;
        // Left as it was (also by Cancel), the note gives way to another desk's written meanwhile.
        bool written = true;
        if (!onShownStays([&] { written = notes.writeCellNote(room, day, answer, before, stay); }))
            return;
        if (!written && answer != current)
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
                                   Notes::dialogPrompt(greek), answer))
        answer = row.note;
    if (answer == row.note)
        return;
    // What the list showed of the day: a note written since by another desk is not written over.
    QStringList before;
    for (const CleaningRow &listed : m_notes.rows())
        if (listed.room == row.room && listed.day == row.day)
            before << listed.note;
    // The note of the entry's day, as typed: the entry's row may have gone
    // or been replaced by another desk while the dialog was open.
    if (!Notes(m_conn).writeDayNote(row.room, row.day, answer, before))
        Prompts::get().showMessage(Notes::changedMeanwhileMessage(row.room, DateValue::shortDateText(row.day), answer, greek));
    reloadNotes();
}

void TfrmCleaning::mnNotesDeleteFromNotesClick(QAction *)
{
    if (m_notes.rowCount() == 0)
        return;
    // Only the note goes: the day's action, which the list does not show, stays.
    CleaningTable(m_conn).setNote(m_notes.rows().value(currentNoteRow()).actionId, QString());
    reloadNotes();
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
