#include "chart/qvtemplate.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/atomicfile.h"
#include "base/xmldocument.h"

namespace {

constexpr int kIndent = 2;
// The longest file name the file systems we run on hold, in bytes.
constexpr int kMaxFileNameBytes = 255;
const QString kExtension = QStringLiteral(".xml");
constexpr int kDeviationDecimals = 1;
constexpr int kConstantDecimals = 3;
constexpr double kDefaultDeviation = 2.0;
constexpr double kDefaultConstant = 0.015;

QString Text(int value) {
    return QString::number(value);
}

QString Text(const char* text) {
    return QString::fromLatin1(text);
}

// value rounded to two significant digits, halves away from zero.
double TwoSignificantDigits(double value) {
    if (value == 0 || !std::isfinite(value)) {
        return value;
    }
    const double scale = std::pow(10.0, 1 - std::floor(std::log10(std::fabs(value))));
    return std::round(value * scale) / scale;
}

QString DecimalText(const QLocale& locale, double value, int decimals) {
    QLocale writer = locale;
    writer.setNumberOptions(QLocale::OmitGroupSeparator);
    return writer.toString(TwoSignificantDigits(value), 'f', decimals);
}

// The readable layout: one element per line, two spaces per level, CR LF line ends.
QByteArray ReadableText(const XmlDocument& document) {
    // Line breaks inside attribute values are written as character references, so every
    // line feed here ends a line.
    return document.Serialize(true, kIndent).replace("\n", "\r\n");
}

void WriteColorWidthVisible(XmlElement& element, TQVColor color, int width, int visible) {
    element.SetAttribute(Text("Color"), ColorToHex(color));
    element.SetAttribute(Text("Width"), Text(width));
    element.SetAttribute(Text("Visible"), Text(visible));
}

}  // namespace

void WriteIndicatorElement(XmlElement& element, const TQVIndicator& indicator,
                           const QLocale& locale) {
    element.SetAttribute(Text("Active"), Text(indicator.Active));
    element.SetAttribute(Text("Function"), Text(indicator.Function));
    element.SetAttribute(Text("Period"), Text(indicator.Period));
    element.SetAttribute(Text("Color"), ColorToHex(indicator.Color));
    element.SetAttribute(Text("Width"), Text(indicator.Width));
    element.SetAttribute(Text("Visible"), Text(indicator.Visible));
    switch (indicator.Function) {
        case qvitMovingAverage:
            element.SetAttribute(Text("Weighted"), Text(indicator.Weighted));
            element.SetAttribute(Text("WeightedIndex"), Text(indicator.WeightedIndex));
            break;
        case qvitBollinger:
            element.SetAttribute(Text("Exponential"), Text(indicator.Exponential));
            element.SetAttribute(Text("Deviation"),
                                 DecimalText(locale, indicator.Deviation(), kDeviationDecimals));
            WriteColorWidthVisible(*element.AddChild(Text("LowBand")), indicator.SubColor(),
                                   indicator.SubWidth(), indicator.SubVisible);
            break;
        case qvitCyclesTrig:
            element.SetAttribute(Text("Cycles"), Text(indicator.SubVisible));
            break;
        case qvitCyclesArray:
            element.SetAttribute(Text("Cycles"), Text(indicator.Exponential));
            WriteColorWidthVisible(*element.AddChild(Text("Smooth")), indicator.SubColor(),
                                   indicator.SubWidth(), indicator.SubVisible);
            break;
        case qvitMACD:
            element.SetAttribute(Text("Small"), Text(indicator.Small));
            element.SetAttribute(Text("Signal"), Text(indicator.Signal));
            WriteColorWidthVisible(*element.AddChild(Text("Exponent")), indicator.SubColor(),
                                   indicator.SubWidth(), indicator.SubVisible);
            WriteColorWidthVisible(*element.AddChild(Text("Histogram")), indicator.HistColor,
                                   indicator.HistWidth(), indicator.Exponential);
            break;
        case qvitRSI:
            element.SetAttribute(Text("Style"), Text(indicator.Weighted));
            break;
        case qvitCCI:
            element.SetAttribute(Text("Constant"),
                                 DecimalText(locale, indicator.Constant(), kConstantDecimals));
            break;
        default:
            break;
    }
}

namespace {

// Reads the elements of one file; every fault it throws starts with prefix, which names the file.
class TemplateReader {
  public:
    TemplateReader(QString prefix, const QLocale& locale)
        : prefix_(std::move(prefix)), locale_(locale) {
        locale_.setNumberOptions(QLocale::RejectGroupSeparator);
    }

    [[noreturn]] void Fail(const QString& fault) const {
        throw TQVTemplateError((prefix_ + fault).toStdString());
    }

    // Whether a width outside 0 to kMaxLineWidth was limited to it.
    bool LimitedWidths() const { return limitedWidths_; }

    const XmlElement& Child(const XmlElement& parent, const char* name) const {
        const XmlElement* child = parent.FirstChild(Text(name));
        if (!child) {
            Fail(
                QStringLiteral("the %1 element is missing from %2").arg(Text(name), parent.Name()));
        }
        return *child;
    }

