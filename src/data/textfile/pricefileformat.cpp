/*
 * Parses the pieces of a price file's text: a header line into a column layout, a date field into
 * its numbers, a time of day, and prices. DetectLayout tries each separator in turn, and
 * LayoutWith maps every header field to a column through ColumnOf. SplitDate gives the date's
 * three numbers and the shape the text shows. DateTimeFrom then orders those numbers by a chosen
 * format and checks them against the calendar. It returns days since 1899-12-30 plus the fraction
 * of the day from SecondsOfDay. PriceNumber parses a number with std::from_chars after optional
 * decimal-comma handling.
 */
#include "data/textfile/pricefileformat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Days from 1899-12-30, the bar date base, to 1970-01-01.
constexpr int kBarDaysAt1970 = 25569;

// For example, 2024 and 2000 are leap years and 1900 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must lie from 1 to 12, or at() throws; DateTimeFrom checks the range before calling.
    return month == 2 && IsLeapYear(year) ? 29 : kDays.at(static_cast<size_t>(month - 1));
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so February is the last month and its leap day falls at the
    // end of the year. Worked for 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306,
    // dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // Shifting negative years by 399 makes the division round down, so each era starts on a
    // multiple of 400.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    // Months are counted from March as 0, so January is 10 and (153 * 10 + 2) / 5 = 306 days come
    // before it.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a run of digits at position; its length is returned in length (0 when none).
int Digits(std::string_view text, size_t& position, int& length) {
    // At most 9 digits are read, so the value stays below 1,000,000,000 and fits an int. Any
    // further digits are left at position: "1234567890" gives 123456789 with position at the final
    // '0'.
    int value = 0;
    length = 0;
    while (position < text.size() && IsDigit(text[position]) && length < 9) {
        value = value * 10 + (text[position] - '0');
        ++position;
        ++length;
    }
    return value;
}

// The column a header name stands for.
enum class Column { Date, Time, Open, High, Low, Close, Volume, Other };

// Angle brackets, blanks, underscores and dots are dropped and ASCII capitals lowered, so "<VOL>"
// becomes "vol" and "Adj Close" becomes "adjclose", which is Other.
Column ColumnOf(std::string_view field) {
    std::string name;
    for (const char c : TrimField(field)) {
        // "<DATE>", "Adj Close", "adj_close" and "Adj. Close" are all one name.
        if (c == '<' || c == '>' || c == ' ' || c == '_' || c == '.') {
            continue;
        }
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (name == "date" || name == "datetime") {
        return Column::Date;
    }
    if (name == "time") {
        return Column::Time;
    }
    if (name == "open") {
        return Column::Open;
    }
    if (name == "high") {
        return Column::High;
    }
    if (name == "low") {
        return Column::Low;
    }
    if (name == "close") {
        return Column::Close;
    }
    if (name == "volume" || name == "vol") {
        return Column::Volume;
    }
    return Column::Other;
}

// Fields are split on separator and counted from 0. For example,
// "Date,Time,Open,High,Low,Close,Vol" gives date 0, time 1, open 2, high 3, low 4, close 5 and
// volume 6.
std::optional<TQVPriceLayout> LayoutWith(std::string_view header, char separator) {
    TQVPriceLayout layout;
    layout.separator = separator;
    int column = 0;
    size_t start = 0;
    for (;;) {
        // find gives npos for the last field, and min turns that into the end of the header.
        const size_t end = std::min(header.find(separator, start), header.size());
        int* slot = nullptr;
        switch (ColumnOf(header.substr(start, end - start))) {
            case Column::Date:
                slot = &layout.date;
                break;
            case Column::Time:
                slot = &layout.time;
                break;
            case Column::Open:
                slot = &layout.open;
                break;
            case Column::High:
                slot = &layout.high;
                break;
            case Column::Low:
                slot = &layout.low;
                break;
            case Column::Close:
                slot = &layout.close;
                break;
            case Column::Volume:
                slot = &layout.volume;
                break;
            case Column::Other:
                break;
        }
        if (slot) {
            // A column named twice makes the header unreadable.
            if (*slot >= 0) {
                return std::nullopt;
            }
            *slot = column;
        }
        // A header ending in a separator has an empty last field, which counts as Other.
        if (end == header.size()) {
            break;
        }
        start = end + 1;
        ++column;
    }
    // Time and volume may be missing; the other five columns must be found.
    if (layout.date < 0 || layout.open < 0 || layout.high < 0 || layout.low < 0 ||
        layout.close < 0) {
        return std::nullopt;
    }
    return layout;
}

}  // namespace

