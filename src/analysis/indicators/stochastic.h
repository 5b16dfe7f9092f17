#pragma once

#include "analysis/indicators/indicatorline.h"

namespace qv {

// Stochastic oscillator %K over `period` bars.
IndicatorLine Stochastic(const BarValues& bars, int period);

}  // namespace qv
