#pragma once

// The action codes, as column cleaning_action of tables cleaning and archive
// stores them. The numbers are in every database: never renumber one.
namespace ActionCode {

enum Code : int {
    Cleaning = 0,
    Towels = 1,
    Sheets = 2,
    TowelsSheets = 3,
    RoomChange = 4,
    CancelDay = 5,   // never stored: the day's row is deleted
    Arrival = 6,     // history only
    Departure = 7,   // history only
    NoRow = 8,       // never stored: the history's day without an archive row
    RefusedCleaning = 9,
    RefusedTowels = 10,
    RefusedSheets = 11,
    RefusedTowelsSheets = 12,
    DelayedArrival = 13,
    EarlyDeparture = 14,
    NoteOnly = 15,   // a day with a note and no action
};

// Codes Cleaning to TowelsSheets, the ones a refusal can take.
constexpr bool isRefusable(int code) { return code >= Cleaning && code <= TowelsSheets; }
constexpr bool isRefused(int code) { return code >= RefusedCleaning && code <= RefusedTowelsSheets; }
// The refused form of a refusable code, and back.
constexpr int refused(int code) { return code + RefusedCleaning; }
constexpr int baseOf(int refusedCode) { return refusedCode - RefusedCleaning; }

}