int TQVPriceLayout::FieldsNeeded() const {
    // Missing columns are -1 and so never raise the maximum. The layout above needs 7 fields.
    return std::max({date, time, open, high, low, close, volume}) + 1;
}

std::optional<TQVPriceLayout> DetectLayout(std::string_view header) {
    // Tab is tried first, then semicolon, then comma. A separator absent from the header is passed
    // over, and one whose split names no full set of columns falls through to the next.
    for (const char separator : {'\t', ';', ','}) {
        if (header.find(separator) == std::string_view::npos) {
            continue;
        }
        if (std::optional<TQVPriceLayout> layout = LayoutWith(header, separator)) {
            return layout;
        }
    }
    return std::nullopt;
}

QString DateFormatName(TQVDateFormat format) {
    switch (format) {
        case TQVDateFormat::Iso:
            return QStringLiteral("yyyy-MM-dd");
        case TQVDateFormat::Compact:
            return QStringLiteral("yyyyMMdd");
        case TQVDateFormat::Dotted:
            return QStringLiteral("yyyy.MM.dd");
        case TQVDateFormat::YearFirst:
            return QStringLiteral("yyyy/MM/dd");
        case TQVDateFormat::DayFirst:
            return QStringLiteral("dd/MM/yyyy");
        case TQVDateFormat::MonthFirst:
            return QStringLiteral("MM/dd/yyyy");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

std::string_view TrimField(std::string_view text) {
    // A carriage return counts as a blank so that a CRLF line end does not stick to the last
    // field. Quotes are only taken off the ends; inner ones stay.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<TQVDateParts> SplitDate(std::string_view text) {
    text = TrimField(text);
    TQVDateParts parts;
    size_t position = 0;
    int length = 0;
    const int first = Digits(text, position, length);
    // Exactly eight digits are year, month and day: 20240315 gives 2024, 3 and 15.
    if (length == 8) {
        parts.shape = TQVDateFormat::Compact;
        parts.first = first / 10000;
        parts.second = first / 100 % 100;
        parts.third = first % 100;
    } else {
        // A lone number such as "2024" has no separator after it and fails.
        if (length == 0 || position >= text.size()) {
            return std::nullopt;
        }
        const char separator = text[position++];
        const int firstLength = length;
        const int second = Digits(text, position, length);
        // The middle number has one or two digits and must be followed by the same separator as
        // the first.
        if (length == 0 || length > 2 || position >= text.size() || text[position] != separator) {
            return std::nullopt;
        }
        ++position;
        const int third = Digits(text, position, length);
        const int thirdLength = length;
        if (thirdLength == 0) {
            return std::nullopt;
        }
        // For example, "2024-3-15" is Iso and "15/03/2024" is DayFirst. "15-03-2024" and
        // "15.03.2024" match no case and fail.
        const bool yearFirst = firstLength == 4 && thirdLength <= 2;
        const bool yearLast = firstLength <= 2 && thirdLength == 4;
        if (separator == '-' && yearFirst) {
            parts.shape = TQVDateFormat::Iso;
        } else if (separator == '.' && yearFirst) {
            parts.shape = TQVDateFormat::Dotted;
        } else if (separator == '/' && yearFirst) {
            parts.shape = TQVDateFormat::YearFirst;
        } else if (separator == '/' && yearLast) {
            parts.shape = TQVDateFormat::DayFirst;
        } else {
            return std::nullopt;
        }
        parts.first = first;
        parts.second = second;
        parts.third = third;
    }
    // A time of day may follow after a blank or a "T".
    std::string_view rest = text.substr(position);
    if (!rest.empty()) {
        if (rest.front() != ' ' && rest.front() != 'T') {
            return std::nullopt;
        }
        rest = TrimField(rest.substr(1));
    }
    parts.rest = rest;
    return parts;
}

std::optional<int> SecondsOfDay(std::string_view text) {
    text = TrimField(text);
    if (text.empty()) {
        return 0;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    size_t position = 0;
    int length = 0;
    const int first = Digits(text, position, length);
    if (length == 0) {
        return std::nullopt;
    }
    if (position == text.size()) {
        // Digits only: HHmm or HHmmss with leading zeros possibly dropped.
        if (length > 6) {
            return std::nullopt;
        }
        // Up to four digits are hours and minutes: "930" is 9:30 and "0" is midnight. Five or six
        // digits add seconds: "93000" is 9:30:00.
        if (length <= 4) {
            hour = first / 100;
            minute = first % 100;
        } else {
            hour = first / 10000;
            minute = first / 100 % 100;
            second = first % 100;
        }
    } else {
        // In the colon form the hour has one or two digits, and the minutes and any seconds
        // exactly two.
        if (length > 2 || text[position] != ':') {
            return std::nullopt;
        }
        hour = first;
        ++position;
        minute = Digits(text, position, length);
        if (length != 2) {
            return std::nullopt;
        }
        if (position < text.size() && text[position] == ':') {
            ++position;
            second = Digits(text, position, length);
            if (length != 2) {
                return std::nullopt;
            }
            // A fraction of a second is dropped.
            if (position < text.size() && text[position] == '.') {
                ++position;
                // The fraction must have at least one digit. One longer than nine digits leaves
                // digits behind and fails the end check below.
                Digits(text, position, length);
                if (length == 0) {
                    return std::nullopt;
                }
            }
        }
        if (position != text.size()) {
            return std::nullopt;
        }
    }
    // For example, "2460" fails on hour 24 and "960" fails on minute 60.
    if (hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return hour * 3600 + minute * 60 + second;
}

std::optional<double> DateTimeFrom(const TQVDateParts& parts, TQVDateFormat format,
                                   std::string_view time) {
    int year = parts.first;
    int month = parts.second;
    int day = parts.third;
    // Iso, Compact, Dotted and YearFirst keep the numbers as year, month and day.
    if (format == TQVDateFormat::DayFirst) {
        year = parts.third;
        month = parts.second;
        day = parts.first;
    } else if (format == TQVDateFormat::MonthFirst) {
        year = parts.third;
        month = parts.first;
        day = parts.second;
    }
    // Years before 1900 are refused, and the day is checked with the leap rule, so 29/02/2023
    // fails. The month is checked before DaysInMonth is reached.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    // The time of day comes from its own column, or else from the date's field.
    const std::optional<int> seconds = SecondsOfDay(time.empty() ? parts.rest : time);
    if (!seconds) {
        return std::nullopt;
    }
    // For example, 1970-01-01 09:30 gives 0 + 25569 days plus 34200 / 86400, about 25569.3958.
    const long long days = DaysFromCivil(year, month, day) + kBarDaysAt1970;
    return static_cast<double>(days) + *seconds / 86400.0;
}

std::optional<double> PriceNumber(std::string_view text, bool decimalComma) {
    text = TrimField(text);
    // The text is copied into a 64-byte buffer, so longer text is refused.
    if (text.empty() || text.size() > 64) {
        return std::nullopt;
    }
    std::array<char, 64> buffer{};
    std::copy(text.begin(), text.end(), buffer.begin());
    // A leading '+' is skipped because std::from_chars does not take one.
    const size_t start = buffer[0] == '+' ? 1 : 0;
    // Commas become points only when no point is present: "1,5" gives 1.5, while in "1.234,5" the
    // comma stays and parsing stops short of the end.
    if (decimalComma && text.find('.') == std::string_view::npos) {
        std::replace(buffer.begin(), buffer.begin() + text.size(), ',', '.');
    }
    double value = 0;
    const char* end = buffer.data() + text.size();
    const auto [stop, error] = std::from_chars(buffer.data() + start, end, value);
    // The whole text must be used, and infinities and NaN, which from_chars can parse, are
    // refused.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
