#pragma once

#include "analysis/indicators/indicatorcalculator.h"
#include "analysis/indicators/indicatorline.h"

namespace qv {

inline constexpr double DefaultCciConstant = 0.015;

// Commodity channel index over `period` bars with the scaling constant `constant`.
IndicatorLine Cci(const BarValues& bars, int period, double constant);

// Cci following a live series (see IndicatorCalculator).
class CciCalculator : public IndicatorCalculator {
  public:
    CciCalculator(int period, double constant);
    const IndicatorLine& Index() const { return Line(0); }

  private:
    void ComputeFrom(const BarValues& bars, int first) override;

    int period_;
    double constant_;
};

}  // namespace qv
