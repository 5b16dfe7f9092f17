/*
 * Turns the date and time fields of price files into bar date-times: days since 1899-12-30, with
 * the time of day as a fraction. SplitDate sorts a date field by its shape into three numbers plus
 * any trailing time. For year-last numeric dates, which read either way, ChooseDateOrder decides
 * between day-first and month-first from the values, then from the ordering of the whole file,
 * then from the locale. TQVDateReader reads every row in the one chosen format, pairing SplitDate
 * with SecondsOfDay and checking the calendar date. Across Unix-time rows it caches the local UTC
 * offset.
 */
#include "data/textfile/pricedates.h"

#include <QDateTime>
#include <QLocale>

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "data/bardatetext.h"
#include "data/textfile/pricetext.h"

namespace {

// Days from 1899-12-30, the bar date base, to 1970-01-01.
constexpr qint64 kBarDaysAt1970 = 25569;
constexpr qint64 kSecondsPerDay = 86400;
// Unix times have nine or ten digits from 1973 to 2286.
constexpr int kShortestUnixTime = 9;
constexpr int kLongestUnixTime = 10;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // at() throws for a month outside 1 to 12, so each caller checks the month before calling.
    return month == 2 && IsLeapYear(year) ? 29 : kDays.at(static_cast<size_t>(month - 1));
}

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 DaysFromCivil(int year, int month, int day) {
    // Counts as if the year began in March, which puts February's leap day last. Each era of 400
    // years holds 146097 days, and 719468 is the day count from 0000-03-01 to 1970-01-01. Worked:
    // 1970-01-01 becomes year 1969, era 4, year of era 369, day of year 306 and day of era 135080;
    // 4·146097 + 135080 − 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads a run of up to 18 digits at position; its length is returned in length (0 when none).
qint64 Digits(std::string_view text, size_t& position, int& length) {
    // The cap of 18 digits keeps the value within qint64. A longer run stops with digits still at
    // position, and the callers then refuse the text.
    qint64 value = 0;
    length = 0;
    while (position < text.size() && IsDigit(text[position]) && length < 18) {
        value = value * 10 + (text[position] - '0');
        ++position;
        ++length;
    }
    return value;
}

void SkipBlanks(std::string_view text, size_t& position) {
    while (position < text.size() && text[position] == ' ') {
        ++position;
    }
}

// The month an English month name or its abbreviation stands for ("Dec", "December",
// "Sept"), without regard to case; 0 for any other word.
int MonthNumber(std::string_view word) {
    // Built once from the C locale, so the names are English ("jan", "january") whatever the
    // user's locale is.
    static const std::array<std::array<std::string, 2>, 12> kNames = [] {
        std::array<std::array<std::string, 2>, 12> names;
        for (int month = 1; month <= 12; ++month) {
            for (const QLocale::FormatType form : {QLocale::ShortFormat, QLocale::LongFormat}) {
                names[static_cast<size_t>(month - 1)][form == QLocale::LongFormat ? 1 : 0] =
                    QLocale::c().monthName(month, form).toLower().toStdString();
            }
        }
        return names;
    }();
    std::string lower(word);
    for (char& c : lower) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (lower == "sept") {
        return 9;
    }
    for (size_t month = 0; month < kNames.size(); ++month) {
        if (lower == kNames[month][0] || lower == kNames[month][1]) {
            return static_cast<int>(month) + 1;
        }
    }
    return 0;
}

std::string_view Word(std::string_view text, size_t& position) {
    const size_t start = position;
    while (position < text.size() && IsLetter(text[position])) {
        ++position;
    }
    return text.substr(start, position - start);
}

// "Dec 11, 2026" or "December 11 2026" from position on.
bool ReadMonthFirst(std::string_view text, size_t& position, TQVDateParts& parts) {
    // Blanks before the day and after the comma are optional, and the comma itself may be missing.
    // The day needs one or two digits and the year exactly four. The day is not checked against
    // the month here; BarDateTime does that later.
    const int month = MonthNumber(Word(text, position));
    SkipBlanks(text, position);
    int length = 0;
    const auto day = static_cast<int>(Digits(text, position, length));
    if (month == 0 || length == 0 || length > 2) {
        return false;
    }
    if (position < text.size() && text[position] == ',') {
        ++position;
    }
    SkipBlanks(text, position);
    const auto year = static_cast<int>(Digits(text, position, length));
    if (length != 4) {
        return false;
    }
    parts = {TQVDateFormat::MonthName, year, month, day, 0, 0, {}};
    return true;
}

// "Dec 2026" or "-Dec-2026" after the day, the separator at position.
bool ReadMonthThenYear(std::string_view text, size_t& position, int day, TQVDateParts& parts) {
    // The separator before the month must follow it too, so "15-Mar-2024" and "15 Mar 2024" read
    // while "15-Mar 2024" fails.
    const char separator = text[position++];
    const int month = MonthNumber(Word(text, position));
    if (month == 0 || position >= text.size() || text[position] != separator) {
        return false;
    }
    ++position;
    int length = 0;
    const auto year = static_cast<int>(Digits(text, position, length));
    if (length != 4) {
        return false;
    }
    parts = {TQVDateFormat::MonthName, year, month, day, 0, 0, {}};
    return true;
}

// Numbers with a separator: year first ("2024-03-15") or last ("15/03/2024"), the first number
// read already.
bool ReadNumbers(std::string_view text, size_t& position, int first, int firstLength,
                 TQVDateParts& parts) {
    const char separator = text[position++];
    int length = 0;
    const auto second = static_cast<int>(Digits(text, position, length));
    // The middle number takes one or two digits and must be followed by the same separator, so
    // "2024-03/15" fails.
    if (length == 0 || length > 2 || position >= text.size() || text[position] != separator) {
        return false;
    }
    ++position;
    const auto third = static_cast<int>(Digits(text, position, length));
    // Decides which end holds the four-digit year. "2024-3-5" is year first and "15/03/2024" year
    // last; "024-03-15" or "15/03/24" match neither.
    const bool yearFirst = firstLength == 4 && length >= 1 && length <= 2;
    const bool yearLast = firstLength <= 2 && length == 4;
    parts = {TQVDateFormat::Iso, first, second, third, 0, 0, {}};
    if (yearFirst && separator == '-') {
        parts.shape = TQVDateFormat::Iso;
    } else if (yearFirst && separator == '.') {
        parts.shape = TQVDateFormat::Dotted;
    } else if (yearFirst && separator == '/') {
        parts.shape = TQVDateFormat::YearFirst;
    } else if (yearLast) {
        parts.shape = TQVDateFormat::DayFirst;
        parts.separator = separator;
    } else {
        return false;
    }
    return true;
}

std::optional<double> BarDateTime(int year, int month, int day, int seconds) {
    // Years before 1900 are refused, and the day must exist in its month, so 2023-02-29 gives
    // nothing. Worked: 2024-03-15 is 19797 days after 1970; adding 25569 gives 45366, and 09:30
    // adds 34200/86400, giving 45366.395833.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    const qint64 days = DaysFromCivil(year, month, day) + kBarDaysAt1970;
    return static_cast<double>(days) + seconds / static_cast<double>(kSecondsPerDay);
}

// The calendar day of a date with the year last, read in one order; nothing when it is none.
std::optional<qint64> DayOf(const TQVDateParts& parts, TQVDateFormat order) {
    // parts.third is the year here. DayFirst reads first as the day; any other order reads first
    // as the month.
    const bool dayFirst = order == TQVDateFormat::DayFirst;
    const int month = dayFirst ? parts.second : parts.first;
    const int day = dayFirst ? parts.first : parts.second;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(parts.third, month)) {
        return std::nullopt;
    }
    return DaysFromCivil(parts.third, month, day);
}

