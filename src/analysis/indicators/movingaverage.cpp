// Moving averages, textbook definitions, for bars i >= period - 1:
//   simple:            MA_i = (v[i-period+1] + ... + v[i]) / period
//   weighted:          WMA_i = sum_{k=1..period} k * v[i-period+k] / (period * (period + 1) / 2)
//   weighted by index: each value is weighted by its bar number j + 1 (1 for the oldest bar):
//                      WIMA_i = sum_j (j + 1) * v[j] / sum_j (j + 1), j = i-period+1 .. i
#include "analysis/indicators/movingaverage.h"

#include <algorithm>

namespace qv {

void AppendMovingAverage(IndicatorLine& line, std::span<const double> x,
                         std::span<const double> values, int period, AverageKind kind, int first) {
    const int n = static_cast<int>(std::min(x.size(), values.size()));
    if (period < 1) {
        return;
    }
    for (int i = std::max(first, period - 1); i < n; ++i) {
        double sum = 0;
        double weights = 0;
        for (int k = 1; k <= period; ++k) {
            const int j = i - period + k;
            double weight = 1;
            if (kind == AverageKind::Weighted) {
                weight = k;
            } else if (kind == AverageKind::WeightedIndex) {
                weight = j + 1;
            }
            sum += weight * values[j];
            weights += weight;
        }
        line.Add(x[i], sum / weights);
    }
}

IndicatorLine MovingAverage(std::span<const double> x, std::span<const double> values, int period,
                            AverageKind kind) {
    IndicatorLine line;
    AppendMovingAverage(line, x, values, period, kind, 0);
    return line;
}

MovingAverageCalculator::MovingAverageCalculator(int period, AverageKind kind)
    // Weights by bar number change when the first bar does.
    : IndicatorCalculator(Close, kind == AverageKind::WeightedIndex, {period - 1}, 1),
      period_(period),
      kind_(kind) {}

void MovingAverageCalculator::ComputeFrom(const BarValues& bars, int first) {
    AppendMovingAverage(LineAt(0), bars.x, bars.close, period_, kind_, first);
}

}  // namespace qv
