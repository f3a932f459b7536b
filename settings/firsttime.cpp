/*
 * Wires the first-start dialog's radio buttons and OK button to its handlers. A language click
 * relabels the window from one of two fixed text tables. OK turns the two selections into fixed
 * names and accepts.
 */
#include "firsttime.h"
#include "ui_firsttime.h"

namespace {

// Texts are UTF-8 literals, read with QString::fromUtf8 when relabelling.
struct FirstTimeTexts {
    const char *title;
    const char *databaseCaption;
    const char *local;
    const char *network;
};

// The Greek relabelling writes "Τοπικο" without its accent, unlike the form.
const FirstTimeTexts GreekTexts{"Αρχικοποίηση", "Αρχείο καθαρισμάτων", "Τοπικο", "Σε δίκτυο"};
const FirstTimeTexts EnglishTexts{"Setup", "Tersolins file", "Local", "Network"};

}

TdlgFirstTime::TdlgFirstTime(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TdlgFirstTime>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("dlgFirstTime"));
    // Both buttons share one handler, which reads the checked state rather than which button was
    // clicked.
    connect(ui->rbgLanguageItem0, &QRadioButton::clicked, this, [this] { rbgLanguageClick(); });
    connect(ui->rbgLanguageItem1, &QRadioButton::clicked, this, [this] { rbgLanguageClick(); });
    connect(ui->btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
}

TdlgFirstTime::~TdlgFirstTime() = default;

void TdlgFirstTime::rbgLanguageClick()
{
    const FirstTimeTexts &t = ui->rbgLanguageItem0->isChecked() ? GreekTexts : EnglishTexts;
    setWindowTitle(QString::fromUtf8(t.title));
    ui->rbgDatabase->setTitle(QString::fromUtf8(t.databaseCaption));
    ui->rbgDatabaseItem0->setText(QString::fromUtf8(t.local));
    ui->rbgDatabaseItem1->setText(QString::fromUtf8(t.network));
}

void TdlgFirstTime::btOKClick()
{
    // Item 0 of each group means Greek and SQLite; any other state, even neither checked, gives
    // English and MySQL.
    FLanguageChoice = ui->rbgLanguageItem0->isChecked() ? QStringLiteral("Greek") : QStringLiteral("English");
    FEngineChoice = ui->rbgDatabaseItem0->isChecked() ? QStringLiteral("SQLite") : QStringLiteral("MySQL");
    accept();
}
