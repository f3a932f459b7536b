// The main window's settings dialogs, about box and help page.
#include "Varduna.h"
#include "About.h"
#include "BackupFolder.h"
#include "Colors.h"
#include "Globals.h"
#include "HelpPages.h"
#include "PrinterSelect.h"
#include "Prompts.h"
#include "SettingsTexts.h"
#include "UserEdit.h"

#include <QAction>

void TfrmCleaning::mnColorsClick(QAction *)
{
    {
        TfrmColors dialog(this);
        Prompts::get().execDialog(dialog);
    }
    // Whatever the result: a Reset has already changed the colours.
    RefreshGrid();
    Globals::SaveSettings();
}

void TfrmCleaning::mnBackupFolderClick(QAction *)
{
    TfrmBackupFolder dialog(this);
    Prompts::get().execDialog(dialog);
}

void TfrmCleaning::mnPrintersClick(QAction *)
{
    TdlgPrinterSelect dialog(this);
    Prompts::get().execDialog(dialog);
}

void TfrmCleaning::mnParametersChangeClick(QAction *)
{
    const bool greek = Globals::IsGreek();
    if (!Prompts::get().askYesNo(SettingsTexts::parametersCaption(greek), SettingsTexts::parametersQuestion(greek)))
        return;
    {
        TfrmUserEdit editor(this);
        Prompts::get().execDialog(editor);
    }
    // Whatever the result; a colour that cannot be read is reported and takes its default.
    const QString unreadable = Globals::LoadSettings();
    if (!unreadable.isEmpty())
        Prompts::get().showError(unreadable);
    RefreshGrid();
}

void TfrmCleaning::mnAboutClick(QAction *)
{
    TdlgAbout dialog(this);
    Prompts::get().execDialog(dialog);
}

void TfrmCleaning::mnHelpClick(QAction *)
{
    HelpPages::open(HelpPages::address(Globals::IsGreek()));
}
