#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <utility>

// Pixel geometry of a plot, free of any drawing: where the plotting area lies, which rows a
// pane covers, and how an axis maps values onto pixels. The plot draws exactly by these rules,
// so chart logic can be tested on them without looking at pixels.

// What frames the plotting area inside the widget.
struct TQVFrame {
    QSize widgetSize;
    QMargins margins;           // the chart's own margins
    int titleHeight = 0;        // 0 without a title
    int leftLabelWidth = 0;     // room for the value labels of the shown vertical axes
    int rightLabelWidth = 0;    // on either side
    int bottomLabelHeight = 0;  // room for the labels of the bottom axis
};

// The rectangle all panes share; empty when the widget is too small.
QRect PlotAreaRect(const TQVFrame& frame);

// The pixel row at `percent` of the plotting area's height, counted from its top.
int PercentRow(const QRect& plotArea, double percent);

// The rows from startPercent to endPercent of the plotting area, across its full width. Two
// panes that meet at the same percent share no row.
QRect PaneRect(const QRect& plotArea, double startPercent, double endPercent);

// A linear map of the values minimum .. maximum onto an axis' pixels, from its first pixel
// (the left column of a horizontal axis, the bottom row of a vertical one) to its last pixel,
// leaving minOffset pixels free at the minimum's end and maxOffset pixels at the maximum's end.
// Offsets that leave no room are ignored.
class TQVAxisScale {
  public:
    TQVAxisScale() = default;
    TQVAxisScale(double minimum, double maximum, int firstPixel, int lastPixel, int minOffset,
                 int maxOffset);

    double ToPixel(double value) const;
    double ToValue(double pixel) const;
    double PixelsPerUnit() const;
    // The values at the first pixel and `length` pixels beyond it, towards the last pixel.
    std::pair<double, double> FullRange(int length) const;

  private:
    double minimum_ = 0;
    int first_ = 0;
    int direction_ = 1;
    double from_ = 0;   // the minimum's pixel
    double scale_ = 1;  // pixels per unit, negative upwards
};

// The smallest step of 1, 2 or 5 times a power of ten, in bars, that leaves labelWidth pixels
// between two labelled bars.
int NiceLabelStep(double pixelsPerBar, int labelWidth);
