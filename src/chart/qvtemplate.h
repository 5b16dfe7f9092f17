#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <stdexcept>

#include "chart/qvcolor.h"
#include "chart/qvindicator.h"

// A template file that cannot be read: malformed XML, a missing element or a colour text that
// is not hexadecimal. The message names the file and the fault.
class TQVTemplateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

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
    // file that cannot be read throws TQVTemplateError and leaves the template as it was.
    void LoadTemplate(const QString& path);
    // Writes the template as "<name>.xml" in the template folder, replacing a file of that name
    // in one step. False, with the reason in error, for an empty name, a name holding a path
    // separator, or a failed write.
    bool SaveTemplate(const QString& name, QString* error = nullptr) const;
    // The file's text as SaveTemplate writes it.
    QByteArray TemplateText(const QString& name) const;

  private:
    QString templatePath_;
    QString fileName_;
};
