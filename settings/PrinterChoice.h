#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The printer dialog's choice: the installed printers, the entry that a stored
// name selects, and the two names written to the settings file.
namespace PrinterChoice {

// The names of the installed printers, in the order the platform gives them.
QStringList installedPrinters();
// For tests: a list in place of the platform's; an empty function returns to
// the platform's list.
void setInstalledPrinters(std::function<QStringList()> source);

// The entry that the stored name selects: the last entry of exactly that name,
// else the first entry; -1 when there is no printer.
int indexOf(const QStringList &printers, const QString &stored);

// Writes [Printers] Printer, then PrinterPDF. Throws SettingsError when the
// file cannot be written; a key not yet written keeps its former value.
void save(const QString &printer, const QString &pdfPrinter);

}
