/*
 * Runs the printer dialog: FormCreate sets the texts, FormShow lists the installed printers in
 * both boxes and selects the stored names, and OK saves the two current texts before closing.
 */
#include "PrinterSelect.h"
#include "Globals.h"
#include "PrinterChoice.h"
#include "Prompts.h"
#include "SettingsTexts.h"
#include "ui_PrinterSelect.h"

TdlgPrinterSelect::TdlgPrinterSelect(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TdlgPrinterSelect>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("dlgPrinterSelect"));
    connect(ui->btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    FormCreate();
    FormShow();
}

TdlgPrinterSelect::~TdlgPrinterSelect() = default;

void TdlgPrinterSelect::FormCreate()
{
    const SettingsTexts::PrinterTexts t = SettingsTexts::printers(Globals::IsGreek());
    setWindowTitle(t.title);
    ui->lbPrinter->setText(t.printer);
    ui->lbPrinterPDF->setText(t.printerPdf);
}

void TdlgPrinterSelect::FormShow()
{
    // Both boxes are filled from this one list, so their entries and indexes match.
    FPrinters = PrinterChoice::installedPrinters();
    // Clearing first keeps a repeated FormShow from listing every printer twice.
    ui->cbxPrinter->clear();
    ui->cbxPrinterPdf->clear();
    ui->cbxPrinter->addItems(FPrinters);
    ui->cbxPrinterPdf->addItems(FPrinters);
    // With no printer installed indexOf gives -1, which leaves the box with no current entry, so
    // OK writes empty names.
    ui->cbxPrinter->setCurrentIndex(PrinterChoice::indexOf(FPrinters, Globals::PrinterName));
    ui->cbxPrinterPdf->setCurrentIndex(PrinterChoice::indexOf(FPrinters, Globals::PrinterPdfName));
}

void TdlgPrinterSelect::btOKClick()
{
    // A file that cannot be written is reported and the dialog still closes.
    Prompts::runGuarded([this] { PrinterChoice::save(ui->cbxPrinter->currentText(), ui->cbxPrinterPdf->currentText()); });
    accept();
}
