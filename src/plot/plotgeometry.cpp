/*
 * Computes the plot's pixel geometry from plain numbers: the plotting area from a TQVFrame, a
 * pane's rows from percents of that area, an axis' value-to-pixel map, and the bar step between
 * labels. PaneRect is built on PercentRow. TQVAxisScale keeps only the minimum, first pixel,
 * direction, the minimum's pixel and the slope that its constructor derives.
 */
#include "plot/plotgeometry.h"

#include <algorithm>
#include <cmath>

QRect PlotAreaRect(const TQVFrame& frame) {
    const int left = frame.margins.left() + frame.leftLabelWidth;
    const int top = frame.margins.top() + frame.titleHeight;
    const int right = frame.widgetSize.width() - frame.margins.right() - frame.rightLabelWidth;
    const int bottom = frame.widgetSize.height() - frame.margins.bottom() - frame.bottomLabelHeight;
    if (right <= left || bottom <= top) {
        return {};
    }
    return QRect(left, top, right - left, bottom - top);
}

int PercentRow(const QRect& plotArea, double percent) {
    const double clamped = std::clamp(percent, 0.0, 100.0);
    // Percents outside 0..100 are clamped. With height 301, 50% gives 150.5, which lround takes to
    // 151.
    return plotArea.top() + static_cast<int>(std::lround(plotArea.height() * clamped / 100.0));
}

QRect PaneRect(const QRect& plotArea, double startPercent, double endPercent) {
    const int top = PercentRow(plotArea, std::min(startPercent, endPercent));
    const int bottom = PercentRow(plotArea, std::max(startPercent, endPercent));
    // The height bottom - top covers rows top .. bottom - 1, so the next pane, whose top is this
    // bottom, shares no row. Swapped percents give the same rectangle.
    return QRect(plotArea.left(), top, plotArea.width(), bottom - top);
}

TQVAxisScale::TQVAxisScale(double minimum, double maximum, int firstPixel, int lastPixel,
                           int minOffset, int maxOffset)
    : minimum_(minimum), first_(firstPixel), direction_(lastPixel < firstPixel ? -1 : 1) {
    // For a vertical axis from row 400 to row 100 (direction -1), with offsets 10 and 5, the
    // minimum maps to row 390 and the maximum to row 105.
    double from = firstPixel + direction_ * minOffset;
    double to = lastPixel - direction_ * maxOffset;
    if ((to - from) * direction_ <= 0) {
        from = firstPixel;
        to = lastPixel;
    }
    from_ = from;
    const double span = maximum - minimum;
    // An empty or inverted value range, or no pixels to span, falls back to one pixel per unit
    // towards the last pixel, so scale_ is never zero and ToValue never divides by zero.
    scale_ = span > 0 && to != from ? (to - from) / span : direction_;
}

double TQVAxisScale::ToPixel(double value) const {
    return from_ + (value - minimum_) * scale_;
}

double TQVAxisScale::ToValue(double pixel) const {
    return minimum_ + (pixel - from_) / scale_;
}

double TQVAxisScale::PixelsPerUnit() const {
    return std::fabs(scale_);
}

std::pair<double, double> TQVAxisScale::FullRange(int length) const {
    // The range starts at first_, not at from_, so it includes the room left by minOffset.
    return {ToValue(first_), ToValue(first_ + direction_ * length)};
}

int NiceLabelStep(double pixelsPerBar, int labelWidth) {
    if (pixelsPerBar <= 0) {
        return 1;
    }
    // With 3 pixels per bar and labels 40 wide, the steps tried are 1, 2, 5, 10 and then 20, which
    // gives 60 pixels, and 20 is returned. The largest step tried is 50,000,000; beyond that the
    // result is 1,000,000,000.
    for (int magnitude = 1; magnitude < 1'000'000'000 / 10; magnitude *= 10) {
        for (int factor : {1, 2, 5}) {
            if (factor * magnitude * pixelsPerBar >= labelWidth) {
                return factor * magnitude;
            }
        }
    }
    return 1'000'000'000;
}
