#pragma once

#include "analysis/indicators/indicatorline.h"

namespace qv {

enum class AverageKind {
    Simple,         // mean of the last `period` values
    Weighted,       // linear weights 1 .. period, the newest value heaviest
    WeightedIndex,  // each value weighted by its bar number (1 for the first bar of the series)
};

// Moving average of `values` over `period` bars; the first point is at bar period - 1.
IndicatorLine MovingAverage(std::span<const double> x, std::span<const double> values, int period,
                            AverageKind kind);

}  // namespace qv
