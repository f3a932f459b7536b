/*
 * Finds and opens the help page of a language. address reads the settings file at each call and
 * falls back to a built-in address. open hands the result to the test's opener when setOpener gave
 * one, and otherwise to the desktop's browser.
 */
#include "HelpPages.h"
#include "Globals.h"
#include "IniFile.h"

#include <QDesktopServices>

namespace HelpPages {

const char *const DefaultGreek = "https://tersolins.example/el/help.html";
const char *const DefaultEnglish = "https://tersolins.example/en/help.html";

namespace {
std::function<void(const QUrl &)> &opener()
{
    // A function-local static is built on first use, so it exists whatever order static objects
    // start in.
    static std::function<void(const QUrl &)> o;
    return o;
}
}

QUrl address(bool greek)
{
    const IniFile ini{QLatin1String(Globals::SettingsFileName)};
    QString page = ini.readString(QStringLiteral("Help"), greek ? QStringLiteral("PageGreek") : QStringLiteral("PageEnglish"))
                       .trimmed();
    // A value of only blanks counts as empty and gives the built-in page.
    if (page.isEmpty())
        page = QLatin1String(greek ? DefaultGreek : DefaultEnglish);
    // Takes "www.…" and local paths as well as full addresses.
    return QUrl::fromUserInput(page);
}

void open(const QUrl &page)
{
    if (opener())
        opener()(page);
    else
        QDesktopServices::openUrl(page);
}

void setOpener(std::function<void(const QUrl &)> o)
{
    opener() = std::move(o);
}

}
