#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "chart/qvcolor.h"
#include "chart/qvindicator.h"
#include "chart/templatefields.h"

class XmlElement;

// What a reader tells of a file that asked for more than a chart draws: "it holds 100
// indicators, of which a chart draws the first 32", and that line widths were limited.
QString IndicatorCountNote(int count);
QString LineWidthNote();

// Why name cannot be the name of a template file in the template folder: empty, a path
// separator or "..", a control character, or longer than a file name may be. Empty when it can.
QString TemplateNameFault(const QString& name);

// The Indicator element of a template file, which the workspace file stores too: the attributes
// every indicator has, then what its kind writes (TQVIndicatorKind). Reading gives false, with the
// fault, for a missing child element or a colour that is not hexadecimal; widths outside 0 to
// kMaxLineWidth are limited to it, and limitedWidths (when given) is set when that happened.
void WriteIndicatorElement(XmlElement& element, const TQVIndicator& indicator,
                           const QLocale& numbers);
bool ReadIndicatorElement(const XmlElement& element, TQVIndicator& indicator,
                          const QLocale& numbers, QString* fault, bool* limitedWidths = nullptr);

// How a chart window looks: price style and colours, the Fourier smoothing line, the volume
// series and the indicator definitions, read from and written to "<name>.xml" in the template
// folder.
class TQVTemplate {
  public:
    static constexpr const char* kRootName = "QVTemplate";
    static constexpr const char* kFileId = "QVTemplates-v1.0";

    // templatePath: the folder SaveTemplate writes into.
    explicit TQVTemplate(QString templatePath);

    std::uint8_t PriceStyle = 0;  // the chart window's price style code
    TQVColor LineColor = qvcolor::Black;
    std::int32_t LineWidth = 1;
    TQVColor UpColor = qvcolor::White;
    TQVColor DownColor = qvcolor::Red;
    bool FourierVisible = true;
    TQVColor FourierColor = qvcolor::Red;
    std::int32_t FourierWidth = 1;
    bool VolumeVisible = true;
    TQVColor VolumeColor = qvcolor::Grey;
    std::int32_t VolumeWidth = 1;
    TQVIndicators Indicators;
    // Decimal numbers (Deviation, Constant) are written and read with this locale's separator.
    QLocale NumberFormat;

    const QString& TemplatePath() const { return templatePath_; }
    // Full path of the file loaded last.
    const QString& FileName() const { return fileName_; }

    // Reads the file at path. The same path as the last load does nothing, even when the file
    // changed meanwhile; a path where no file exists is remembered and changes nothing else. A
    // file that cannot be read throws TQVTemplateError and leaves the template as it was. A file
    // asking for more than a chart draws is cut to what it draws (LoadNotes tells what).
    void LoadTemplate(const QString& path);
    // What the last load that read a file left out or limited; empty when it read it whole.
    const QStringList& LoadNotes() const { return loadNotes_; }
    // Writes the template as "<name>.xml" in the template folder, replacing a file of that name
    // in one step. False, with the reason in error, for a name TemplateNameFault refuses or a
    // failed write.
    bool SaveTemplate(const QString& name, QString* error = nullptr) const;
    // The file's text as SaveTemplate writes it.
    QByteArray TemplateText(const QString& name) const;

  private:
    QString templatePath_;
    QString fileName_;
    QStringList loadNotes_;
};