// How well the dates read in one order keep to a sequence: the smaller of the steps back and
// forward, and the most common step between two different dates (smaller is finer).
struct Sequence {
    int disorder = 0;
    qint64 step = 0;

    bool operator<(const Sequence& other) const {
        return disorder != other.disorder ? disorder < other.disorder : step < other.step;
    }
    bool operator==(const Sequence& other) const {
        return disorder == other.disorder && step == other.step;
    }
};

// Dates invalid in this order are skipped without resetting previous. Repeated days add no step,
// so several bars on one day do not count as disorder.
Sequence SequenceOf(const std::vector<TQVDateParts>& dates, TQVDateFormat order) {
    int forward = 0;
    int back = 0;
    std::map<qint64, int> steps;
    std::optional<qint64> previous;
    for (const TQVDateParts& parts : dates) {
        const std::optional<qint64> day = DayOf(parts, order);
        if (!day) {
            continue;
        }
        if (previous && *day != *previous) {
            (*day > *previous ? forward : back) += 1;
            ++steps[std::abs(*day - *previous)];
        }
        previous = day;
    }
    Sequence sequence;
    // The smaller count is taken, so a file sorted newest first is as orderly as one sorted oldest
    // first.
    sequence.disorder = std::min(forward, back);
    int most = 0;
    // The map runs from the smallest step up, and only a strictly higher count replaces the
    // choice, so on a tie the smaller step is kept.
    for (const auto& [step, count] : steps) {
        if (count > most) {
            most = count;
            sequence.step = step;
        }
    }
    return sequence;
}

