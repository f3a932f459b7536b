// The main window's history and daily report work.
#include "Varduna.h"
#include "ArchiveTable.h"
#include "BoardGrid.h"
#include "CleaningArchive.h"
#include "CleaningReport.h"
#include "DailyReport.h"
#include "DateValue.h"
#include "Globals.h"
#include "Prompts.h"

#include <QAction>
#include <memory>

void TfrmCleaning::mnArchiveViewClick(QAction *)
{
    // Opens the one history window that frmArchive names, through Prompts.
    Prompts::get().execDialog(*frmArchive);
}

void TfrmCleaning::mnArchiveDeleteClick(QAction *)
{
    const bool greek = Globals::IsGreek();
    // The history as it stands when the user is asked is the history deleted.
    const int shown = ArchiveTable(UniConn()).count();
    if (!Prompts::get().askYesNo(greek ? QStringLiteral("Μή αναστρέψιμη λειτουργία") : QStringLiteral("Non reversible function"),
                                 greek ? QStringLiteral("Θέλετε να διαγραφή το ιστορικό των καθαρισμάτων;")
                                       : QStringLiteral("Delete all history?"),
                                 Prompter::Kind::Warning))
        return;
    // removeAll gets the count read before the question; false means the history changed
    // meanwhile, and the user is told so.
    if (!ArchiveTable(UniConn()).removeAll(shown))
        Prompts::get().showMessage(ArchiveTable::changedMeanwhileMessage(greek));
}

void TfrmCleaning::mnCleaningReportClick(QAction *Sender)
{
    const BoardGrid *grid = sgrdCleaning();
    // The menu item's data tag picks the day, with today, the board's first date, and the chosen
    // row or column as the orientation gives.
    const DailyReport::Day day = DailyReport::dayForTag(Sender->data().toInt(), DateValue::today(),
                                                        FRooms.firstDate(),
                                                        Globals::OrientVertical ? grid->Row() : grid->Col());
    // A day outside the board stops here, before any report is built.
    if (!DailyReport::inRange(day.date, FRooms)) {
        Prompts::get().showMessage(DailyReport::outOfRangeMessage());
        return;
    }
    DailyReport::build(FReport, day.date, day.index, m_board, Globals::OrientVertical, FRooms, UniConn());

    // A new window for each report, deleted by unique_ptr when this returns; its destructor then
    // clears frmCleaningReport.
    std::unique_ptr<TfrmCleaningReport> report(new TfrmCleaningReport(this));
    frmCleaningReport = report.get();
    // Must come before execDialog: the memos are filled when the window is shown.
    report->SetReportData(day.date, FReport.FCleaningRooms, FReport.FTowelRooms, FReport.FSheetRooms,
                          FReport.FChangeRooms, FReport.FDepartureRooms, FReport.FArrivalTexts,
                          FReport.FReportNotes);
    Prompts::get().execDialog(*report);
}
