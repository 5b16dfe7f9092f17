/*
 * Turns a chart's series into delimited text and saves its plot as a picture. The free CsvText
 * walks whole x positions from the first bar of the row series to the largest last x among the
 * rows and the columns. For each position it finds each column's point by x, picks the open, high,
 * low or y array through ValuesOf, and formats the value with Number; Field quotes titles and
 * labels. The chart window's CsvText builds the column list from the candle, the volume, the
 * Fourier line when shown, and each visible overlay and box indicator with its visible companions,
 * then hands that list to the free function. ShowExport gives the dialog a callback into CsvText,
 * so every copy or save rebuilds the text with the dialog's current options.
 */
#include "chart/chartexport.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <span>

#include "base/atomicfile.h"
#include "chart/chartdialogs.h"
#include "chart/chartexportdialog.h"
#include "chart/qvchart.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"
#include "plot/qvvolumeseries.h"

namespace {

// A text with no delimiter, quote, CR or LF is returned unchanged. Otherwise inner quotes are
// doubled and the whole text is wrapped in quotes: A "B" becomes "A ""B""".
QString Field(const QString& text, QChar delimiter) {
    if (!text.contains(delimiter) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The shortest text that reads back as the same value, without an exponent ("139.669", not
// "139.66900000000001"; "100000000", not "1e+08").
QString Number(double value) {
    // NaN and infinities give an empty field, the same as a position the column has no point for.
    return std::isfinite(value) ? QString::number(value, 'f', QLocale::FloatingPointShortest)
                                : QString();
}

// Chooses which array of the column's series is read; Y falls through to YValues, which holds the
// closes of a candle series. The result is indexed with the point number from LocateX.
std::span<const double> ValuesOf(const TQVCsvColumn& column) {
    switch (column.values) {
        case TQVCsvColumn::Values::Open:
            return column.series->OpenValues();
        case TQVCsvColumn::Values::High:
            return column.series->HighValues();
        case TQVCsvColumn::Values::Low:
            return column.series->LowValues();
        case TQVCsvColumn::Values::Y:
            break;
    }
    return column.series->YValues();
}

}  // namespace

QString CsvText(const QList<TQVCsvColumn>& columns, const TQVSeries& rows,
                const TQVCsvOptions& options) {
    // The delimiter is held as a one-character string so that QStringList::join can use it.
    const QString delimiter(options.delimiter);
    // Lines end in CRLF whatever the platform.
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    if (options.header) {
        QStringList titles;
        if (options.index) {
            titles.append(QStringLiteral("Index"));
        }
        if (options.labels) {
            titles.append(QStringLiteral("Date/Time"));
        }
        for (const TQVCsvColumn& column : columns) {
            titles.append(Field(column.title, options.delimiter));
        }
        // "Index" and "Date/Time" are fixed words and are not passed through Field; only the
        // column titles are.
        text += titles.join(delimiter) + lineEnd;
    }
    // With no bars the result is the header line alone, or an empty string when the header is off.
    if (rows.Count() == 0) {
        return text;
    }
    // Bar positions are whole numbers: a line per position.
    const auto first = static_cast<long long>(std::llround(rows.X(0)));
    long long last = static_cast<long long>(std::llround(rows.X(rows.Count() - 1)));
    for (const TQVCsvColumn& column : columns) {
        if (column.series->Count() > 0) {
            last = std::max(last, static_cast<long long>(
                                      std::llround(column.series->X(column.series->Count() - 1))));
        }
    }
    // Each line has the same number of fields because every lookup that fails still appends an
    // empty field.
    for (long long x = first; x <= last; ++x) {
        QStringList fields;
        if (options.index) {
            fields.append(QString::number(x));
        }
        if (options.labels) {
            // LocateX returns a negative value when no bar sits at x.
            const int row = rows.LocateX(static_cast<double>(x));
            fields.append(row >= 0 ? Field(rows.Label(row), options.delimiter) : QString());
        }
        for (const TQVCsvColumn& column : columns) {
            const int point = column.series->LocateX(static_cast<double>(x));
            fields.append(point >= 0 ? Number(ValuesOf(column)[static_cast<std::size_t>(point)])
                                     : QString());
        }
        text += fields.join(delimiter) + lineEnd;
    }
    return text;
}

// Png and any value not listed fall through to "PNG".
QString PictureFormatName(TQVPictureFormat format) {
    switch (format) {
        case TQVPictureFormat::Svg:
            return QStringLiteral("SVG");
        case TQVPictureFormat::Pdf:
            return QStringLiteral("PDF");
        case TQVPictureFormat::Jpeg:
            return QStringLiteral("JPEG");
        case TQVPictureFormat::Bmp:
            return QStringLiteral("BMP");
        case TQVPictureFormat::Png:
            break;
    }
    return QStringLiteral("PNG");
}

// JPEG takes the usual "jpg" suffix rather than its lowercased name "jpeg"; every other format
// uses its lowercased name.
QString PictureFormatSuffix(TQVPictureFormat format) {
    return format == TQVPictureFormat::Jpeg ? QStringLiteral("jpg")
                                            : PictureFormatName(format).toLower();
}

bool SaveChartPicture(TQVPlot& plot, const QString& fileName, TQVPictureFormat format,
                      const QSize& size) {
    // An invalid size, such as a default-constructed QSize, passes 0 for both sides.
    const int width = size.isValid() ? size.width() : 0;
    const int height = size.isValid() ? size.height() : 0;
    switch (format) {
        case TQVPictureFormat::Svg:
            return plot.SaveSvg(fileName, width, height);
        case TQVPictureFormat::Pdf:
            return plot.SavePdf(fileName, width, height);
        case TQVPictureFormat::Jpeg:
            return plot.SaveJpg(fileName, width, height);
        case TQVPictureFormat::Bmp:
            return plot.SaveBmp(fileName, width, height);
        case TQVPictureFormat::Png:
            break;
    }
    return plot.SavePng(fileName, width, height);
}

// The chart window's export.

QString TfrmChart::CsvText(const TQVCsvOptions& options) const {
    using Values = TQVCsvColumn::Values;
    // The candle series supplies the open, high, low and close columns, and it is also the row
    // series that sets the first line and the labels.
    const TQVSeries* candle = series_.candle;
    QList<TQVCsvColumn> columns = {{QStringLiteral("Open"), candle, Values::Open},
                                   {QStringLiteral("High"), candle, Values::High},
                                   {QStringLiteral("Low"), candle, Values::Low},
                                   {QStringLiteral("Close"), candle, Values::Y},
                                   {QStringLiteral("Volume"), series_.volume, Values::Y}};
    // The Fourier column is added only while the look has it visible, and it goes after volume.
    if (model_.Look().fourierVisible) {
        columns.append({series_.fourier->Title(), series_.fourier, Values::Y});
    }
    // Each companion's column title is the line's title followed by a space and this name, for
    // example "SMA Signal".
    const struct {
        TQVCompanion which;
        const char* name;
    } companions[] = {{TQVCompanion::LowerBand, "Lower Band"},
                      {TQVCompanion::Signal, "Signal"},
                      {TQVCompanion::Histogram, "Histogram"},
                      {TQVCompanion::Smooth, "Smooth"}};
    const auto addRecord = [&](const TQVIndic& record) {
        const TQVFunctionSeries* line = record.Series();
        // An indicator with no series, one that is hidden, or one whose line has no function adds
        // no column. Its companions are then skipped too.
        if (!line || !record.Visible() || !line->HasFunction()) {
            return;
        }
        columns.append({line->Title(), line, Values::Y});
        for (const auto& companion : companions) {
            const TQVSeries* extra = line->Companion(companion.which);
            // Only companions that exist and are visible get a column.
            if (extra && extra->Visible()) {
                columns.append({line->Title() + QLatin1Char(' ') + QLatin1String(companion.name),
                                extra, Values::Y});
            }
        }
    };
    // Overlays are added before boxes, and this order is the order of the columns.
    for (int i = 0; i < model_.Overlays().Count(); ++i) {
        addRecord(model_.Overlays().Item(i));
    }
    for (int i = 0; i < model_.Boxes().Count(); ++i) {
        addRecord(model_.Boxes().Item(i));
    }
    // The :: prefix reaches the free CsvText, which the member function of the same name would
    // otherwise hide.
    return ::CsvText(columns, *candle, options);
}

bool TfrmChart::ExportCsv(const QString& fileName, const TQVCsvOptions& options, QString* error) {
    // The text is written as UTF-8 in one step, and error receives the reason when the write
    // fails.
    return WriteFileAtomically(fileName, CsvText(options).toUtf8(), error);
}

void TfrmChart::ShowExport() {
    // A chart with no symbol is offered as "Chart"; otherwise the name is the symbol, a space and
    // the interval's short code.
    QString baseName = Symbol().isEmpty()
                           ? QStringLiteral("Chart")
                           : Symbol() + QLatin1Char(' ') + IntervalShortCode(Interval());
    baseName.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    TQVExportDialog dialog(
        *chartQV_, [this](const TQVCsvOptions& options) { return CsvText(options); }, env_.Boxes(),
        baseName, this);
    TQVChartDialogs::Get().Exec(dialog);
}
