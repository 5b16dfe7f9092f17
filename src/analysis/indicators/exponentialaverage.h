#pragma once

#include "analysis/indicators/indicatorcalculator.h"
#include "analysis/indicators/indicatorline.h"

namespace qv {

// Exponential moving average over `period` bars, seeded with the simple average of the first
// `period` values; the first point is at bar period - 1.
IndicatorLine ExponentialMovingAverage(std::span<const double> x, std::span<const double> values,
                                       int period);

// Appends to `line`, which holds the exponential average up to the bar before `first`, its
// points from bar `first` on.
void AppendExponentialAverage(IndicatorLine& line, std::span<const double> x,
                              std::span<const double> values, int period, int first);

// ExponentialMovingAverage of the closes, following a live series (see IndicatorCalculator).
class ExponentialAverageCalculator : public IndicatorCalculator {
  public:
    explicit ExponentialAverageCalculator(int period);
    const IndicatorLine& Average() const { return Line(0); }

  private:
    void ComputeFrom(const BarValues& bars, int first) override;

    int period_;
};

}  // namespace qv
