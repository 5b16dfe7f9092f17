#pragma once

#include "analysis/indicators/indicatorline.h"

namespace qv {

inline constexpr double DefaultCciConstant = 0.015;

// Commodity channel index over `period` bars with the scaling constant `constant`.
IndicatorLine Cci(const BarValues& bars, int period, double constant);

}  // namespace qv
