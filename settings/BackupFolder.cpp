#include "BackupFolder.h"
#include "AppError.h"
#include "Globals.h"
#include "IniFile.h"
#include "Prompts.h"
#include "SettingsTexts.h"
#include "ui_BackupFolder.h"

TfrmBackupFolder::TfrmBackupFolder(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfrmBackupFolder>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmBackupFolder"));
    connect(ui->btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    FormCreate();
    FormShow();
}

TfrmBackupFolder::~TfrmBackupFolder() = default;

void TfrmBackupFolder::FormCreate()
{
    const SettingsTexts::BackupFolderTexts t = SettingsTexts::backupFolder(Globals::IsGreek());
    setWindowTitle(t.title);
    ui->lbFolder->setText(t.folder);
}

void TfrmBackupFolder::FormShow()
{
    ui->dirBackupFolder->setText(Globals::BackupFolder);
}

void TfrmBackupFolder::btOkClick()
{
    // Taken as it stands: blanks and the lack of a closing separator are the user's.
    const QString folder = ui->dirBackupFolder->text();
    try {
        IniFile ini{QLatin1String(Globals::SettingsFileName)};
        ini.writeString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"), folder);
    } catch (const LineBreakError &e) {
        // Nothing was written or taken: the dialog stays open to mend the value.
        Prompts::get().showMessage(e.message());
        return;
    } catch (const AppError &e) {
        // A file that cannot be written is reported; the folder stays in effect for this run.
        Prompts::get().showError(e.message());
    }
    Globals::BackupFolder = folder;
    accept();
}
