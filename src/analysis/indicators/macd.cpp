// MACD, textbook definition:
//   macd_i      = EMA(short)_i - EMA(long)_i, from the bar where both averages exist
//   signal_i    = EMA(signal period) of the macd line (seeded with its simple average)
//   histogram_i = macd_i - signal_i, where the signal exists
// The exponential averages are those of ExponentialMovingAverage.
#include "analysis/indicators/macd.h"

#include <algorithm>

#include "analysis/indicators/exponentialaverage.h"

namespace qv {

MacdLines Macd(std::span<const double> x, std::span<const double> values, int longPeriod,
               int shortPeriod, int signalPeriod) {
    MacdLines lines;
    const IndicatorLine slow = ExponentialMovingAverage(x, values, longPeriod);
    const IndicatorLine fast = ExponentialMovingAverage(x, values, shortPeriod);
    const std::size_t count = std::min(slow.size(), fast.size());
    for (std::size_t k = 0; k < count; ++k) {
        // Both lines end at the last bar: align them from the end.
        const std::size_t s = slow.size() - count + k;
        const std::size_t f = fast.size() - count + k;
        lines.macd.Add(slow.x[s], fast.y[f] - slow.y[s]);
    }
    lines.signal = ExponentialMovingAverage(lines.macd.x, lines.macd.y, signalPeriod);
    const std::size_t offset = lines.macd.size() - lines.signal.size();
    for (std::size_t k = 0; k < lines.signal.size(); ++k) {
        lines.histogram.Add(lines.signal.x[k], lines.macd.y[offset + k] - lines.signal.y[k]);
    }
    return lines;
}

}  // namespace qv
