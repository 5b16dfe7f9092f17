/*
 * Converts colours between TQVColor's red-low byte order and two other forms: six hex digits with
 * red first, as templates store them, and QColor. Both hex conversions swap the red and blue
 * bytes, so each one undoes the other.
 */
#include "chart/qvcolor.h"

#include <algorithm>

namespace {

constexpr int kDigits = 6;

bool IsHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

}  // namespace

QString ColorToHex(TQVColor color) {
    // The swap gives 0xRRGGBB. Red, 0x0000FF, becomes 0xFF0000 and prints as "FF0000". The field
    // width pads with zeros, so Blue prints as "0000FF".
    const TQVColor rgb = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    return QStringLiteral("%1").arg(rgb, kDigits, 16, QLatin1Char('0')).toUpper();
}

std::optional<TQVColor> HexToColor(const QString& text) {
    if (text.size() < kDigits) {
        return std::nullopt;
    }
    const QString digits = text.right(kDigits);
    // The ok flag of toUInt is not read, so this check is the one that refuses text such as
    // "#GG0000".
    if (!std::all_of(digits.begin(), digits.end(), IsHexDigit)) {
        return std::nullopt;
    }
    const TQVColor rgb = digits.toUInt(nullptr, 16);
    // The same swap back, so "#FF0000" reads as 0x0000FF, which is Red.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

QColor ToQColor(TQVColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TQVColor FromQColor(const QColor& color) {
    const QRgb rgb = color.rgb();
    return static_cast<TQVColor>(qRed(rgb)) | (static_cast<TQVColor>(qGreen(rgb)) << 8) |
           (static_cast<TQVColor>(qBlue(rgb)) << 16);
}
