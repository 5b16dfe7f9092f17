// Exponential moving average, textbook definition with smoothing factor a = 2 / (period + 1):
//   EMA_{period-1} = simple average of v[0 .. period-1]
//   EMA_i = a * v[i] + (1 - a) * EMA_{i-1}   for i >= period
#include "analysis/indicators/exponentialaverage.h"

#include <algorithm>

namespace qv {

void AppendExponentialAverage(IndicatorLine& line, std::span<const double> x,
                              std::span<const double> values, int period, int first) {
    const int n = static_cast<int>(std::min(x.size(), values.size()));
    if (period < 1 || n < period) {
        return;
    }
    const double alpha = 2.0 / (period + 1);
    int i = std::max(first, period - 1);
    if (line.size() != static_cast<std::size_t>(i - (period - 1))) {
        line = {};  // not the line up to bar i - 1: it starts again
        i = period - 1;
    }
    double average = 0;
    if (i == period - 1) {
        for (int j = 0; j < period; ++j) {
            average += values[j];
        }
        average /= period;
        line.Add(x[i++], average);
    } else {
        average = line.y.back();  // the point of bar i - 1
    }
    for (; i < n; ++i) {
        average = alpha * values[i] + (1 - alpha) * average;
        line.Add(x[i], average);
    }
}

IndicatorLine ExponentialMovingAverage(std::span<const double> x, std::span<const double> values,
                                       int period) {
    IndicatorLine line;
    AppendExponentialAverage(line, x, values, period, 0);
    return line;
}

ExponentialAverageCalculator::ExponentialAverageCalculator(int period)
    : IndicatorCalculator(Close, /*fromFirstBar=*/true, {period - 1}, 1), period_(period) {}

void ExponentialAverageCalculator::ComputeFrom(const BarValues& bars, int first) {
    AppendExponentialAverage(LineAt(0), bars.x, bars.close, period_, first);
}

}  // namespace qv