// Whether the locale writes the day before the month.
bool LocaleIsDayFirst() {
    // Finds the first 'd' and 'M' in the default locale's short date format. A format without 'd'
    // counts as month-first; one with 'd' but no 'M' counts as day-first.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    return day >= 0 && (month < 0 || day < month);
}

}  // namespace

QString DateFormatName(TQVDateFormat format, char separator) {
    // A separator of 0, the TQVDateParts default for dates that are not year-last, shows as '/'.
    const QChar mark = QLatin1Char(separator == 0 ? '/' : separator);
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
            return QStringLiteral("dd") + mark + QStringLiteral("MM") + mark +
                   QStringLiteral("yyyy");
        case TQVDateFormat::MonthFirst:
            return QStringLiteral("MM") + mark + QStringLiteral("dd") + mark +
                   QStringLiteral("yyyy");
        case TQVDateFormat::MonthName:
            return QStringLiteral("MMM d, yyyy");
        case TQVDateFormat::UnixTime:
            return QStringLiteral("Unix time");
        case TQVDateFormat::Locale:
            return QStringLiteral("this computer's date");
    }
    return {};
}

std::optional<TQVDateParts> SplitDate(std::string_view text) {
    text = TrimField(text);
    if (text.empty()) {
        return std::nullopt;
    }
    TQVDateParts parts;
    size_t position = 0;
    if (IsLetter(text[0])) {
        if (!ReadMonthFirst(text, position, parts)) {
            return std::nullopt;
        }
    } else {
        int length = 0;
        const qint64 first = Digits(text, position, length);
        const bool alone = position == text.size();
        // Eight digits followed by nothing, a blank or 'T' are yyyyMMdd, split by arithmetic:
        // 20240315 gives 2024, 3 and 15. The values are only validated when read.
        if (length == 8 && (alone || text[position] == ' ' || text[position] == 'T')) {
            parts = {TQVDateFormat::Compact,
                     static_cast<int>(first / 10000),
                     static_cast<int>(first / 100 % 100),
                     static_cast<int>(first % 100),
                     0,
                     0,
                     {}};
        } else if (alone && length >= kShortestUnixTime && length <= kLongestUnixTime) {
            parts.shape = TQVDateFormat::UnixTime;
            parts.unixSeconds = first;
            return parts;
        } else if (length == 0 || length > 4 || alone) {
            return std::nullopt;
        } else if (length <= 2 && position + 1 < text.size() &&
                   (text[position] == ' ' || text[position] == '-') &&
                   IsLetter(text[position + 1])) {
            if (!ReadMonthThenYear(text, position, static_cast<int>(first), parts)) {
                return std::nullopt;
            }
        } else if (text[position] != '-' && text[position] != '.' && text[position] != '/') {
            return std::nullopt;
        } else if (!ReadNumbers(text, position, static_cast<int>(first), length, parts)) {
            return std::nullopt;
        }
    }
    // A time of day may follow after a blank or a "T".
    std::string_view rest = text.substr(position);
    // Anything after the date must begin with a blank or 'T'. The rest is trimmed but not checked
    // here, so "2024-03-15T09:30" leaves "09:30" for SecondsOfDay.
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
    const auto first = static_cast<int>(Digits(text, position, length));
    if (length == 0) {
        return std::nullopt;
    }
    // Up to four digits are HHmm and five or six are HHmmss, split by arithmetic: "930" gives
    // 9:30, "12345" gives 1:23:45.
    if (position == text.size()) {
        // Digits only: HHmm or HHmmss with leading zeros possibly dropped.
        if (length > 6) {
            return std::nullopt;
        }
        if (length <= 4) {
            hour = first / 100;
            minute = first % 100;
        } else {
            hour = first / 10000;
            minute = first / 100 % 100;
            second = first % 100;
        }
    } else {
        // The hour takes one or two digits, and minutes and seconds exactly two. Nothing may
        // follow except a fraction with at least one digit, so "9:30" and "09:30:15.250" read
        // while "9:5" does not.
        if (length > 2 || text[position] != ':') {
            return std::nullopt;
        }
        hour = first;
        ++position;
        minute = static_cast<int>(Digits(text, position, length));
        if (length != 2) {
            return std::nullopt;
        }
        if (position < text.size() && text[position] == ':') {
            ++position;
            second = static_cast<int>(Digits(text, position, length));
            if (length != 2) {
                return std::nullopt;
            }
            // A fraction of a second is dropped.
            if (position < text.size() && text[position] == '.') {
                ++position;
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
    // Out-of-range values are caught here for both forms, so "2460" and "24:00" give nothing.
    if (hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return hour * 3600 + minute * 60 + second;
}

TQVDateOrder ChooseDateOrder(const std::vector<TQVDateParts>& dates, char separator) {
    for (const TQVDateParts& parts : dates) {
        // A date with one number over 12 and the other not fixes the order, and the first such
        // date in file order wins: "15/03/2024" gives day-first. Dates with both numbers at most
        // 12, or both above, are passed over.
        if (parts.first > 12 && parts.second <= 12) {
            return {TQVDateFormat::DayFirst, TQVDateOrderBy::Value};
        }
        if (parts.second > 12 && parts.first <= 12) {
            return {TQVDateFormat::MonthFirst, TQVDateOrderBy::Value};
        }
    }
    // Worked: for 01/02/2024, 02/02/2024 and 03/02/2024, day-first gives steps of 1 day.
    // Month-first gives steps of 31 and 29, and keeps 29. Both readings have disorder 0, so
    // day-first wins on its smaller step.
    const Sequence dayFirst = SequenceOf(dates, TQVDateFormat::DayFirst);
    const Sequence monthFirst = SequenceOf(dates, TQVDateFormat::MonthFirst);
    if (!(dayFirst == monthFirst)) {
        return {dayFirst < monthFirst ? TQVDateFormat::DayFirst : TQVDateFormat::MonthFirst,
                TQVDateOrderBy::Sequence};
    }
    // Dates with dots are written day-first wherever they are used.
    const bool dayFirstByLocale = separator == '.' || LocaleIsDayFirst();
    return {dayFirstByLocale ? TQVDateFormat::DayFirst : TQVDateFormat::MonthFirst,
            TQVDateOrderBy::Locale};
}

std::optional<double> TQVDateReader::Read(std::string_view date, std::string_view time) {
    // A Locale date, joined to its time by a blank, goes whole to BarDateTimeFromText, and none of
    // the parsing below is used.
    if (format_ == TQVDateFormat::Locale) {
        QString text = QString::fromUtf8(TrimField(date));
        if (!time.empty()) {
            text += QLatin1Char(' ') + QString::fromUtf8(time);
        }
        return BarDateTimeFromText(text);
    }
    const std::optional<TQVDateParts> parts = SplitDate(date);
    if (!parts) {
        return std::nullopt;
    }
    const bool yearLast =
        format_ == TQVDateFormat::DayFirst || format_ == TQVDateFormat::MonthFirst;
    // Both year-last formats expect the DayFirst shape that SplitDate gives every year-last date.
    // Every other format must match its shape exactly, so "2024/03/15" fails an Iso reader.
    if (parts->shape != (yearLast ? TQVDateFormat::DayFirst : format_)) {
        return std::nullopt;
    }
    if (format_ == TQVDateFormat::UnixTime) {
        // A Unix time carries its own time of day, so a separate time field makes the row
        // unreadable.
        return time.empty() ? std::optional<double>(LocalFromUnix(parts->unixSeconds))
                            : std::nullopt;
    }
    int year = parts->first;
    int month = parts->second;
    int day = parts->third;
    // Year-first and month-name parts already hold year, month and day. The two year-last formats
    // are reordered: "03/15/2024" read month-first gives 2024, 3 and 15.
    if (format_ == TQVDateFormat::DayFirst) {
        year = parts->third;
        day = parts->first;
    } else if (format_ == TQVDateFormat::MonthFirst) {
        year = parts->third;
        month = parts->first;
        day = parts->second;
    }
    // The time of day comes from its own column, or else from the date's field.
    const std::optional<int> seconds = SecondsOfDay(time.empty() ? parts->rest : time);
    // When the row has a time field, a time trailing the date is ignored. An unreadable time fails
    // the whole row.
    if (!seconds) {
        return std::nullopt;
    }
    return BarDateTime(year, month, day, *seconds);
}

double TQVDateReader::LocalFromUnix(qint64 seconds) {
    // spanStart_ 1 and spanEnd_ 0 start as an empty span, so the first call always looks the
    // offset up. Later calls inside the span reuse offset_.
    if (seconds < spanStart_ || seconds >= spanEnd_) {
        // Offsets change at most twice a year: when the offset a day later is the same, it holds
        // for the whole day; else for a quarter of an hour, the finest step of any time zone.
        offset_ = QDateTime::fromSecsSinceEpoch(seconds).offsetFromUtc();
        const bool sameDayLater =
            QDateTime::fromSecsSinceEpoch(seconds + kSecondsPerDay).offsetFromUtc() == offset_;
        constexpr qint64 kQuarterHour = 900;
        // A stable day gives the span from seconds to seconds + 86400. Otherwise the span is the
        // quarter hour holding seconds.
        spanStart_ = sameDayLater ? seconds : seconds - seconds % kQuarterHour;
        spanEnd_ = sameDayLater ? seconds + kSecondsPerDay : spanStart_ + kQuarterHour;
    }
    const qint64 local = seconds + offset_;
    // Uses floor division, so a local time before 1970 falls on the day before: local −1 gives day
    // −1 and a fraction of 86399/86400.
    const qint64 days =
        local >= 0 ? local / kSecondsPerDay : (local - kSecondsPerDay + 1) / kSecondsPerDay;
    // Worked: 1710495000 at offset 0 is day 19797 with 34200 seconds left, which gives
    // 45366.395833, 2024-03-15 09:30.
    return static_cast<double>(days + kBarDaysAt1970) +
           static_cast<double>(local - days * kSecondsPerDay) / static_cast<double>(kSecondsPerDay);
}
