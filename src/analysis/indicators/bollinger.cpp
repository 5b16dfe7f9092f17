// Bollinger bands, textbook definition, for bars i >= period - 1:
//   middle_i = simple moving average over period (exponential moving average when exponential)
//   sigma_i  = sqrt(sum_{j=i-period+1..i} (v[j] - middle_i)^2 / period)   (population deviation)
//   upper_i  = middle_i + deviation * sigma_i,  lower_i = middle_i - deviation * sigma_i
#include "analysis/indicators/bollinger.h"

#include <algorithm>
#include <cmath>

#include "analysis/indicators/exponentialaverage.h"
#include "analysis/indicators/movingaverage.h"

namespace qv {

namespace {

// Appends to the bands, which hold the points of the bars before `first`, the points from there
// on; `middle` holds the average at every bar from period - 1 on.
void AppendBands(IndicatorLine& upper, IndicatorLine& lower, const IndicatorLine& middle,
                 std::span<const double> values, int period, double deviation, int first) {
    for (std::size_t k = std::max(first - (period - 1), 0); k < middle.size(); ++k) {
        const int i = static_cast<int>(k) + period - 1;
        double squares = 0;
        for (int j = i - period + 1; j <= i; ++j) {
            squares += (values[j] - middle.y[k]) * (values[j] - middle.y[k]);
        }
        const double sigma = std::sqrt(squares / period);
        upper.Add(middle.x[k], middle.y[k] + deviation * sigma);
        lower.Add(middle.x[k], middle.y[k] - deviation * sigma);
    }
}

void AppendMiddle(IndicatorLine& middle, std::span<const double> x, std::span<const double> values,
                  int period, bool exponential, int first) {
    if (exponential) {
        AppendExponentialAverage(middle, x, values, period, first);
    } else {
        AppendMovingAverage(middle, x, values, period, AverageKind::Simple, first);
    }
}

}  // namespace

BollingerLines Bollinger(std::span<const double> x, std::span<const double> values, int period,
                         bool exponential, double deviation) {
    BollingerLines lines;
    IndicatorLine middle;
    AppendMiddle(middle, x, values, period, exponential, 0);
    AppendBands(lines.upper, lines.lower, middle, values, period, deviation, 0);
    return lines;
}

BollingerCalculator::BollingerCalculator(int period, bool exponential, double deviation)
    // Lines: upper, lower, and the middle average kept for the next update.
    : IndicatorCalculator(Close, exponential, {period - 1, period - 1, period - 1}, 2),
      period_(period),
      exponential_(exponential),
      deviation_(deviation) {}

void BollingerCalculator::ComputeFrom(const BarValues& bars, int first) {
    IndicatorLine& middle = LineAt(2);
    AppendMiddle(middle, bars.x, bars.close, period_, exponential_, first);
    AppendBands(LineAt(0), LineAt(1), middle, bars.close, period_, deviation_, first);
}

}  // namespace qv
