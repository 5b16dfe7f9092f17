#pragma once

#include <array>

#include "data/barmodel.h"

// The six read fields of a bar, copied out: PriceBar is packed, and its fields must not be
// bound to references (as EXPECT_EQ would) where they are misaligned.
using BarValues = std::array<double, 6>;

inline BarValues ValuesOf(const PriceBar& bar) {
    return {bar.DateTime, bar.Open, bar.High, bar.Low, bar.Close, bar.Volume};
}

inline double DateTimeOf(const PriceBar& bar) {
    return bar.DateTime;
}

// A bar with the six read fields set.
inline PriceBar MakeBar(double dateTime, double open, double high, double low, double close,
                        double volume) {
    PriceBar bar;
    bar.DateTime = dateTime;
    bar.Open = open;
    bar.High = high;
    bar.Low = low;
    bar.Close = close;
    bar.Volume = volume;
    return bar;
}
