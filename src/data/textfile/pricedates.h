#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>
#include <vector>

// The ways a date is written.
enum class TQVDateFormat {
    Iso,         // 2024-03-15
    Compact,     // 20240315
    Dotted,      // 2024.03.15
    YearFirst,   // 2024/03/15
    DayFirst,    // 15/03/2024, 15.03.2024, 15-03-2024
    MonthFirst,  // 03/15/2024
    MonthName,   // Mar 15, 2024; 15 Mar 2024; 15-Mar-2024
    UnixTime,    // 1710495000: seconds since 1970-01-01 00:00 UTC
    Locale,      // this computer's short date and long time, as the charts label their bars
};

// "yyyy-MM-dd", "yyyyMMdd", "yyyy.MM.dd", "yyyy/MM/dd", "dd/MM/yyyy", "MM/dd/yyyy" (with the
// file's own separator for the last two), "MMM d, yyyy", "Unix time", "this computer's date".
QString DateFormatName(TQVDateFormat format, char separator = '/');

// A date as written, and what its shape says about its format: a date with the year last and
// numbers for day and month is only known to be day-first or month-first (DayFirst stands for
// both). Year-first dates and those with a month name hold year, month and day in that order.
struct TQVDateParts {
    TQVDateFormat shape = TQVDateFormat::Iso;
    int first = 0;
    int second = 0;
    int third = 0;
    char separator = 0;      // of a date with the year last
    qint64 unixSeconds = 0;  // of UnixTime
    std::string_view rest;   // what follows the date: a time of day, or nothing
};
std::optional<TQVDateParts> SplitDate(std::string_view text);

// Seconds since midnight of "HH:mm", "HH:mm:ss" (a fraction of a second is ignored), "HHmmss"
// or "HHmm" (leading zeros may be missing: "930" is 09:30, "0" midnight); nothing otherwise. An
// empty text is midnight.
std::optional<int> SecondsOfDay(std::string_view text);

// How the order of day and month was decided, for dates with the year last.
enum class TQVDateOrderBy {
    Shape,     // the dates have no such choice
    Value,     // a day over 12
    Sequence,  // the reading that keeps the dates in order, with the finest spacing
    Locale,    // the dates read well either way: the locale's order
};

struct TQVDateOrder {
    TQVDateFormat format = TQVDateFormat::DayFirst;
    TQVDateOrderBy by = TQVDateOrderBy::Value;
};

// Day-first or month-first for a file's dates with the year last, in file order: the first date
// with a number over 12 decides; else the reading whose dates are in order, and then the one
// with the smaller most common step between dates (daily beats monthly), wins; else dates with
// dots are day-first and others follow the locale's order.
TQVDateOrder ChooseDateOrder(const std::vector<TQVDateParts>& dates, char separator);

// Reads dates of one format into bar date-times (local time; Unix times are converted).
class TQVDateReader {
  public:
    explicit TQVDateReader(TQVDateFormat format) : format_(format) {}

    // The date-time of a date and the time of its own column (empty when there is none, or
    // the date carries it); nothing when they are not a real date and time of this format.
    std::optional<double> Read(std::string_view date, std::string_view time);

  private:
    double LocalFromUnix(qint64 seconds);

    TQVDateFormat format_;
    // The offset from UTC in the span last looked up, which has one offset throughout.
    qint64 spanStart_ = 1;
    qint64 spanEnd_ = 0;
    qint64 offset_ = 0;
};
