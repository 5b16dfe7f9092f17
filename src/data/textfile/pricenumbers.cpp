/*
 * Turns the price and volume fields of a text file into doubles, and guesses from sample prices
 * which mark the file uses as its decimal point. ChooseNumberStyle runs over a file's prices
 * first, and the mark it returns is then handed to ParsePrice and ParseVolume for every row. Both
 * go through ParseNumber. Point-decimal text with no suffix goes straight to std::from_chars. Any
 * other text is first rewritten into a plain buffer, dropping currency signs and checked thousands
 * separators, and then handed to from_chars. A result that is not finite, or text that is not
 * consumed in whole, gives no value.
 */
#include "data/textfile/pricenumbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "data/textfile/pricetext.h"

namespace {

// Longer fields are refused before any parsing, which also bounds the fixed buffer ParseNumber
// fills; its eight spare bytes leave room for an appended exponent.
constexpr size_t kLongestNumber = 64;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only digits, a sign, a point and an exponent: what the standard parser reads as it is.
bool IsPlain(std::string_view text) {
    for (const char c : text) {
        if (!IsDigit(c) && c != '.' && c != '-' && c != 'e' && c != 'E') {
            return false;
        }
    }
    return true;
}

// Drops a currency sign before or after the number, with the blanks beside it.
std::string_view WithoutCurrency(std::string_view text) {
    // Each sign is tried once at the front and once at the back, in array order, so one sign
    // written on both sides is dropped from both; TrimField removes the blanks it leaves behind.
    static constexpr std::array<std::string_view, 3> kSigns = {"$", "\xE2\x82\xAC", "\xC2\xA3"};
    for (const std::string_view sign : kSigns) {
        if (text.substr(0, sign.size()) == sign) {
            text = TrimField(text.substr(sign.size()));
        }
        if (text.size() >= sign.size() && text.substr(text.size() - sign.size()) == sign) {
            text = TrimField(text.substr(0, text.size() - sign.size()));
        }
    }
    return text;
}

// The length of a thousands separator at position, 0 when there is none.
size_t GroupSeparatorAt(std::string_view text, size_t position, char decimal) {
    const char c = text[position];
    // With a point as the decimal mark a comma groups thousands, and with a comma a point does; a
    // plain blank or an apostrophe groups in either style.
    if (c == (decimal == '.' ? ',' : '.') || c == ' ' || c == '\'') {
        return 1;
    }
    // The multi-byte blanks are matched by their byte sequences, and their whole length is
    // returned so the caller steps over the full sequence.
    for (const std::string_view blank : {std::string_view("\xC2\xA0"),  // no-break space
                                         std::string_view("\xE2\x80\xAF")}) {
        if (text.substr(position, blank.size()) == blank) {
            return blank.size();
        }
    }
    return 0;
}

// Keeps only finite results, so no infinity or NaN is ever returned as a price.
std::optional<double> Finite(double value) {
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A number in the decimal style, times ten to the power exponent.
std::optional<double> ParseNumber(std::string_view text, char decimal, int exponent) {
    text = TrimField(text);
    // A leading plus is dropped because from_chars accepts only a minus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > kLongestNumber) {
        return std::nullopt;
    }
    // Plain point-decimal text needs no rewriting: "1234.5" or "-1e3" are parsed as they stand,
    // while "1,234.5" or "$12" go on to the rewriting below.
    if (decimal == '.' && exponent == 0 && IsPlain(text)) {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        return error == std::errc() && stop == end ? Finite(value) : std::nullopt;
    }
    text = WithoutCurrency(text);
    std::array<char, kLongestNumber + 8> buffer{};
    size_t length = 0;
    size_t position = 0;
    // Only a minus at the very front is kept as a sign; a minus anywhere else fails below, being
    // neither a digit, the decimal mark nor a separator.
    if (!text.empty() && text.front() == '-') {
        buffer[length++] = '-';
        ++position;
    }
    bool digits = false;
    bool decimalSeen = false;
    int groupDigits = -1;  // digits since the last thousands separator; -1 before the first
    while (position < text.size()) {
        const char c = text[position];
        if (IsDigit(c)) {
            buffer[length++] = c;
            digits = true;
            // Digits are counted only once a separator has opened a group, so the digits before
            // the first separator may be any number, as in "12,345".
            groupDigits += groupDigits >= 0 ? 1 : 0;
            ++position;
            continue;
        }
        const bool groupComplete = groupDigits < 0 || groupDigits == 3;
        // The decimal mark is taken once, and only after a whole group: "1,234.5" is accepted,
        // "1,23.5" is refused.
        if (c == decimal && !decimalSeen && groupComplete) {
            buffer[length++] = '.';
            decimalSeen = true;
            groupDigits = -1;
            ++position;
            continue;
        }
        const size_t separator = GroupSeparatorAt(text, position, decimal);
        // A separator after the decimal mark, before any digit, or after a group of other than
        // three digits makes the field unreadable.
        if (separator == 0 || decimalSeen || !digits || !groupComplete) {
            return std::nullopt;
        }
        groupDigits = 0;
        position += separator;
    }
    // The last group must also be three digits. Trace "1,234.5" with a point: groupDigits is 3 at
    // the point and -1 at the end, so the buffer "1234.5" is accepted; "12,34" ends with 2 and is
    // refused.
    if (!digits || (groupDigits >= 0 && groupDigits != 3) || length > kLongestNumber) {
        return std::nullopt;
    }
    if (exponent != 0) {
        // Scaled by the parser, so that "123.45K" is exactly 123450.
        const auto [end, error] =
            std::to_chars(buffer.data() + length + 1, buffer.data() + buffer.size(), exponent);
        // to_chars writes the exponent one byte past the digits, and the 'e' fills the gap, giving
        // "123.45e3"; length then runs to the end of what to_chars wrote.
        buffer[length] = 'e';
        length = static_cast<size_t>(end - buffer.data());
    }
    double value = 0;
    const char* end = buffer.data() + length;
    const auto [stop, error] = std::from_chars(buffer.data(), end, value);
    return error == std::errc() && stop == end ? Finite(value) : std::nullopt;
}

// Digits right after position.
int DigitsAfter(std::string_view text, size_t position) {
    // Counting starts one past position, so position is the mark itself: at the point of "1.0850"
    // the count is 4.
    int count = 0;
    while (++position < text.size() && IsDigit(text[position])) {
        ++count;
    }
    return count;
}

}  // namespace

