/*
 * Checks the conversions of TQVColor values to and from six-digit red-green-blue hex text and
 * QColor. The cases show that the integer keeps red in its low byte and blue in its third byte, so
 * 0x123456 is written "563412", and that the top byte is dropped. Parsing reads only the last six
 * characters, so prefixes such as "#", "0x" or "colour:" pass. It yields nullopt when fewer than
 * six characters remain or when any of them is not a hex digit, as with "GG0000", "#0 FF00" and
 * "+1FF00".
 */
#include <QColor>

#include <gtest/gtest.h>

#include <optional>

#include "chart/qvcolor.h"

TEST(TemplateColors, WrittenAsRedGreenBlueDigits) {
    const struct {
        TQVColor color;
        const char* text;
    } cases[] = {
        {qvcolor::Red, "FF0000"},  {qvcolor::White, "FFFFFF"}, {qvcolor::Black, "000000"},
        {qvcolor::Blue, "0000FF"}, {qvcolor::Green, "008000"}, {qvcolor::Grey, "808080"},
        {0x123456, "563412"},      {0xFF0000FFu, "FF0000"},  // the high byte is no colour
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToHex(c.color), QLatin1String(c.text)) << c.text;
    }
}

TEST(TemplateColors, ReadFromTheLastSixCharacters) {
    const struct {
        const char* text;
        std::optional<TQVColor> color;
    } cases[] = {
        {"#00FF00", qvcolor::Lime}, {"0000FF", qvcolor::Blue}, {"FF0000", qvcolor::Red},
        {"ff8000", 0x0080FF},       {"0x563412", 0x123456},    {"colour:808080", qvcolor::Grey},
        {"ABCDE", std::nullopt},    {"", std::nullopt},        {"GG0000", std::nullopt},
        {"#0 FF00", std::nullopt},  {"+1FF00", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexToColor(QString::fromLatin1(c.text)), c.color) << c.text;
    }
    // The parsed values must land exactly on Qt's own green and blue, not merely on matching
    // integers.
    EXPECT_EQ(ToQColor(*HexToColor(QStringLiteral("#00FF00"))), QColor(Qt::green));
    EXPECT_EQ(ToQColor(*HexToColor(QStringLiteral("0000FF"))), QColor(Qt::blue));
}

TEST(TemplateColors, ConvertToAndFromQColor) {
    EXPECT_EQ(ToQColor(qvcolor::Red), QColor(Qt::red));
    EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(FromQColor(QColor(0x56, 0x34, 0x12)), 0x123456u);
    EXPECT_EQ(FromQColor(QColor(Qt::white)), qvcolor::White);
}
