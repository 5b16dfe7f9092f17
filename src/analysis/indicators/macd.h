#pragma once

#include "analysis/indicators/indicatorcalculator.h"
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

// Macd of the closes, following a live series (see IndicatorCalculator).
class MacdCalculator : public IndicatorCalculator {
  public:
    MacdCalculator(int longPeriod, int shortPeriod, int signalPeriod);
    const IndicatorLine& MacdLine() const { return Line(0); }
    const IndicatorLine& Signal() const { return Line(1); }
    const IndicatorLine& Histogram() const { return Line(2); }

  private:
    void ComputeFrom(const BarValues& bars, int first) override;

    int longPeriod_;
    int shortPeriod_;
    int signalPeriod_;
};

}  // namespace qv
