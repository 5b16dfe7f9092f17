// MACD, textbook definition:
//   macd_i      = EMA(short)_i - EMA(long)_i, from the bar where both averages exist
//   signal_i    = EMA(signal period) of the macd line (seeded with its simple average)
//   histogram_i = macd_i - signal_i, where the signal exists
// The exponential averages are those of ExponentialMovingAverage.
#include "analysis/indicators/macd.h"

#include <algorithm>

#include "analysis/indicators/exponentialaverage.h"

namespace qv {

namespace {

// The lines of a MACD and the two averages it is made of, each holding the points of the bars
// before `first`.
struct MacdParts {
    IndicatorLine& slow;
    IndicatorLine& fast;
    IndicatorLine& macd;
    IndicatorLine& signal;
    IndicatorLine& histogram;
};

void AppendMacd(const MacdParts& parts, std::span<const double> x, std::span<const double> values,
                int longPeriod, int shortPeriod, int signalPeriod, int first) {
    AppendExponentialAverage(parts.slow, x, values, longPeriod, first);
    AppendExponentialAverage(parts.fast, x, values, shortPeriod, first);
    // Both averages end at the newest bar: the MACD runs over the bars where both exist.
    const std::size_t count = std::min(parts.slow.size(), parts.fast.size());
    const std::size_t macdFirst = parts.macd.size();
    for (std::size_t k = macdFirst; k < count; ++k) {
        const std::size_t s = parts.slow.size() - count + k;
        const std::size_t f = parts.fast.size() - count + k;
        parts.macd.Add(parts.slow.x[s], parts.fast.y[f] - parts.slow.y[s]);
    }
    const std::size_t signalFirst = parts.signal.size();
    AppendExponentialAverage(parts.signal, parts.macd.x, parts.macd.y, signalPeriod,
                             static_cast<int>(signalFirst + std::max(signalPeriod - 1, 0)));
    const std::size_t offset = parts.macd.size() - parts.signal.size();
    for (std::size_t k = parts.histogram.size(); k < parts.signal.size(); ++k) {
        parts.histogram.Add(parts.signal.x[k], parts.macd.y[offset + k] - parts.signal.y[k]);
    }
}

}  // namespace

MacdLines Macd(std::span<const double> x, std::span<const double> values, int longPeriod,
               int shortPeriod, int signalPeriod) {
    MacdLines lines;
    IndicatorLine slow, fast;
    AppendMacd({slow, fast, lines.macd, lines.signal, lines.histogram}, x, values, longPeriod,
               shortPeriod, signalPeriod, 0);
    return lines;
}

namespace {

// The first bar of each line: MACD, signal, histogram, then the long and short averages.
std::vector<int> MacdFirstBars(int longPeriod, int shortPeriod, int signalPeriod) {
    const int macd = std::max(longPeriod, shortPeriod) - 1;
    const int signal = macd + signalPeriod - 1;
    return {macd, signal, signal, longPeriod - 1, shortPeriod - 1};
}

}  // namespace

MacdCalculator::MacdCalculator(int longPeriod, int shortPeriod, int signalPeriod)
    : IndicatorCalculator(Close, /*fromFirstBar=*/true,
                          MacdFirstBars(longPeriod, shortPeriod, signalPeriod), 3),
      longPeriod_(longPeriod),
      shortPeriod_(shortPeriod),
      signalPeriod_(signalPeriod) {}

void MacdCalculator::ComputeFrom(const BarValues& bars, int first) {
    AppendMacd({LineAt(3), LineAt(4), LineAt(0), LineAt(1), LineAt(2)}, bars.x, bars.close,
               longPeriod_, shortPeriod_, signalPeriod_, first);
}

}  // namespace qv
