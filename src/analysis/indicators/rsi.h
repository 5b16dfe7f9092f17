#pragma once

#include <cstdint>

#include "analysis/indicators/indicatorline.h"

namespace qv {

enum class RsiStyle : std::uint8_t {
    OpenClose = 0,  // each bar's move is its close less its open
    Close = 1,      // each bar's move is its close less the previous close
};

// Relative strength index over `period` moves, with Wilder's smoothing.
IndicatorLine Rsi(const BarValues& bars, int period, RsiStyle style);

}  // namespace qv
