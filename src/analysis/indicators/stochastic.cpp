// Stochastic oscillator %K, textbook definition, for bars i >= period - 1:
//   %K_i = 100 * (close_i - lowest low) / (highest high - lowest low), over bars i-period+1 .. i
//   50 when the highest high equals the lowest low (no range to place the close in)
#include "analysis/indicators/stochastic.h"

#include <algorithm>

namespace qv {

namespace {

// Appends to `line`, which holds the points of the bars before `first`, the points from there on.
void AppendStochastic(IndicatorLine& line, const BarValues& bars, int period, int first) {
    const auto n = static_cast<int>(bars.close.size());
    if (period < 1) {
        return;
    }
    for (int i = std::max(first, period - 1); i < n; ++i) {
        const auto high = bars.high.begin() + (i - period + 1);
        const auto low = bars.low.begin() + (i - period + 1);
        const double highest = *std::max_element(high, high + period);
        const double lowest = *std::min_element(low, low + period);
        const double range = highest - lowest;
        line.Add(bars.x[i], range == 0 ? 50 : 100 * (bars.close[i] - lowest) / range);
    }
}

}  // namespace

IndicatorLine Stochastic(const BarValues& bars, int period) {
    IndicatorLine line;
    AppendStochastic(line, bars, period, 0);
    return line;
}

StochasticCalculator::StochasticCalculator(int period)
    : IndicatorCalculator(High | Low | Close, /*fromFirstBar=*/false, {period - 1}, 1),
      period_(period) {}

void StochasticCalculator::ComputeFrom(const BarValues& bars, int first) {
    AppendStochastic(LineAt(0), bars, period_, first);
}

}  // namespace qv
