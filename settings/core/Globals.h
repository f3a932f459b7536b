#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The settings of the program, read by every window, and the room record.

struct TRoomData {
    QString RoomNumber;
    double Arrival = 0;   // 0 = the room is free
    double Departure = 0;
    qint32 BookPax = 0;
    qint32 BookBaby = 0;
    bool DoubleBed = false;
};

namespace Globals {

// The settings file, in the current directory.
extern const char *const SettingsFileName;   // "User.ini"

// Board colours: red in the lowest byte, green next, blue third; the top bit set
// names a system colour by the index in the low byte.
extern qint32 RoomsBackgr;
extern qint32 RoomsColor;
extern qint32 DatesBackgr;
extern qint32 DatesColor;
extern qint32 TodayColor;
extern qint32 ArrDepartBackgr;
extern qint32 ArrivalColor;
extern qint32 DepartureColor;
extern qint32 CleanCellSelect;
extern qint32 CleanOldActions;
extern qint32 CleanTodayActions;
extern qint32 CleanFutureActions;

// Colour keys in the order they are read, written and shown, with their defaults.
struct ColorSetting {
    const char *key;
    qint32 *value;
    qint32 defaultValue;
};
extern const ColorSetting ColorSettings[12];
void ResetColors();

extern bool OrientVertical;   // rooms are columns, days rows
extern qint32 SortBy;         // a SortValue
// The board's sort as SortBy holds it and "User.ini" stores it.
namespace SortValue {
enum Value : qint32 {
    ByRoom = 0,
    ByArrival = 1,
    ByDeparture = 2
};
}
extern qint32 TopRow;
extern qint32 LeftCol;

extern QString BackupFolder;
extern QString PrinterName;
extern QString PrinterPdfName;
// Not empty: PrintLines writes its pages to this PDF file instead of sending
// them to the printer (the chosen printer must still be installed).
extern QString PrintToFile;
extern QString Language;   // "Greek" or "English"; at most 20 bytes
extern QString Engine;     // "SQLite" or "MySQL"; at most 10 bytes; empty before the first start

extern QString DbServer;
extern QString DbUserName;
extern QString DbPassword;   // in clear, memory only
extern QString DbName;

extern QString ArrivalLabel;
extern QString DepartureLabel;
extern QString CleaningLabel;
extern QString TowelsLabel;
extern QString SheetsLabel;
extern QString TowelsSheetsLabel;
extern QString RoomChangeLabel;
extern QString DelayArrivalLabel;
extern QString EarlyDepartureLabel;
extern QStringList DayNames;   // Monday first

// The natural order of rooms, shorter numbers first and then by text, so that
// room 9 comes before room 10: every statement that orders rooms ends with it.
constexpr QLatin1String RoomOrder("LENGTH( room_number ), room_number");

extern const QString OrderByArrival;
extern const QString OrderByDeparture;
extern const QString OrderByRoom;
extern const QStringList DayNamesGreek;
extern const QStringList DayNamesEnglish;

// True when the windows show their Greek texts.
inline bool IsGreek() { return Language == QLatin1String("Greek"); }
// Sets the nine markers and labels and DayNames to those of the language
// that IsGreek() picks.
void ApplyLanguageTexts();

// Reads colours, display settings, folders, printers, language and engine.
// A colour that is not a whole number takes its default; the result names each
// such colour (one line each, in the language read), empty when all were read.
QString LoadSettings();
// Writes the twelve colours and the Tersolins section.
void SaveSettings();
// Writes Language.
void SaveLanguage();

// For tests: puts every global back to its value at program start.
void ResetAll();

}
