// Bollinger bands, textbook definition, for bars i >= period - 1:
//   middle_i = simple moving average over period (exponential moving average when exponential)
//   sigma_i  = sqrt(sum_{j=i-period+1..i} (v[j] - middle_i)^2 / period)   (population deviation)
//   upper_i  = middle_i + deviation * sigma_i,  lower_i = middle_i - deviation * sigma_i
#include "analysis/indicators/bollinger.h"

#include <cmath>

#include "analysis/indicators/exponentialaverage.h"
#include "analysis/indicators/movingaverage.h"

namespace qv {

BollingerLines Bollinger(std::span<const double> x, std::span<const double> values, int period,
                         bool exponential, double deviation) {
    BollingerLines lines;
    const IndicatorLine middle = exponential
                                     ? ExponentialMovingAverage(x, values, period)
                                     : MovingAverage(x, values, period, AverageKind::Simple);
    for (std::size_t k = 0; k < middle.size(); ++k) {
        const int i = static_cast<int>(k) + period - 1;
        double squares = 0;
        for (int j = i - period + 1; j <= i; ++j) {
            squares += (values[j] - middle.y[k]) * (values[j] - middle.y[k]);
        }
        const double sigma = std::sqrt(squares / period);
        lines.upper.Add(middle.x[k], middle.y[k] + deviation * sigma);
        lines.lower.Add(middle.x[k], middle.y[k] - deviation * sigma);
    }
    return lines;
}

}  // namespace qv
