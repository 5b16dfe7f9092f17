#pragma once

#include <span>
#include <vector>

namespace qv {

// One line of a standard indicator: points only where the indicator is defined, each at the x
// value of the bar it belongs to.
struct IndicatorLine {
    std::vector<double> x;
    std::vector<double> y;
    std::size_t size() const { return y.size(); }
    void Add(double px, double py) {
        x.push_back(px);
        y.push_back(py);
    }
};

// Bars as the price-based indicators read them; all spans of equal length.
struct BarValues {
    std::span<const double> x;
    std::span<const double> open;
    std::span<const double> high;
    std::span<const double> low;
    std::span<const double> close;
};

}  // namespace qv