    // A missing or non-numeric value gives the default.
    static int Int(const XmlElement& element, const char* name, int fallback) {
        bool ok = false;
        const int value = element.Attribute(Text(name)).toInt(&ok);
        return ok ? value : fallback;
    }
    static std::uint8_t Byte(const XmlElement& element, const char* name, int fallback) {
        return static_cast<std::uint8_t>(Int(element, name, fallback) & 0xFF);
    }
    static bool Bool(const XmlElement& element, const char* name, int fallback) {
        return Byte(element, name, fallback) != 0;
    }
    // A line width: missing or non-numeric gives the default, one out of range is limited.
    int Width(const XmlElement& element, const char* name) const {
        const int width = Int(element, name, 1);
        const int limited = std::clamp(width, 0, kMaxLineWidth);
        limitedWidths_ = limitedWidths_ || limited != width;
        return limited;
    }
    double Decimal(const XmlElement& element, const char* name, double fallback) const {
        bool ok = false;
        const double value = locale_.toDouble(element.Attribute(Text(name)), &ok);
        return ok && std::isfinite(value) ? value : fallback;
    }
    TQVColor Color(const XmlElement& element, const char* name, const char* fallback) const {
        const QString text = element.Attribute(Text(name), Text(fallback));
        const std::optional<TQVColor> color = HexToColor(text);
        if (!color) {
            Fail(QStringLiteral("the colour \"%1\" of %2 %3 is not hexadecimal")
                     .arg(text, element.Name(), Text(name)));
        }
        return *color;
    }

    void ReadIndicator(const XmlElement& element, TQVIndicator& indicator) const {
        indicator.Active = Bool(element, "Active", 0);
        indicator.Function = Byte(element, "Function", 0);
        indicator.Period = Int(element, "Period", 0);
        indicator.Color = Color(element, "Color", "000000");
        indicator.Width = Width(element, "Width");
        indicator.Visible = Bool(element, "Visible", 0);
        switch (indicator.Function) {
            case qvitMovingAverage:
                indicator.Weighted = Byte(element, "Weighted", 0);
                indicator.WeightedIndex = Byte(element, "WeightedIndex", 0);
                break;
            case qvitBollinger:
                indicator.Exponential = Byte(element, "Exponential", 0);
                indicator.SetDeviation(Decimal(element, "Deviation", kDefaultDeviation));
                ReadSubLine(Child(element, "LowBand"), indicator);
                break;
            case qvitCyclesTrig:
                indicator.SubVisible = Byte(element, "Cycles", 0);
                break;
            case qvitCyclesArray:
                indicator.Exponential = Byte(element, "Cycles", 0);
                ReadSubLine(Child(element, "Smooth"), indicator);
                break;
            case qvitMACD: {
                indicator.Small = Int(element, "Small", 0);
                indicator.Signal = Int(element, "Signal", 0);
                ReadSubLine(Child(element, "Exponent"), indicator);
                const XmlElement& histogram = Child(element, "Histogram");
                indicator.HistColor = Color(histogram, "Color", "000000");
                indicator.SetHistWidth(Width(histogram, "Width"));
                indicator.Exponential = Byte(histogram, "Visible", 0);
                break;
            }
            case qvitRSI:
                indicator.Weighted = Byte(element, "Style", 0);
                break;
            case qvitCCI:
                indicator.SetConstant(Decimal(element, "Constant", kDefaultConstant));
                break;
            default:
                break;
        }
    }

  private:
    void ReadSubLine(const XmlElement& element, TQVIndicator& indicator) const {
        indicator.SetSubColor(Color(element, "Color", "000000"));
        indicator.SetSubWidth(Width(element, "Width"));
        indicator.SubVisible = Byte(element, "Visible", 0);
    }

    QString prefix_;
    QLocale locale_;
    mutable bool limitedWidths_ = false;
};

}  // namespace

QString IndicatorCountNote(int count) {
    return QStringLiteral("it holds %1 indicators, of which a chart draws the first %2")
        .arg(count)
        .arg(kMaxChartIndicators);
}

QString LineWidthNote() {
    return QStringLiteral(
               "it asks for line widths outside 0 to %1 pixels, which are drawn within them")
        .arg(kMaxLineWidth);
}

QString TemplateNameFault(const QString& name) {
    if (name.isEmpty()) {
        return QStringLiteral("The template has no name");
    }
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return QStringLiteral("A template name cannot hold \"/\" or \"\\\": %1").arg(name);
    }
    if (name.contains(QStringLiteral(".."))) {
        return QStringLiteral("A template name cannot hold \"..\": %1").arg(name);
    }
    const bool control = std::any_of(name.cbegin(), name.cend(),
                                     [](QChar c) { return c.category() == QChar::Other_Control; });
    if (control) {
        return QStringLiteral("A template name cannot hold a control character");
    }
    if ((name + kExtension).toUtf8().size() > kMaxFileNameBytes) {
        return QStringLiteral("The template name is too long: a file name holds at most %1 bytes")
            .arg(kMaxFileNameBytes);
    }
    return {};
}