TQVNumberStyle ChooseNumberStyle(const std::vector<std::string_view>& prices, char separator) {
    bool ambiguousComma = false;
    for (std::string_view price : prices) {
        // Each price is trimmed so that blanks are not taken for digits or marks.
        price = TrimField(price);
        const size_t lastPoint = price.rfind('.');
        const size_t lastComma = price.rfind(',');
        const bool point = lastPoint != std::string_view::npos;
        const bool comma = lastComma != std::string_view::npos;
        if (point && comma) {
            return {lastPoint > lastComma ? '.' : ',', true};
        }
        if (point) {
            if (price.find('.') != lastPoint) {
                return {',', true};
            }
            // A point followed by other than three digits can only be decimal. With exactly three,
            // as in "1.234", nothing is noted and the next price is looked at, since a point is
            // the fallback anyway.
            if (DigitsAfter(price, lastPoint) != 3) {
                return {'.', true};
            }
        }
        if (comma) {
            if (price.find(',') != lastComma) {
                return {'.', true};
            }
            if (DigitsAfter(price, lastComma) != 3) {
                return {',', true};
            }
            // A lone comma followed by exactly three digits, as in "1,234", is only noted; it
            // decides only if no later price settles the mark.
            ambiguousComma = true;
        }
    }
    // Reaching here, shown is false and the mark is a guess: ambiguous commas in a file separated
    // by, say, semicolons give a comma; without them, or in a comma-separated file, a point is
    // kept.
    return {ambiguousComma && separator != ',' ? ',' : '.', false};
}

std::optional<double> ParsePrice(std::string_view text, char decimal) {
    return ParseNumber(text, decimal, 0);
}

std::optional<double> ParseVolume(std::string_view text, char decimal) {
    text = TrimField(text);
    // An empty field or a lone dash is read as no volume rather than as an unreadable row.
    if (text.empty() || text == "-") {
        return 0.0;
    }
    int exponent = 0;
    // Only the last character is looked at for a suffix, in either case: "2.5M" is read as "2.5"
    // with exponent 6, which is 2500000.
    switch (text.back()) {
        case 'K':
        case 'k':
            exponent = 3;
            break;
        case 'M':
        case 'm':
            exponent = 6;
            break;
        case 'B':
        case 'b':
            exponent = 9;
            break;
        default:
            break;
    }
    if (exponent != 0) {
        text.remove_suffix(1);
    }
    return ParseNumber(text, decimal, exponent);
}
