#pragma once
#include <QDialog>
#include <QList>
#include <memory>

class ColorButton;
namespace Ui {
class TfrmColors;
}

// The colour dialog: one colour button for each of the twelve board and
// history colours. OK takes the buttons' colours; Reset puts the defaults into
// the settings at once.
class TfrmColors : public QDialog {
    Q_OBJECT
public:
    // Created right before it is shown: takes the texts of the language and
    // the current colours.
    explicit TfrmColors(QWidget *owner = nullptr);
    ~TfrmColors() override;

    // Handlers
    void FormCreate();
    // Each button shows its setting's colour.
    void FormShow();
    // Each setting takes its button's colour; the dialog closes with OK.
    void btnOKClick();
    // The twelve settings get their defaults at once and the buttons show them.
    void btnResetClick();

    // The buttons in the order of Globals::ColorSettings.
    QList<ColorButton *> colorButtons() const;

private:
    std::unique_ptr<Ui::TfrmColors> ui;
};
