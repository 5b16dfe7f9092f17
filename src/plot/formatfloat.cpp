/*
 * Formats a number by a pattern: '0' is a digit always written, '#' an optional one, '.' the
 * decimal point, ',' thousands grouping, and quoted text is literal. The pattern is split into a
 * prefix, one run of placeholders and a suffix; the value becomes 15 significant decimal digits,
 * is rounded half away from zero to the pattern's decimals, and its integer and fraction parts are
 * padded or trimmed to the placeholder counts. NaN and infinities give fixed words, and a pattern
 * without placeholders falls back to 15-digit general form.
 */
#include "plot/formatfloat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The parts of a pattern: literal text around one run of digit placeholders.
struct Pattern {
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    int integerZeros = 0;   // '0' placeholders before the decimal point
    int maxDecimals = 0;    // placeholders after the decimal point
    int minDecimals = 0;    // up to and including the last '0' after the decimal point
    bool grouping = false;  // a ',' among the placeholders
};

bool IsDigitPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

// An unclosed quote makes the rest of the pattern literal. Only a ',' before the point turns
// grouping on. minDecimals is the position of the last '0' after the point: "0.0#0#" gives
// maxDecimals 4 and minDecimals 3.
Pattern ParsePattern(const QString& text) {
    // Literal characters (quotes resolved) and placeholders, in order.
    struct Token {
        QChar c;
        bool literal;
    };
    std::vector<Token> tokens;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            } else {
                tokens.push_back({c, true});
            }
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else {
            tokens.push_back({c, !(IsDigitPlaceholder(c) || c == u'.' || c == u',')});
        }
    }
    // The first and last digit placeholders bound the number; a '.' or ',' outside them goes into
    // the prefix or suffix as text.
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
        if (!tokens[i].literal && IsDigitPlaceholder(tokens[i].c)) {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    Pattern pattern;
    if (first < 0) {
        return pattern;
    }
    pattern.hasDigits = true;
    // A decimal point right after the last digit placeholder still belongs to the number.
    if (last + 1 < static_cast<int>(tokens.size()) && !tokens[last + 1].literal &&
        tokens[last + 1].c == u'.') {
        ++last;
    }
    bool afterPoint = false;
    for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
        const Token& token = tokens[i];
        if (i < first) {
            pattern.prefix += token.c;
        } else if (i > last) {
            pattern.suffix += token.c;
        } else if (token.literal) {
            continue;  // text between placeholders is not written
        } else if (token.c == u'.') {
            afterPoint = true;
        } else if (token.c == u',') {
            pattern.grouping = pattern.grouping || !afterPoint;
        } else if (afterPoint) {
            ++pattern.maxDecimals;
            if (token.c == u'0') {
                pattern.minDecimals = pattern.maxDecimals;
            }
        } else if (token.c == u'0') {
            ++pattern.integerZeros;
        }
    }
    return pattern;
}

// A non-negative value as 15 significant decimal digits: value = 0.digits x 10^pointPos.
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

// "%.14e" writes one digit, a point and 14 more: 1234.5 gives "1.23450000000000e+03", so digits
// "123450000000000" and pointPos 4.
Decimal ToDecimal(double magnitude) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    const std::string text(buffer);
    const std::size_t e = text.find('e');
    Decimal decimal;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            decimal.digits += text[i];
        }
    }
    decimal.pointPos = std::stoi(text.substr(e + 1)) + 1;
    return decimal;
}

// Rounds half away from zero, keeping `decimals` digits after the point.
void RoundTo(Decimal& decimal, int decimals) {
    // keep is how many digits stay. Below zero the value is under half the last kept place and
    // becomes zero: 0.0004 to 2 decimals has pointPos -3 and keep -1. At zero the first digit
    // alone decides: 0.006 to 2 decimals rounds up to digits "1" with pointPos -1, that is 0.01.
    const int keep = decimal.pointPos + decimals;
    if (keep < 0) {
        decimal.digits.clear();
        return;
    }
    if (keep >= static_cast<int>(decimal.digits.size())) {
        return;
    }
    const bool up = decimal.digits[keep] >= '5';
    decimal.digits.resize(keep);
    if (!up) {
        return;
    }
    // The carry runs through trailing nines: 9.996 to 2 decimals turns "999" into "000", then a
    // leading '1' and pointPos 2 make 10.00.
    int i = keep - 1;
    for (; i >= 0 && decimal.digits[i] == '9'; --i) {
        decimal.digits[i] = '0';
    }
    if (i >= 0) {
        ++decimal.digits[i];
    } else {
        decimal.digits.insert(decimal.digits.begin(), '1');
        ++decimal.pointPos;
    }
}

// Commas fall every three digits counted from the right: "1234567" gives "1,234,567".
QString GroupThousands(const QString& digits) {
    QString grouped;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            grouped += u',';
        }
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    }
    const Pattern parsed = ParsePattern(pattern);
    if (!parsed.hasDigits) {
        return QString::number(value, 'g', 15);
    }
    Decimal decimal = ToDecimal(std::fabs(value));
    RoundTo(decimal, parsed.maxDecimals);

    const int count = static_cast<int>(decimal.digits.size());
    // Positions outside the digits read as '0', which pads both beyond the 15 significant digits
    // and above the leading digit. With pointPos zero or less the integer loop below is empty.
    const auto digitAt = [&](int position) {  // position 0 is the first digit after the point
        const int index = decimal.pointPos + position;
        return index >= 0 && index < count ? QChar(decimal.digits[index]) : QChar(u'0');
    };
    QString integer;
    for (int p = -decimal.pointPos; p < 0; ++p) {
        integer += digitAt(p);
    }
    // Leading zeros are dropped and then restored up to integerZeros: 7 with "000" gives "007",
    // while 0.5 with "#.##" leaves no integer digit and gives ".5".
    while (!integer.isEmpty() && integer.front() == u'0') {
        integer.remove(0, 1);
    }
    while (integer.size() < parsed.integerZeros) {
        integer.prepend(u'0');
    }
    QString fraction;
    for (int p = 0; p < parsed.maxDecimals; ++p) {
        fraction += digitAt(p);
    }
    // Zeros past the last '0' placeholder are trimmed: "0.0#" writes 1.50 as "1.5" and 1.00 as
    // "1.0".
    while (fraction.size() > parsed.minDecimals && fraction.back() == u'0') {
        fraction.chop(1);
    }
    // Checked after rounding, so -0.001 with "0.00" prints "0.00" without a minus sign.
    const bool zero =
        std::all_of(integer.begin(), integer.end(), [](QChar c) { return c == u'0'; }) &&
        std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; });

    QString text;
    if (value < 0 && !zero) {
        text += u'-';
    }
    text += parsed.prefix;
    text += parsed.grouping ? GroupThousands(integer) : integer;
    // The point is written only when fraction digits remain, and it is always '.', as the grouping
    // mark is always ',', whatever the locale.
    if (!fraction.isEmpty()) {
        text += u'.';
        text += fraction;
    }
    text += parsed.suffix;
    return text;
}
