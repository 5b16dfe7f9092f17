#pragma once

#include <QChar>
#include <QList>
#include <QSize>
#include <QString>

class TQVPlot;
class TQVSeries;

// How the chart's values are written as text: one line per bar position, the columns separated
// by the delimiter, a header line of the column titles, the bars' date-time labels and the bar
// positions in front when asked for.
struct TQVCsvOptions {
    QChar delimiter = QLatin1Char(',');
    bool header = true;
    bool labels = true;
    bool index = false;
};

// One column of the text: a series' closes (or y values), opens, highs or lows.
struct TQVCsvColumn {
    enum class Values { Y, Open, High, Low };
    QString title;
    const TQVSeries* series = nullptr;
    Values values = Values::Y;
};

// The text of columns, one line per x position from the first point of rows (the price series,
// which gives the labels) to the last x of any column, so that values projected beyond the last
// bar get lines of their own. A value a column does not have is left empty. Numbers are written
// with a point, in their shortest exact form; a text holding the delimiter or a quote is quoted.
QString CsvText(const QList<TQVCsvColumn>& columns, const TQVSeries& rows,
                const TQVCsvOptions& options);

// The picture formats of the export.
enum class TQVPictureFormat { Png, Svg, Pdf, Jpeg, Bmp };
QString PictureFormatName(TQVPictureFormat format);    // "PNG", ...
QString PictureFormatSuffix(TQVPictureFormat format);  // "png", ...

// Saves the chart as a picture of the given size (an empty size: the chart's own), replacing
// the file in one step.
bool SaveChartPicture(TQVPlot& plot, const QString& fileName, TQVPictureFormat format,
                      const QSize& size);
