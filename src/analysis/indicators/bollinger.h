#pragma once

#include "analysis/indicators/indicatorcalculator.h"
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

// Bollinger of the closes, following a live series (see IndicatorCalculator).
class BollingerCalculator : public IndicatorCalculator {
  public:
    BollingerCalculator(int period, bool exponential, double deviation);
    const IndicatorLine& Upper() const { return Line(0); }
    const IndicatorLine& Lower() const { return Line(1); }

  private:
    void ComputeFrom(const BarValues& bars, int first) override;

    int period_;
    bool exponential_;
    double deviation_;
};

}  // namespace qv
