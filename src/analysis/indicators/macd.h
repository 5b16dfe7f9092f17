#pragma once

#include "analysis/indicators/indicatorline.h"

namespace qv {

struct MacdLines {
    IndicatorLine macd;
    IndicatorLine signal;
    IndicatorLine histogram;
};

// Moving average convergence/divergence of `values` with long, short and signal periods.
MacdLines Macd(std::span<const double> x, std::span<const double> values, int longPeriod,
               int shortPeriod, int signalPeriod);

}  // namespace qv
