#include "chart/qvtemplate.h"

#include <QFileInfo>

#include <cmath>
#include <utility>

#include "base/atomicfile.h"
#include "base/xmldocument.h"

namespace {

constexpr int kIndent = 2;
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

void WriteIndicator(XmlElement& element, const TQVIndicator& indicator, const QLocale& locale) {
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

// Reads the elements of one template file; every fault names the file.
class TemplateReader {
  public:
    TemplateReader(QString path, const QLocale& locale) : path_(std::move(path)), locale_(locale) {
        locale_.setNumberOptions(QLocale::RejectGroupSeparator);
    }

    [[noreturn]] void Fail(const QString& fault) const {
        throw TQVTemplateError(
            QStringLiteral("Chart template \"%1\": %2").arg(path_, fault).toStdString());
    }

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
        indicator.Width = Int(element, "Width", 1);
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
                indicator.SetHistWidth(Int(histogram, "Width", 1));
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
        indicator.SetSubWidth(Int(element, "Width", 1));
        indicator.SubVisible = Byte(element, "Visible", 0);
    }

    QString path_;
    QLocale locale_;
};

}  // namespace

TQVTemplate::TQVTemplate(QString templatePath) : templatePath_(std::move(templatePath)) {}

void TQVTemplate::LoadTemplate(const QString& path) {
    if (path == fileName_) {
        return;
    }
    if (!QFileInfo(path).isFile()) {
        fileName_ = path;
        return;
    }
    const TemplateReader reader(path, NumberFormat);
    XmlDocument document;
    QString error;
    if (!document.LoadFile(path, &error)) {
        reader.Fail(error);
    }
    // The root is taken whatever its name; its ID is not checked. The values are read into a
    // copy, so that a fault leaves this template as it was.
    const XmlElement& root = *document.Root();
    TQVTemplate loaded = *this;
    const XmlElement& price = reader.Child(root, "Price");
    loaded.PriceStyle = TemplateReader::Byte(price, "Style", 0);
    loaded.LineColor = reader.Color(price, "LineColor", "000000");
    loaded.LineWidth = TemplateReader::Int(price, "LineWidth", 1);
    loaded.UpColor = reader.Color(price, "UpColor", "FFFFFF");
    loaded.DownColor = reader.Color(price, "DownColor", "FF0000");
    const XmlElement& fourier = reader.Child(root, "Fourier");
    loaded.FourierColor = reader.Color(fourier, "Color", "FF0000");
    loaded.FourierWidth = TemplateReader::Int(fourier, "Width", 1);
    loaded.FourierVisible = TemplateReader::Bool(fourier, "Visible", 1);
    const XmlElement& volume = reader.Child(root, "Volume");
    loaded.VolumeColor = reader.Color(volume, "Color", "FF0000");
    loaded.VolumeWidth = TemplateReader::Int(volume, "Width", 1);
    loaded.VolumeVisible = TemplateReader::Bool(volume, "Visible", 1);
    loaded.Indicators.Clear();
    if (const XmlElement* indicators = root.FirstChild(Text("Indicators"))) {
        for (const auto& element : indicators->Children()) {
            if (element->Name() == QLatin1String("Indicator")) {
                reader.ReadIndicator(*element, loaded.Indicators.Add());
            }
        }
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
        WriteIndicator(*indicators.AddChild(Text("Indicator")), Indicators.Item(i), NumberFormat);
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
    if (name.isEmpty()) {
        return fail(QStringLiteral("The template has no name"));
    }
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return fail(QStringLiteral("A template name cannot hold \"/\" or \"\\\": %1").arg(name));
    }
    const QString path = templatePath_ + QLatin1Char('/') + name + QStringLiteral(".xml");
    QString reason;
    if (!WriteFileAtomically(path, TemplateText(name), &reason)) {
        return fail(
            QStringLiteral("Chart template \"%1\" cannot be written: %2").arg(path, reason));
    }
    return true;
}
