/*
 * Holds the program's settings as namespace globals that every window reads. The twelve board
 * colours are reached through the ColorSettings table, whose entries pair each key and default
 * with the address of its variable, so loading, saving and resetting walk one list. A static
 * object fills the colours with their defaults before main runs. The language texts stay empty
 * until ApplyLanguageTexts is called after Language is set, and ResetAll returns everything to
 * that start state, labels included.
 */
#include "Globals.h"

namespace Globals {

const char *const SettingsFileName = "User.ini";

qint32 RoomsBackgr;
qint32 RoomsColor;
qint32 DatesBackgr;
qint32 DatesColor;
qint32 TodayColor;
qint32 ArrDepartBackgr;
qint32 ArrivalColor;
qint32 DepartureColor;
qint32 CleanCellSelect;
qint32 CleanOldActions;
qint32 CleanTodayActions;
qint32 CleanFutureActions;

// The order here is the order of reading, writing and showing; each pointer must name a different
// colour variable above, and an added entry needs the size changed here and in the header.
const ColorSetting ColorSettings[12] = {
    {"RoomsBackgr", &RoomsBackgr, 15780518},
    {"RoomsColor", &RoomsColor, 255},
    {"DatesBackgr", &DatesBackgr, 15780518},
    {"DatesColor", &DatesColor, 16711680},
    {"TodayColor", &TodayColor, 255},
    {"ArrDepartBackgr", &ArrDepartBackgr, 9830399},
    {"ArrivalColor", &ArrivalColor, 16711680},
    {"DepartureColor", &DepartureColor, 255},
    {"CleanCellSelect", &CleanCellSelect, 16776960},
    {"CleanOldActions", &CleanOldActions, qint32(0x80000011u)},
    {"CleanTodayActions", &CleanTodayActions, 255},
    {"CleanFutureActions", &CleanFutureActions, 32768},
};

bool OrientVertical = false;
qint32 SortBy = 0;
qint32 TopRow = 0;
qint32 LeftCol = 0;

QString BackupFolder;
QString PrinterName;
QString PrinterPdfName;
QString PrintToFile;
QString Language;
QString Engine;

QString DbServer;
QString DbUserName;
QString DbPassword;
QString DbName;

QString ArrivalLabel;
QString DepartureLabel;
QString CleaningLabel;
QString TowelsLabel;
QString SheetsLabel;
QString TowelsSheetsLabel;
QString RoomChangeLabel;
QString DelayArrivalLabel;
QString EarlyDepartureLabel;
QStringList DayNames;

// Each sort ends with RoomOrder as its tiebreak: OrderByDeparture reads "departure, LENGTH(
// room_number ), room_number", so rooms with the same departure come 9 before 10.
const QString OrderByArrival = QStringLiteral("arrival DESC, ") + RoomOrder;
const QString OrderByDeparture = QStringLiteral("departure, ") + RoomOrder;
const QString OrderByRoom = RoomOrder;
const QStringList DayNamesGreek = {
    QStringLiteral("Δευ"), QStringLiteral("Τρι"), QStringLiteral("Τετ"), QStringLiteral("Πεμ"),
    QStringLiteral("Παρ"), QStringLiteral("Σαβ"), QStringLiteral("Κυρ")};
const QStringList DayNamesEnglish = {
    QStringLiteral("Mon"), QStringLiteral("Tus"), QStringLiteral("Wed"), QStringLiteral("Thu"),
    QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};

namespace {
// Runs during static initialisation; ColorSettings holds only constants and addresses, so it is
// already filled when this constructor reads it.
struct Init {
    Init() { ResetColors(); }
} init;
}

void ApplyLanguageTexts()
{
    // Any Language other than exactly "Greek", the empty one included, gives the English texts.
    const bool greek = IsGreek();
    ArrivalLabel = greek ? QStringLiteral("Αφιξη") : QStringLiteral("Arriv");
    DepartureLabel = greek ? QStringLiteral("Αναχωρ") : QStringLiteral("Depart");
    CleaningLabel = greek ? QStringLiteral("Κ") : QStringLiteral("C");
    TowelsLabel = greek ? QStringLiteral("Π") : QStringLiteral("T");
    SheetsLabel = greek ? QStringLiteral("Σ") : QStringLiteral("S");
    TowelsSheetsLabel = greek ? QStringLiteral("Π/Σ") : QStringLiteral("T/S");
    DelayArrivalLabel = greek ? QStringLiteral("ΑΦΞ") : QStringLiteral("ARR");
    EarlyDepartureLabel = greek ? QStringLiteral("ΑΝΧ") : QStringLiteral("DEP");
    RoomChangeLabel = greek ? QStringLiteral("ΜΤΦ") : QStringLiteral("CNG");
    DayNames = greek ? DayNamesGreek : DayNamesEnglish;
}

void ResetColors()
{
    for (const ColorSetting &c : ColorSettings)
        *c.value = c.defaultValue;
}

void ResetAll()
{
    ResetColors();
    OrientVertical = false;
    SortBy = TopRow = LeftCol = 0;
    BackupFolder.clear();
    PrinterName.clear();
    PrinterPdfName.clear();
    PrintToFile.clear();
    Language.clear();
    Engine.clear();
    DbServer.clear();
    DbUserName.clear();
    DbPassword.clear();
    DbName.clear();
    // The labels are cleared rather than set to a language, so ApplyLanguageTexts must run again
    // before they are shown.
    for (QString *label : {&ArrivalLabel, &DepartureLabel, &CleaningLabel, &TowelsLabel, &SheetsLabel,
                           &TowelsSheetsLabel, &RoomChangeLabel, &DelayArrivalLabel, &EarlyDepartureLabel})
        label->clear();
    DayNames.clear();
}

}
