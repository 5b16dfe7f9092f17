#pragma once

#include <ostream>

#include "data/barmodel.h"

// The six read fields of a bar, copied out by value: PriceBar is packed, and its fields must
// not be bound to references (as the test macros and std::min would) where they are misaligned.
struct BarValues {
    double dateTime = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;

    BarValues() = default;
    BarValues(double dateTime, double open, double high, double low, double close, double volume)
        : dateTime(dateTime), open(open), high(high), low(low), close(close), volume(volume) {}
    explicit BarValues(const PriceBar& bar)
        : BarValues(bar.DateTime, bar.Open, bar.High, bar.Low, bar.Close, bar.Volume) {}

    bool operator==(const BarValues&) const = default;
    friend void PrintTo(const BarValues& v, std::ostream* out) {
        *out << '{' << v.dateTime << ", " << v.open << ", " << v.high << ", " << v.low << ", "
             << v.close << ", " << v.volume << '}';
    }
};

inline bool SameBar(const PriceBar& a, const PriceBar& b) {
    return BarValues(a) == BarValues(b);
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
