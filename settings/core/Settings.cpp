// LoadSettings and SaveSettings: how the globals travel to and from the settings file.
#include "Globals.h"
#include "AppError.h"
#include "ConnectionSettings.h"
#include "IniFile.h"
#include "SettingsTexts.h"
#include "TextUtil.h"

#include <QList>
#include <QRegularExpression>
#include <utility>

namespace Globals {

namespace {

// These are the section and key names in the settings file; the language's section and its key are
// both named Language.
const QString ColorsSection = QStringLiteral("Colors");
const QString TersolinsSection = QStringLiteral("Tersolins");
const QString LanguageSection = QStringLiteral("Language");
const QString LanguageKey = QStringLiteral("Language");

// A whole number in decimal notation that fits 32 bits, blanks around it
// aside (as the other keys are read), or nothing.
bool strictInt(const QString &text, qint32 &value)
{
    // Only an optional sign followed by digits passes: "12abc", "0x10", "1.5" and an empty text
    // fail here, before any conversion is tried.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString digits = text.trimmed();
    if (!number.match(digits).hasMatch())
        return false;
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok);
    // "3000000000" converts as a 64-bit number but exceeds INT32_MAX, so it is refused; digits too
    // many even for 64 bits leave ok false.
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    // value is written only on success, so a caller's preset default survives a refusal.
    value = static_cast<qint32>(v);
    return true;
}

qint32 readInt(const IniFile &ini, const QString &key, qint32 def)
{
    qint32 value = def;
    // An absent key reads as an empty text, which strictInt refuses, so it yields def.
    if (!strictInt(ini.readString(TersolinsSection, key), value))
        return def;
    return value;
}

}

QString LoadSettings()
{
    const IniFile ini{QLatin1String(SettingsFileName)};
    // One unreadable colour costs only itself: it takes its default and the rest loads.
    QList<std::pair<QString, QString>> badColours;
    for (const ColorSetting &c : ColorSettings) {
        // The default goes in as text, so an absent key reads as that number and passes the check.
        const QString text = ini.readString(ColorsSection, QLatin1String(c.key), QString::number(c.defaultValue));
        qint32 value = c.defaultValue;
        if (!strictInt(text, value))
            badColours.append({QLatin1String(c.key), text});
        *c.value = value;
    }
    const QString orient = ini.readString(TersolinsSection, QStringLiteral("OrientVertical"));
    // An absent key, or any text starting with '1', means vertical; "0" or anything else means
    // horizontal.
    OrientVertical = orient.isEmpty() || orient.startsWith(QLatin1Char('1'));
    SortBy = readInt(ini, QStringLiteral("SortBy"), SortValue::ByArrival);
    TopRow = readInt(ini, QStringLiteral("TopRow"), 1);
    LeftCol = readInt(ini, QStringLiteral("LeftCol"), 1);
    BackupFolder = ini.readString(QStringLiteral("Backup"), QStringLiteral("BackupFolder"));
    PrinterName = ini.readString(QStringLiteral("Printers"), QStringLiteral("Printer"));
    PrinterPdfName = ini.readString(QStringLiteral("Printers"), QStringLiteral("PrinterPDF"));
    Language = TextUtil::cutBytes(ini.readString(LanguageSection, LanguageKey, QStringLiteral("Greek")), 20);
    Engine = ConnectionSettings::readEngine(ini);

    // Reported in the language just read.
    QStringList report;
    // The report is built after Language is set, so IsGreek follows the file just read; with no
    // bad colour the result is an empty string.
    for (const auto &[key, text] : badColours)
        report << SettingsTexts::badColour(IsGreek(), key, text);
    return report.join(QLatin1Char('\n'));
}

// Writes the colours and the Tersolins keys only. The language is written by SaveLanguage; the
// backup folder, printers and engine are not written here.
void SaveSettings()
{
    IniFile ini{QLatin1String(SettingsFileName)};
    for (const ColorSetting &c : ColorSettings)
        ini.writeString(ColorsSection, QLatin1String(c.key), QString::number(*c.value));
    // Stored as "1" or "0", which the startsWith test in LoadSettings reads back as the same
    // value.
    ini.writeString(TersolinsSection, QStringLiteral("OrientVertical"), OrientVertical ? QStringLiteral("1") : QStringLiteral("0"));
    ini.writeString(TersolinsSection, QStringLiteral("SortBy"), QString::number(SortBy));
    ini.writeString(TersolinsSection, QStringLiteral("TopRow"), QString::number(TopRow));
    ini.writeString(TersolinsSection, QStringLiteral("LeftCol"), QString::number(LeftCol));
}

void SaveLanguage()
{
    IniFile ini{QLatin1String(SettingsFileName)};
    ini.writeString(LanguageSection, LanguageKey, Language);
}

}
