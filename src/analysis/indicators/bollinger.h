#pragma once

#include "analysis/indicators/indicatorline.h"

namespace qv {

struct BollingerLines {
    IndicatorLine upper;  // the main line
    IndicatorLine lower;
};

// Bollinger bands `deviation` standard deviations above and below a simple (or, when
// `exponential`, an exponential) moving average over `period` bars.
BollingerLines Bollinger(std::span<const double> x, std::span<const double> values, int period,
                         bool exponential, double deviation);

}  // namespace qv
