// Commodity channel index, textbook definition, for bars i >= period - 1:
//   typical price tp_j = (high_j + low_j + close_j) / 3
//   sma_i = mean of tp over bars i-period+1 .. i
//   md_i  = mean of |tp_j - sma_i| over the same bars (mean deviation)
//   CCI_i = (tp_i - sma_i) / (constant * md_i); 0 when constant * md_i is 0
#include "analysis/indicators/cci.h"

#include <cmath>
#include <vector>

namespace qv {

IndicatorLine Cci(const BarValues& bars, int period, double constant) {
    IndicatorLine line;
    const auto n = static_cast<int>(bars.close.size());
    if (period < 1) {
        return line;
    }
    std::vector<double> typical(n);
    for (int i = 0; i < n; ++i) {
        typical[i] = (bars.high[i] + bars.low[i] + bars.close[i]) / 3;
    }
    for (int i = period - 1; i < n; ++i) {
        double mean = 0;
        for (int j = i - period + 1; j <= i; ++j) {
            mean += typical[j];
        }
        mean /= period;
        double deviation = 0;
        for (int j = i - period + 1; j <= i; ++j) {
            deviation += std::abs(typical[j] - mean);
        }
        deviation /= period;
        const double divisor = constant * deviation;
        line.Add(bars.x[i], divisor == 0 ? 0 : (typical[i] - mean) / divisor);
    }
    return line;
}

}  // namespace qv
