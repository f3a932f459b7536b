/*
 * Keeps a replaceable source of printer names, picks the list entry for a stored name and writes
 * both printer names to the settings file.
 */
#include "PrinterChoice.h"
#include "Globals.h"
#include "IniFile.h"

#include <QPrinterInfo>

namespace PrinterChoice {

namespace {
std::function<QStringList()> &source()
{
    // Empty until a test sets it; while it is empty, installedPrinters asks the platform.
    static std::function<QStringList()> s;
    return s;
}
}

QStringList installedPrinters()
{
    return source() ? source()() : QPrinterInfo::availablePrinterNames();
}

void setInstalledPrinters(std::function<QStringList()> s)
{
    source() = std::move(s);
}

int indexOf(const QStringList &printers, const QString &stored)
{
    if (printers.isEmpty())
        return -1;
    // Example: {"A","B","A"} with stored "A" gives 2, as the loop keeps the last match; stored "X"
    // gives 0.
    int index = 0;
    for (int i = 0; i < printers.size(); ++i)
        if (printers[i] == stored)
            index = i;
    return index;
}

void save(const QString &printer, const QString &pdfPrinter)
{
    IniFile ini{QLatin1String(Globals::SettingsFileName)};
    ini.writeString(QStringLiteral("Printers"), QStringLiteral("Printer"), printer);
    ini.writeString(QStringLiteral("Printers"), QStringLiteral("PrinterPDF"), pdfPrinter);
}

}
