// The main window's cleaning actions, the empty-day check and the room status.
#include "Varduna.h"
#include "BoardGrid.h"
#include "CleaningActions.h"
#include "DateValue.h"
#include "Globals.h"
#include "Prompts.h"
#include "RoomCheck.h"
#include "TextUtil.h"

#include <QAction>

void TfrmCleaning::popCleaningAction(QAction *Sender)
{
    if (FRooms.count() == 0)
        return;
    const int tag = Sender->data().toInt();
    BoardGrid *grid = sgrdCleaning();
    const int col = grid->Col();
    const int row = grid->Row();
    const double day = SelectedDay();
    const int index = FindRoom(GetSelectedRoom());
    if (index == 0)
        return;
    const CleaningActions::Step step = CleaningActions::plan(
        tag, FRooms.at(index), day, TextUtil::cutBytes(grid->Cells(col, row), 20), DateValue::today());
    if (!step.act)
        return;
    // The cell shows the new text only once the database holds it: a failed
    // write is reported by the caller and leaves the board as it was.
    if (!onShownStays([&] { CleaningActions(m_conn).run(step, FRooms, index, day); }))
        return;
    if (!step.group)
        m_board.setCell(col, row, step.cellText);
    RefreshGrid();
    grid->select(col, row);
}

void TfrmCleaning::mnCancelAllClick(QAction *Sender)
{
    const int index = FindRoom(GetSelectedRoom());
    if (index == 0)
        return;
    const TRoomData stay = FRooms.at(index);
    if (onShownStays([&] { CleaningActions(m_conn).cancelAll(Sender->data().toInt(), stay, DateValue::today()); }))
        RefreshGrid();
}

void TfrmCleaning::mnCheckTersolinsClick(QAction *)
{
    Prompts::get().showMessage(RoomCheck::checkMessage(m_board, Globals::OrientVertical, Globals::IsGreek()));
}

void TfrmCleaning::mnRoomsStatusClick(QAction *)
{
    Prompts::get().showMessage(RoomCheck::statusMessage(FRooms, Globals::IsGreek()));
}
