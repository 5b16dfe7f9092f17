// Stochastic oscillator %K, textbook definition, for bars i >= period - 1:
//   %K_i = 100 * (close_i - lowest low) / (highest high - lowest low), over bars i-period+1 .. i
//   50 when the highest high equals the lowest low (no range to place the close in)
#include "analysis/indicators/stochastic.h"

#include <algorithm>

namespace qv {

IndicatorLine Stochastic(const BarValues& bars, int period) {
    IndicatorLine line;
    const auto n = static_cast<int>(bars.close.size());
    if (period < 1) {
        return line;
    }
    for (int i = period - 1; i < n; ++i) {
        const auto high = bars.high.begin() + (i - period + 1);
        const auto low = bars.low.begin() + (i - period + 1);
        const double highest = *std::max_element(high, high + period);
        const double lowest = *std::min_element(low, low + period);
        const double range = highest - lowest;
        line.Add(bars.x[i], range == 0 ? 50 : 100 * (bars.close[i] - lowest) / range);
    }
    return line;
}

}  // namespace qv
