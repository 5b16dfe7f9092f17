#pragma once

#include "analysis/indicators/indicatorline.h"

namespace qv {

// Exponential moving average over `period` bars, seeded with the simple average of the first
// `period` values; the first point is at bar period - 1.
IndicatorLine ExponentialMovingAverage(std::span<const double> x, std::span<const double> values,
                                       int period);

}  // namespace qv
