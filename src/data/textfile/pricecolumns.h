#pragma once

#include <optional>
#include <string_view>

// Where the fields of a price file's rows are: the separator and the column of each field,
// counted from 0; -1 marks a column the file does not have.
struct TQVPriceLayout {
    char separator = ',';
    int date = -1;  // may also hold the time of day ("2024-03-15 09:30")
    int time = -1;
    int open = -1;
    int high = -1;
    int low = -1;
    int close = -1;
    int volume = -1;      // without one every bar has volume 0
    int tickVolume = -1;  // the count of price changes, where the volume may be all zero
    bool header = true;   // false when the columns are known by their position

    // The number of fields a row needs.
    int FieldsNeeded() const;
};

// The layout a header line names: "Date", "Time", "Open", "High", "Low", "Close" and "Volume"
// in any order and case, with or without angle brackets ("<DATE>", as in "<TICKVOL>" and
// "<VOL>"), dots, blanks and quotes, or their names in German, French, Spanish, Italian and
// Dutch ("Datum", "Eröffnung", "Hoch", "Tief", "Schluss", "Volumen", ...); "Price" and "Last"
// stand for the close where no column is called so. A lone "Time" column without a date holds
// the date-time ("time" of Unix-time exports). Columns are separated by tabs, semicolons or
// commas; other columns are ignored. Nothing when the line names no date, open, high, low and
// close, or names one of them twice.
std::optional<TQVPriceLayout> LayoutFromHeader(std::string_view line);

// The layout of a file without a header, from one of its rows: date (with or without its time
// of day), an optional time, open, high, low and close, an optional volume; separated by tabs,
// semicolons or commas. Nothing when the row has no such shape or is no bar (its high below its
// low, its open or close outside them).
std::optional<TQVPriceLayout> LayoutFromRow(std::string_view line);

// Whether four prices make a bar: the high not below the low, the open and close between them.
bool IsBar(double open, double high, double low, double close);
