// The Orientation menu: rooms as columns and days as rows, or the reverse.
#include "Varduna.h"
#include "Globals.h"

void TfrmCleaning::mnOrientationVerticalClick(QAction *)
{
    setOrientation(true);
}

void TfrmCleaning::mnOrientationHorizontalClick(QAction *)
{
    setOrientation(false);
}

void TfrmCleaning::setOrientation(bool vertical)
{
    Globals::OrientVertical = vertical;
    setTicked("mnOrientationHorizontal", !vertical);
    setTicked("mnOrientationVertical", vertical);
    // The next start opens the board in this orientation.
    Globals::SaveSettings();
    // As if the window were shown again: today anew, arrival order, the board
    // rebuilt. When that fails, the board shown keeps its orientation.
    try {
        FormShow();
    } catch (...) {
        keepShownBoard();
        throw;
    }
}
