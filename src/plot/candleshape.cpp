/*
 * Turns one candle's prices, already in pixel coordinates, into the parts its style draws,
 * rounding each coordinate to the nearest pixel.
 */
#include "plot/candleshape.h"

#include <algorithm>
#include <cmath>

namespace {

int Pixel(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

TQVCandleShape CandleShape(TQVCandleStyle style, double x, double open, double high, double low,
                           double close, int width) {
    TQVCandleShape shape;
    if (style == TQVCandleStyle::Line) {
        return shape;
    }
    // A width below 1 is treated as 1. Centre 50 and width 5 give columns 48 to 52; width 4 gives
    // 48 to 51, so an even width leans left.
    const int w = std::max(width, 1);
    const int centre = Pixel(x);
    const int left = centre - w / 2;
    const int right = left + w - 1;
    const int openRow = Pixel(open);
    const int closeRow = Pixel(close);
    const QLine highLow(centre, Pixel(high), centre, Pixel(low));

    if (style == TQVCandleStyle::CandleStick || style == TQVCandleStyle::OpenClose) {
        const int top = std::min(openRow, closeRow);
        const int bottom = std::max(openRow, closeRow);
        // QRect built from two corner points includes both, so an open and close on the same row
        // still give a body one row high.
        shape.Body = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    if (style != TQVCandleStyle::OpenClose) {
        shape.HighLow = highLow;
    }
    if (style == TQVCandleStyle::HighLowTicks) {
        shape.OpenTick = QLine(left, openRow, centre, openRow);
        shape.CloseTick = QLine(centre, closeRow, right, closeRow);
    }
    return shape;
}
