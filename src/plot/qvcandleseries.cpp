/*
 * Sets up a price series with OHLC data and a candle plottable, stores its drawing settings, and
 * reports the vertical extent of the visible points. Each setter stores its value and then calls
 * AppearanceChanged. The width setters hold values at 1 pixel or more. In the candle and bar
 * styles, ValueRange spans the lows and highs of the points. The line style uses the base series'
 * range instead.
 */
#include "plot/qvcandleseries.h"

#include <algorithm>

#include "plot/plotprivate.h"

TQVCandleSeries::TQVCandleSeries(TQVPlot& plot) : TQVSeries(plot, /*hasOhlc=*/true) {
    AttachPlottable(PlotPrivate().CreateCandlePlottable(*this));
}

void TQVCandleSeries::SetStyle(TQVCandleStyle style) {
    style_ = style;
    AppearanceChanged();
}

void TQVCandleSeries::SetUpColor(const QColor& color) {
    upColor_ = color;
    AppearanceChanged();
}

void TQVCandleSeries::SetDownColor(const QColor& color) {
    downColor_ = color;
    AppearanceChanged();
}

void TQVCandleSeries::SetCandleWidth(int pixels) {
    // Widths below 1 become 1, so 0 or -5 both give 1. The same floor holds for the pen widths
    // below.
    candleWidth_ = std::max(pixels, 1);
    AppearanceChanged();
}

void TQVCandleSeries::SetCandlePenWidth(int pixels) {
    candlePenWidth_ = std::max(pixels, 1);
    AppearanceChanged();
}

void TQVCandleSeries::SetHighLowPenWidth(int pixels) {
    highLowPenWidth_ = std::max(pixels, 1);
    AppearanceChanged();
}

std::optional<std::pair<double, double>> TQVCandleSeries::ValueRange(double xMinimum,
                                                                     double xMaximum) const {
    // The line style draws only the closes, so it uses the base range rather than the highs and
    // lows.
    if (style_ == TQVCandleStyle::Line) {
        return TQVSeries::ValueRange(xMinimum, xMaximum);
    }
    std::optional<std::pair<double, double>> range;
    const auto x = XValues();
    const auto high = HighValues();
    const auto low = LowValues();
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Both ends are inclusive: a point exactly at xMinimum or xMaximum counts.
        if (x[i] < xMinimum || x[i] > xMaximum) {
            continue;
        }
        // The first point in range seeds the range. If no point lies in range, the result stays
        // empty.
        if (!range) {
            range.emplace(low[i], high[i]);
        }
        // Both low and high feed both ends, so a point whose low exceeds its high still widens the
        // range correctly. For example, lows 5 and 7 with highs 9 and 8 give (5, 9).
        range->first = std::min({range->first, low[i], high[i]});
        range->second = std::max({range->second, low[i], high[i]});
    }
    return range;
}
