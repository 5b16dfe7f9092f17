#pragma once

#include <QString>

#include <optional>
#include <string_view>

// How the rows of a price file are laid out: the separator and the columns of each field, as
// its header names them. Columns are counted from 0; -1 marks a column the file does not have.
struct TQVPriceLayout {
    char separator = ',';
    int date = -1;  // may also hold the time of day ("2024-03-15 09:30")
    int time = -1;
    int open = -1;
    int high = -1;
    int low = -1;
    int close = -1;
    int volume = -1;  // without one every bar has volume 0

    // The number of fields a row needs.
    int FieldsNeeded() const;
};

// Reads the layout from a header line: "Date,Open,High,Low,Close,Volume" with optional "Time"
// and "Adj Close" columns, or "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>";
// names in any order and case, separated by commas, semicolons or tabs, quoted or not. Other
// columns are ignored. Nothing when the line names no date, open, high, low and close.
std::optional<TQVPriceLayout> DetectLayout(std::string_view header);

// The ways a date is written. Dates with slashes and the year last are day-first or
// month-first; only the values can tell which.
enum class TQVDateFormat {
    Iso,        // 2024-03-15
    Compact,    // 20240315
    Dotted,     // 2024.03.15
    YearFirst,  // 2024/03/15
    DayFirst,   // 15/03/2024
    MonthFirst  // 03/15/2024
};

// "yyyy-MM-dd", "yyyyMMdd", "yyyy.MM.dd", "yyyy/MM/dd", "dd/MM/yyyy", "MM/dd/yyyy".
QString DateFormatName(TQVDateFormat format);

// The three numbers of a date as written, in order, and what the shape of the text says about
// its format: for dates with slashes and the year last, only that (DayFirst stands for both).
struct TQVDateParts {
    TQVDateFormat shape = TQVDateFormat::Iso;
    int first = 0;
    int second = 0;
    int third = 0;
    std::string_view rest;  // what follows the date: a time of day, or nothing
};
std::optional<TQVDateParts> SplitDate(std::string_view text);

// A calendar date and time of day as a bar date-time; nothing when it is not a real date or
// time. format decides the order of the date's numbers.
std::optional<double> DateTimeFrom(const TQVDateParts& parts, TQVDateFormat format,
                                   std::string_view time);

// Seconds since midnight of "HH:mm", "HH:mm:ss" (a fraction of a second is ignored), "HHmmss"
// or "HHmm" (leading zeros may be missing: "930" is 09:30, "0" midnight); nothing otherwise. An
// empty text is midnight.
std::optional<int> SecondsOfDay(std::string_view text);

// A price or volume: a plain decimal number, with a decimal comma allowed where commas do not
// separate fields; nothing for anything else.
std::optional<double> PriceNumber(std::string_view text, bool decimalComma);

// The text without surrounding blanks and double quotes.
std::string_view TrimField(std::string_view text);
