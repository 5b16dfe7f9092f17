// Commodity channel index, textbook definition, for bars i >= period - 1:
//   typical price tp_j = (high_j + low_j + close_j) / 3
//   sma_i = mean of tp over bars i-period+1 .. i
//   md_i  = mean of |tp_j - sma_i| over the same bars (mean deviation)
//   CCI_i = (tp_i - sma_i) / (constant * md_i); 0 when constant * md_i is 0
#include "analysis/indicators/cci.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

namespace {

// Appends to `line`, which holds the points of the bars before `first`, the points from there on.
void AppendCci(IndicatorLine& line, const BarValues& bars, int period, double constant, int first) {
    const auto n = static_cast<int>(bars.close.size());
    if (period < 1) {
        return;
    }
    first = std::max(first, period - 1);
    // The typical prices of the bars the new points read.
    const int from = std::max(first - period + 1, 0);
    std::vector<double> typical(std::max(n - from, 0));
    for (int j = from; j < n; ++j) {
        typical[j - from] = (bars.high[j] + bars.low[j] + bars.close[j]) / 3;
    }
    for (int i = first; i < n; ++i) {
        double mean = 0;
        for (int j = i - period + 1; j <= i; ++j) {
            mean += typical[j - from];
        }
        mean /= period;
        double deviation = 0;
        for (int j = i - period + 1; j <= i; ++j) {
            deviation += std::abs(typical[j - from] - mean);
        }
        deviation /= period;
        const double divisor = constant * deviation;
        line.Add(bars.x[i], divisor == 0 ? 0 : (typical[i - from] - mean) / divisor);
    }
}

}  // namespace

IndicatorLine Cci(const BarValues& bars, int period, double constant) {
    IndicatorLine line;
    AppendCci(line, bars, period, constant, 0);
    return line;
}

CciCalculator::CciCalculator(int period, double constant)
    : IndicatorCalculator(High | Low | Close, /*fromFirstBar=*/false, {period - 1}, 1),
      period_(period),
      constant_(constant) {}

void CciCalculator::ComputeFrom(const BarValues& bars, int first) {
    AppendCci(LineAt(0), bars, period_, constant_, first);
}

}  // namespace qv
