#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmBackupFolder;
}

// The backup-folder dialog: the folder of the backups, typed or chosen.
class TfrmBackupFolder : public QDialog {
    Q_OBJECT
public:
    // Created right before it is shown: takes the texts of the language and the folder.
    explicit TfrmBackupFolder(QWidget *owner = nullptr);
    ~TfrmBackupFolder() override;

    // Handlers
    void FormCreate();
    void FormShow();
    // The folder as it stands becomes the setting and is written to the
    // settings file; the dialog closes with OK.
    void btOkClick();

private:
    std::unique_ptr<Ui::TfrmBackupFolder> ui;
};
