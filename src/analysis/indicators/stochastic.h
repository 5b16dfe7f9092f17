#pragma once

#include "analysis/indicators/indicatorcalculator.h"
#include "analysis/indicators/indicatorline.h"

namespace qv {

// Stochastic oscillator %K over `period` bars.
IndicatorLine Stochastic(const BarValues& bars, int period);

// Stochastic following a live series (see IndicatorCalculator).
class StochasticCalculator : public IndicatorCalculator {
  public:
    explicit StochasticCalculator(int period);
    const IndicatorLine& Oscillator() const { return Line(0); }

  private:
    void ComputeFrom(const BarValues& bars, int first) override;

    int period_;
};

}  // namespace qv
