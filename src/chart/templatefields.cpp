/*
 * Reads and writes the fields of chart template XML elements. TQVTemplateReader reads attributes
 * with fallbacks: integers, bytes and flags fall back silently, widths are clamped to the line
 * width limit and remembered as limited, and decimals are parsed in the given locale with group
 * separators rejected. A missing child or a non-hexadecimal colour throws TQVTemplateError, its
 * message led by the reader's prefix. The TemplateFields writers store numbers as text, decimals
 * rounded to two significant digits, and colours as hex, so WriteSubLine writes the Color, Width
 * and Visible attributes that ReadSubLine reads.
 */
#include "chart/templatefields.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/xmldocument.h"
#include "chart/qvindicator.h"

namespace {

// value rounded to two significant digits, halves away from zero.
double TwoSignificantDigits(double value) {
    // Zero and non-finite values pass through unchanged, since log10 gives no usable exponent for
    // them.
    if (value == 0 || !std::isfinite(value)) {
        return value;
    }
    // Example: 345 has floor(log10) 2, so scale is 0.1 and round(34.5) gives 350; 0.01234 has
    // floor(log10) -2, so scale is 1000 and the result is 0.012.
    const double scale = std::pow(10.0, 1 - std::floor(std::log10(std::fabs(value))));
    return std::round(value * scale) / scale;
}

}  // namespace

TQVTemplateReader::TQVTemplateReader(QString prefix, const QLocale& numbers)
    : prefix_(std::move(prefix)), numbers_(numbers) {
    // Group separators are rejected, so text that a grouping locale would read as a thousands
    // number fails and takes the fallback.
    numbers_.setNumberOptions(QLocale::RejectGroupSeparator);
}

void TQVTemplateReader::Fail(const QString& fault) const {
    // Fail always throws, so Child and Color never reach their return with a missing child or
    // colour.
    throw TQVTemplateError((prefix_ + fault).toStdString());
}

const XmlElement& TQVTemplateReader::Child(const XmlElement& parent, const char* name) const {
    const XmlElement* child = parent.FirstChild(TemplateFields::Text(name));
    if (!child) {
        Fail(QStringLiteral("the %1 element is missing from %2")
                 .arg(TemplateFields::Text(name), parent.Name()));
    }
    return *child;
}

int TQVTemplateReader::Int(const XmlElement& element, const char* name, int fallback) {
    bool ok = false;
    // A missing attribute or non-integer text yields fallback.
    const int value = element.Attribute(TemplateFields::Text(name)).toInt(&ok);
    return ok ? value : fallback;
}

std::uint8_t TQVTemplateReader::Byte(const XmlElement& element, const char* name, int fallback) {
    // Keeps the low 8 bits: 300 gives 44 and -1 gives 255.
    return static_cast<std::uint8_t>(Int(element, name, fallback) & 0xFF);
}

bool TQVTemplateReader::Bool(const XmlElement& element, const char* name, int fallback) {
    // True when the low byte is non-zero, so 256 reads as false.
    return Byte(element, name, fallback) != 0;
}

int TQVTemplateReader::Width(const XmlElement& element, const char* name) const {
    // Missing widths default to 1; e.g. -3 reads as 0 and sets limitedWidths_, which stays set for
    // every later read.
    const int width = Int(element, name, 1);
    const int limited = std::clamp(width, 0, kMaxLineWidth);
    limitedWidths_ = limitedWidths_ || limited != width;
    return limited;
}

double TQVTemplateReader::Decimal(const XmlElement& element, const char* name,
                                  double fallback) const {
    bool ok = false;
    const double value = numbers_.toDouble(element.Attribute(TemplateFields::Text(name)), &ok);
    // Infinite or NaN results fall back as well.
    return ok && std::isfinite(value) ? value : fallback;
}

TQVColor TQVTemplateReader::Color(const XmlElement& element, const char* name,
                                  const char* fallback) const {
    // A missing attribute takes the fallback text, which goes through the same hex check.
    const QString text =
        element.Attribute(TemplateFields::Text(name), TemplateFields::Text(fallback));
    const std::optional<TQVColor> color = HexToColor(text);
    if (!color) {
        Fail(QStringLiteral("the colour \"%1\" of %2 %3 is not hexadecimal")
                 .arg(text, element.Name(), TemplateFields::Text(name)));
    }
    return *color;
}

void TQVTemplateReader::ReadSubLine(const XmlElement& parent, const char* name,
                                    TQVIndicator& indicator) const {
    // A missing sub element throws; missing width and visibility read as 1 and 0.
    const XmlElement& element = Child(parent, name);
    indicator.SetSubColor(Color(element, "Color", "000000"));
    indicator.SetSubWidth(Width(element, "Width"));
    indicator.SubVisible = Byte(element, "Visible", 0);
}

namespace TemplateFields {

QString Text(int value) {
    return QString::number(value);
}

QString Text(const char* text) {
    return QString::fromLatin1(text);
}

// Formats a copy of the locale without group separators, so Decimal can read the text back; e.g.
// 1234.5 with two decimals becomes 1200.00.
QString DecimalText(const QLocale& numbers, double value, int decimals) {
    QLocale writer = numbers;
    writer.setNumberOptions(QLocale::OmitGroupSeparator);
    return writer.toString(TwoSignificantDigits(value), 'f', decimals);
}

// Writes the three attribute names that ReadSubLine reads back.
void WriteColorWidthVisible(XmlElement& element, TQVColor color, int width, int visible) {
    element.SetAttribute(Text("Color"), ColorToHex(color));
    element.SetAttribute(Text("Width"), Text(width));
    element.SetAttribute(Text("Visible"), Text(visible));
}

void WriteSubLine(XmlElement& parent, const char* name, const TQVIndicator& indicator) {
    WriteColorWidthVisible(*parent.AddChild(Text(name)), indicator.SubColor(), indicator.SubWidth(),
                           indicator.SubVisible);
}

}  // namespace TemplateFields
