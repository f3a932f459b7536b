#pragma once
#include "ParametersFile.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmUserEdit;
}

// The parameters editor: the settings file as plain text. OK writes it back;
// when that fails, the editor stays open with the text as typed and the
// message says why. The close box writes nothing.
class TfrmUserEdit : public QDialog {
    Q_OBJECT
public:
    // Reads the file: the editor opens on the file as it is now.
    explicit TfrmUserEdit(QWidget *owner = nullptr);
    ~TfrmUserEdit() override;

    // Handlers
    void FormCreate();
    void btOKClick();

private:
    // The text as typed, one line of the file per line, long lines unbroken.
    QString editedText() const;

    std::unique_ptr<Ui::TfrmUserEdit> ui;
    ParametersFile m_file;
};
