#pragma once

#include "data/barmodel.h"

// The fields of a bar by value: PriceBar is packed, so references to its fields (as the test
// macros and std::min take them) may be misaligned.
struct BarValues {
    double dateTime, open, high, low, close, volume;

    explicit BarValues(const PriceBar& bar)
        : dateTime(bar.DateTime),
          open(bar.Open),
          high(bar.High),
          low(bar.Low),
          close(bar.Close),
          volume(bar.Volume) {}

    bool operator==(const BarValues&) const = default;
};

inline bool SameBar(const PriceBar& a, const PriceBar& b) {
    return BarValues(a) == BarValues(b);
}
