/*
 * Shows the about box: the constructor builds the form, wires OK to accept and lets FormCreate
 * fill the title, the database line, the version and the button in the current language.
 */
#include "About.h"
#include "Globals.h"
#include "SettingsTexts.h"
#include "ui_About.h"

TdlgAbout::TdlgAbout(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TdlgAbout>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("dlgAbout"));
    connect(ui->btOK, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
    ui->btOK->setFocus();
}

TdlgAbout::~TdlgAbout() = default;

void TdlgAbout::FormCreate()
{
    const SettingsTexts::AboutTexts t = SettingsTexts::about(Globals::IsGreek(), Globals::Engine);
    setWindowTitle(t.title);
    ui->lbDBase->setText(t.database);
    ui->lbVersion->setText(t.version);
    ui->btOK->setText(t.ok);
}
