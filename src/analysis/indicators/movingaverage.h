#pragma once

#include "analysis/indicators/indicatorcalculator.h"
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

// Appends to `line`, which holds the moving average up to the bar before `first`, its points
// from bar `first` on.
void AppendMovingAverage(IndicatorLine& line, std::span<const double> x,
                         std::span<const double> values, int period, AverageKind kind, int first);

// MovingAverage of the closes, following a live series (see IndicatorCalculator).
class MovingAverageCalculator : public IndicatorCalculator {
  public:
    MovingAverageCalculator(int period, AverageKind kind);
    const IndicatorLine& Average() const { return Line(0); }

  private:
    void ComputeFrom(const BarValues& bars, int first) override;

    int period_;
    AverageKind kind_;
};

}  // namespace qv
