#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

// A colour as templates and indicator definitions keep it: an RGB value with red in the low
// byte (0x00BBGGRR).
using TQVColor = std::uint32_t;

namespace qvcolor {
inline constexpr TQVColor Black = 0x000000;
inline constexpr TQVColor White = 0xFFFFFF;
inline constexpr TQVColor Red = 0x0000FF;
inline constexpr TQVColor Green = 0x008000;
inline constexpr TQVColor Lime = 0x00FF00;
inline constexpr TQVColor Blue = 0xFF0000;
inline constexpr TQVColor Fuchsia = 0xFF00FF;
inline constexpr TQVColor Grey = 0x808080;
}  // namespace qvcolor

// Six upper-case hexadecimal digits, red, green and blue: red is "FF0000".
QString ColorToHex(TQVColor color);
// The colour of the last six characters of text, read as red, green and blue pairs, so that a
// leading "#" (or any other prefix) is passed over; nothing when they are not hexadecimal.
std::optional<TQVColor> HexToColor(const QString& text);

QColor ToQColor(TQVColor color);
TQVColor FromQColor(const QColor& color);
