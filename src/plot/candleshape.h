#pragma once

#include <QLine>
#include <QRect>
#include <optional>

#include "plot/plottypes.h"

// The pixels of one candle: its body, its high-low line and its open and close ticks, each
// present only in the styles that draw it. The line style draws no single candle.
struct TQVCandleShape {
    std::optional<QRect> Body;
    std::optional<QLine> HighLow;
    std::optional<QLine> OpenTick;
    std::optional<QLine> CloseTick;
};

// The shape of a candle centred on pixel column x, `width` pixels wide, whose open, high, low
// and close lie on the given pixel rows. A body is at least one row high.
TQVCandleShape CandleShape(TQVCandleStyle style, double x, double open, double high, double low,
                           double close, int width);