bool ReadIndicatorElement(const XmlElement& element, TQVIndicator& indicator,
                          const QLocale& numbers, QString* fault, bool* limitedWidths) {
    const TemplateReader reader(QString(), numbers);
    try {
        reader.ReadIndicator(element, indicator);
    } catch (const TQVTemplateError& error) {
        if (fault) {
            *fault = QString::fromUtf8(error.what());
        }
        return false;
    }
    if (limitedWidths) {
        *limitedWidths = reader.LimitedWidths();
    }
    return true;
}

TQVTemplate::TQVTemplate(QString templatePath) : templatePath_(std::move(templatePath)) {}

void TQVTemplate::LoadTemplate(const QString& path) {
    if (path == fileName_) {
        return;
    }
    if (!QFileInfo(path).isFile()) {
        fileName_ = path;
        return;
    }
    const TemplateReader reader(QStringLiteral("Chart template \"%1\": ").arg(path), NumberFormat);
    XmlDocument document;
    QString error;
    if (!document.LoadFile(path, &error)) {
        reader.Fail(error);
    }
    // The root is taken whatever its name; its ID is not checked. The values are read into a
    // copy, so that a fault leaves this template as it was.
    const XmlElement& root = *document.Root();
    TQVTemplate loaded = *this;
    loaded.loadNotes_.clear();
    const XmlElement& price = reader.Child(root, "Price");
    loaded.PriceStyle = TemplateReader::Byte(price, "Style", 0);
    loaded.LineColor = reader.Color(price, "LineColor", "000000");
    loaded.LineWidth = reader.Width(price, "LineWidth");
    loaded.UpColor = reader.Color(price, "UpColor", "FFFFFF");
    loaded.DownColor = reader.Color(price, "DownColor", "FF0000");
    const XmlElement& fourier = reader.Child(root, "Fourier");
    loaded.FourierColor = reader.Color(fourier, "Color", "FF0000");
    loaded.FourierWidth = reader.Width(fourier, "Width");
    loaded.FourierVisible = TemplateReader::Bool(fourier, "Visible", 1);
    const XmlElement& volume = reader.Child(root, "Volume");
    loaded.VolumeColor = reader.Color(volume, "Color", "FF0000");
    loaded.VolumeWidth = reader.Width(volume, "Width");
    loaded.VolumeVisible = TemplateReader::Bool(volume, "Visible", 1);
    loaded.Indicators.Clear();
    int count = 0;
    if (const XmlElement* indicators = root.FirstChild(Text("Indicators"))) {
        for (const auto& element : indicators->Children()) {
            if (element->Name() != QLatin1String("Indicator")) {
                continue;
            }
            // The ones a chart does not draw are counted, not read.
            if (++count <= kMaxChartIndicators) {
                reader.ReadIndicator(*element, loaded.Indicators.Add());
            }
        }
    }
    if (count > kMaxChartIndicators) {
        loaded.loadNotes_.append(IndicatorCountNote(count));
    }
    if (reader.LimitedWidths()) {
        loaded.loadNotes_.append(LineWidthNote());
    }
    *this = std::move(loaded);
    fileName_ = path;
}

QByteArray TQVTemplate::TemplateText(const QString& name) const {
    XmlDocument document;
    XmlElement& root = *document.SetRoot(Text(kRootName));
    root.SetAttribute(Text("ID"), Text(kFileId));
    root.AddChild(Text("Template"))->SetAttribute(Text("Name"), name);
    XmlElement& price = *root.AddChild(Text("Price"));
    price.SetAttribute(Text("Style"), Text(PriceStyle));
    price.SetAttribute(Text("LineColor"), ColorToHex(LineColor));
    price.SetAttribute(Text("LineWidth"), Text(LineWidth));
    price.SetAttribute(Text("UpColor"), ColorToHex(UpColor));
    price.SetAttribute(Text("DownColor"), ColorToHex(DownColor));
    WriteColorWidthVisible(*root.AddChild(Text("Fourier")), FourierColor, FourierWidth,
                           FourierVisible);
    WriteColorWidthVisible(*root.AddChild(Text("Volume")), VolumeColor, VolumeWidth, VolumeVisible);
    XmlElement& indicators = *root.AddChild(Text("Indicators"));
    for (int i = 0; i < Indicators.Count(); ++i) {
        WriteIndicatorElement(*indicators.AddChild(Text("Indicator")), Indicators.Item(i),
                              NumberFormat);
    }
    return ReadableText(document);
}

bool TQVTemplate::SaveTemplate(const QString& name, QString* error) const {
    const auto fail = [error](const QString& reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    if (const QString fault = TemplateNameFault(name); !fault.isEmpty()) {
        return fail(fault);
    }
    const QString path = templatePath_ + QLatin1Char('/') + name + kExtension;
    QString reason;
    if (!WriteFileAtomically(path, TemplateText(name), &reason)) {
        return fail(
            QStringLiteral("Chart template \"%1\" cannot be written: %2").arg(path, reason));
    }
    return true;
}
