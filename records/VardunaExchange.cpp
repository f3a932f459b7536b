// The main window's export and import of the four tables as text files.
#include "Varduna.h"
#include "Prompts.h"
#include "TableExchange.h"

#include <QAction>

void TfrmCleaning::mnFileExportClick(QAction *)
{
    TableExchange::exportFiles(UniConn(), Prompts::get().progress());
    Prompts::get().showMessage(TableExchange::exportedMessage());
}

void TfrmCleaning::mnImportFileClick(QAction *)
{
    if (!Prompts::get().askYesNo(TableExchange::importCaption(), TableExchange::importQuestion()))
        return;
    try {
        TableExchange::importFiles(UniConn(), Prompts::get().progress());
    } catch (const DbOutcomeUnknownError &) {
        // The connection went while the import was being committed: it may
        // be stored. The window says so and reads the tables again once the
        // connection is back.
        throw;
    } catch (const AppError &e) {
        // The files are read and checked before anything is emptied, and the
        // tables are replaced in one transaction: a failure leaves them as they were.
        Prompts::get().showMessage(TableExchange::notImportedMessage(e.message()));
        return;
    }
    Prompts::get().showMessage(TableExchange::importedMessage());
    LoadRooms();
    RefreshGrid();
}
