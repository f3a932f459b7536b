/*
 * Edits the twelve colour settings through ColorButtons. FormShow copies each setting into its
 * button, OK copies each button back through the setting's value pointer, and Reset restores the
 * defaults and reloads the buttons. The pairing rests on the index alone, so colorButtons and
 * Globals::ColorSettings must keep the same order.
 */
#include "Colors.h"
#include "ColorButton.h"
#include "Globals.h"
#include "SettingsTexts.h"
#include "ui_Colors.h"

#include <QLabel>

TfrmColors::TfrmColors(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfrmColors>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmColors"));
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(ui->btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    FormCreate();
    FormShow();
}

TfrmColors::~TfrmColors() = default;

QList<ColorButton *> TfrmColors::colorButtons() const
{
    return {ui->cbtnRoomsBackgr, ui->cbtnRoomsColor, ui->cbtnDatesBackgr, ui->cbtnDatesColor,
            ui->cbtnTodayColor, ui->cbtnArrDepartBackgr, ui->cbtnArrivalColor, ui->cbtnDepartureColor,
            ui->cbtnCleanCellSelect, ui->cbtnCleanOldActions, ui->cbtnCleanTodayActions, ui->cbtnCleanFutureActions};
}

void TfrmColors::FormCreate()
{
    const SettingsTexts::ColorsTexts t = SettingsTexts::colors(Globals::IsGreek());
    setWindowTitle(t.title);
    const QList<QLabel *> labels{ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6,
                                 ui->Label7, ui->Label8, ui->Label9, ui->Label10, ui->Label11, ui->Label12};
    // QList::value gives an empty text for a label beyond the end of t.labels instead of reading
    // past it.
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(t.labels.value(i));
    ui->btnReset->setText(t.reset);
    ui->btnOK->setText(t.ok);
}

void TfrmColors::FormShow()
{
    const QList<ColorButton *> buttons = colorButtons();
    // ColorSettings is read at each button's index, so it must hold at least as many entries as
    // there are buttons.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setColorCode(*Globals::ColorSettings[i].value);
}

void TfrmColors::btnOKClick()
{
    const QList<ColorButton *> buttons = colorButtons();
    for (int i = 0; i < buttons.size(); ++i)
        *Globals::ColorSettings[i].value = buttons[i]->colorCode();
    accept();
}

void TfrmColors::btnResetClick()
{
    // Choices made on the buttons but not yet taken by OK are dropped, because FormShow reloads
    // every button from the settings just reset.
    Globals::ResetColors();
    FormShow();
}
