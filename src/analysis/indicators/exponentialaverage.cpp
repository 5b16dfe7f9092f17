// Exponential moving average, textbook definition with smoothing factor a = 2 / (period + 1):
//   EMA_{period-1} = simple average of v[0 .. period-1]
//   EMA_i = a * v[i] + (1 - a) * EMA_{i-1}   for i >= period
#include "analysis/indicators/exponentialaverage.h"

#include <algorithm>

namespace qv {

IndicatorLine ExponentialMovingAverage(std::span<const double> x, std::span<const double> values,
                                       int period) {
    IndicatorLine line;
    const int n = static_cast<int>(std::min(x.size(), values.size()));
    if (period < 1 || n < period) {
        return line;
    }
    const double alpha = 2.0 / (period + 1);
    double average = 0;
    for (int i = 0; i < period; ++i) {
        average += values[i];
    }
    average /= period;
    line.Add(x[period - 1], average);
    for (int i = period; i < n; ++i) {
        average = alpha * values[i] + (1 - alpha) * average;
        line.Add(x[i], average);
    }
    return line;
}

}  // namespace qv
