#pragma once

#include <cstdint>

#include "analysis/indicators/indicatorcalculator.h"
#include "analysis/indicators/indicatorline.h"

namespace qv {

enum class RsiStyle : std::uint8_t {
    OpenClose = 0,  // each bar's move is its close less its open
    Close = 1,      // each bar's move is its close less the previous close
};

// Relative strength index over `period` moves, with Wilder's smoothing.
IndicatorLine Rsi(const BarValues& bars, int period, RsiStyle style);

// Rsi following a live series (see IndicatorCalculator).
class RsiCalculator : public IndicatorCalculator {
  public:
    RsiCalculator(int period, RsiStyle style);
    const IndicatorLine& Index() const { return Line(0); }

  private:
    void ComputeFrom(const BarValues& bars, int first) override;

    int period_;
    RsiStyle style_;
};

}  // namespace qv
