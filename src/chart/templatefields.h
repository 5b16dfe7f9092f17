#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <stdexcept>

#include "chart/qvcolor.h"

class TQVIndicator;
class XmlElement;

// The most a chart draws of what a file asks for; a file asking for more is cut to these, and
// the cut is told. No trader reads more indicators on one chart: with 32 boxes each one gets
// about 2 % of the chart's height. The width editors offer 1 to 4 pixels; lines wider than 10
// pixels hide the bars they are drawn over.
inline constexpr int kMaxChartIndicators = 32;
inline constexpr int kMaxLineWidth = 10;

// A template file that cannot be read: malformed XML, a missing element or a colour text that
// is not hexadecimal. The message names the file and the fault.
class TQVTemplateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the attributes of a template's (or the workspace's) elements. Every fault it throws
// (TQVTemplateError) starts with the prefix, which names the file. A missing or non-numeric
// value gives the reading default.
class TQVTemplateReader {
  public:
    TQVTemplateReader(QString prefix, const QLocale& numbers);

    [[noreturn]] void Fail(const QString& fault) const;
    // Whether a width outside 0 to kMaxLineWidth was limited to it.
    bool LimitedWidths() const { return limitedWidths_; }

    const XmlElement& Child(const XmlElement& parent, const char* name) const;
    static int Int(const XmlElement& element, const char* name, int fallback);
    // Any integer, its low byte kept.
    static std::uint8_t Byte(const XmlElement& element, const char* name, int fallback);
    static bool Bool(const XmlElement& element, const char* name, int fallback);
    // A line width: missing or non-numeric gives 1, one out of range is limited.
    int Width(const XmlElement& element, const char* name) const;
    // A decimal number with the reader's separator; an unreadable one gives the fallback.
    double Decimal(const XmlElement& element, const char* name, double fallback) const;
    TQVColor Color(const XmlElement& element, const char* name, const char* fallback) const;
    // A second line's child element (LowBand, Smooth, Exponent): SubColor, SubWidth, SubVisible.
    void ReadSubLine(const XmlElement& parent, const char* name, TQVIndicator& indicator) const;

  private:
    QString prefix_;
    QLocale numbers_;
    mutable bool limitedWidths_ = false;
};

// Writing the attributes of template elements.
namespace TemplateFields {

QString Text(int value);
QString Text(const char* text);
// Fixed notation rounded to two significant digits with decimals places and the locale's
// decimal separator: 2 gives "2.0" with one place, 0.0125 "0.013" with three.
QString DecimalText(const QLocale& numbers, double value, int decimals);
void WriteColorWidthVisible(XmlElement& element, TQVColor color, int width, int visible);
// A second line's child element of that name (LowBand, Smooth, Exponent).
void WriteSubLine(XmlElement& parent, const char* name, const TQVIndicator& indicator);

}  // namespace TemplateFields
