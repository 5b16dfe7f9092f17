/*
 * Reads and writes chart templates as XML. The price, Fourier and volume sections come first, then
 * an Indicators list with one element per definition. Each Indicator element carries six common
 * attributes and then its kind's own attributes, so reading and writing are both routed through
 * TQVIndicatorKinds. LoadTemplate reads a file into a copy of the template and swaps it in only at
 * the end. It keeps notes when the file holds more indicators than a chart draws or widths outside
 * the limit. SaveTemplate checks the name, builds the same document from the fields and writes it
 * to the template folder in one step.
 */
#include "chart/qvtemplate.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

#include "base/atomicfile.h"
#include "base/xmldocument.h"
#include "chart/indicatorkinds.h"

namespace {

using TemplateFields::Text;
using TemplateFields::WriteColorWidthVisible;

// Spaces per nesting level in written files.
constexpr int kIndent = 2;
// The longest file name the file systems we run on hold, in bytes.
constexpr int kMaxFileNameBytes = 255;
// Added to a template name to make its file name; the length check counts it too.
const QString kExtension = QStringLiteral(".xml");

// The readable layout: one element per line, two spaces per level, CR LF line ends.
QByteArray ReadableText(const XmlDocument& document) {
    // Line breaks inside attribute values are written as character references, so every
    // line feed here ends a line.
    return document.Serialize(true, kIndent).replace("\n", "\r\n");
}

// The attributes every indicator has, then its kind's.
void ReadIndicator(const TQVTemplateReader& reader, const XmlElement& element,
                   TQVIndicator& indicator) {
    indicator.Active = TQVTemplateReader::Bool(element, "Active", 0);
    indicator.Function = TQVTemplateReader::Byte(element, "Function", 0);
    indicator.Period = TQVTemplateReader::Int(element, "Period", 0);
    indicator.Color = reader.Color(element, "Color", "000000");
    indicator.Width = reader.Width(element, "Width");
    indicator.Visible = TQVTemplateReader::Bool(element, "Visible", 0);
    TQVIndicatorKinds::Of(indicator.Function).ReadAttributes(reader, element, indicator);
}

}  // namespace

// Writes the same six attribute names that ReadIndicator reads, so a written element reads back
// the same. The locale is passed on for the numbers the kind writes.
void WriteIndicatorElement(XmlElement& element, const TQVIndicator& indicator,
                           const QLocale& locale) {
    element.SetAttribute(Text("Active"), Text(indicator.Active));
    element.SetAttribute(Text("Function"), Text(indicator.Function));
    element.SetAttribute(Text("Period"), Text(indicator.Period));
    element.SetAttribute(Text("Color"), ColorToHex(indicator.Color));
    element.SetAttribute(Text("Width"), Text(indicator.Width));
    element.SetAttribute(Text("Visible"), Text(indicator.Visible));
    TQVIndicatorKinds::Of(indicator.Function).WriteAttributes(element, indicator, locale);
}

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

// The checks run in order and the first fault is returned; an empty result means the name is
// accepted. The name becomes a file name directly in the template folder, which is why separators
// and ".." are refused. Length counts UTF-8 bytes with ".xml": 251 ASCII characters is the longest
// name (251 + 4 = 255), and each "é" counts two bytes.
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

// The reader gets an empty prefix, so fault text names no file. On a fault, the fields read before
// it are already written into indicator. limitedWidths is set only on success.
bool ReadIndicatorElement(const XmlElement& element, TQVIndicator& indicator,
                          const QLocale& numbers, QString* fault, bool* limitedWidths) {
    const TQVTemplateReader reader(QString(), numbers);
    try {
        ReadIndicator(reader, element, indicator);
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

// Asking again for the loaded path does nothing, even if the file has changed since. A path that
// is not a file is recorded without changing any value. fileName_ is set only after a full read,
// so a failed load is tried again on the next call.
void TQVTemplate::LoadTemplate(const QString& path) {
    if (path == fileName_) {
        return;
    }
    if (!QFileInfo(path).isFile()) {
        fileName_ = path;
        return;
    }
    const TQVTemplateReader reader(QStringLiteral("Chart template \"%1\": ").arg(path),
                                   NumberFormat);
    XmlDocument document;
    QString error;
    if (!document.LoadFile(path, &error)) {
        reader.Fail(error);
    }
    // The root is taken whatever its name; its ID is not checked. The values are read into a
    // copy, so that a fault leaves this template as it was.
    const XmlElement& root = *document.Root();
    // Copying the template copies its indicator list deeply. loadNotes_ is cleared so that the
    // notes describe only this file.
    TQVTemplate loaded = *this;
    loaded.loadNotes_.clear();
    const XmlElement& price = reader.Child(root, "Price");
    loaded.PriceStyle = TQVTemplateReader::Byte(price, "Style", 0);
    loaded.LineColor = reader.Color(price, "LineColor", "000000");
    loaded.LineWidth = reader.Width(price, "LineWidth");
    loaded.UpColor = reader.Color(price, "UpColor", "FFFFFF");
    loaded.DownColor = reader.Color(price, "DownColor", "FF0000");
    const XmlElement& fourier = reader.Child(root, "Fourier");
    loaded.FourierColor = reader.Color(fourier, "Color", "FF0000");
    loaded.FourierWidth = reader.Width(fourier, "Width");
    loaded.FourierVisible = TQVTemplateReader::Bool(fourier, "Visible", 1);
    const XmlElement& volume = reader.Child(root, "Volume");
    loaded.VolumeColor = reader.Color(volume, "Color", "FF0000");
    loaded.VolumeWidth = reader.Width(volume, "Width");
    loaded.VolumeVisible = TQVTemplateReader::Bool(volume, "Visible", 1);
    // The file's list replaces the copied one instead of being appended to it.
    loaded.Indicators.Clear();
    // Counts every Indicator element, including those past the limit; elements with other names
    // are skipped.
    int count = 0;
    if (const XmlElement* indicators = root.FirstChild(Text("Indicators"))) {
        for (const auto& element : indicators->Children()) {
            if (element->Name() != QLatin1String("Indicator")) {
                continue;
            }
            // The ones a chart does not draw are counted, not read.
            if (++count <= kMaxChartIndicators) {
                ReadIndicator(reader, *element, loaded.Indicators.Add());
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

// Writes a root ID and the template's name. LoadTemplate reads neither. Every indicator is
// written, including any beyond what a chart draws.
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

// The name is checked before any path is built. The error text is set only when error is not null.
// fileName_ is left as it is, so saving does not count as loading.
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
