#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TdlgPrinterSelect;
}

// The printer dialog: the printer of the daily report and its PDF printer,
// each chosen from the installed printers. It writes the settings file only:
// the printing follows at the next loading of the settings.
class TdlgPrinterSelect : public QDialog {
    Q_OBJECT
public:
    // Created right before it is shown: takes the texts of the language and the printers.
    explicit TdlgPrinterSelect(QWidget *owner = nullptr);
    ~TdlgPrinterSelect() override;

    // Handlers
    void FormCreate();
    // Lists the installed printers in both lists and selects the stored ones.
    void FormShow();
    // Writes the two chosen names; the dialog closes with OK.
    void btOKClick();

private:
    std::unique_ptr<Ui::TdlgPrinterSelect> ui;
    QStringList FPrinters;
};
