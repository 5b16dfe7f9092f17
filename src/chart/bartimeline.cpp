/*
 * Maps bar positions to day-count date-times, and back, as a broken line through the bars,
 * continued past both ends at the median days per bar. The constructor checks the input and
 * computes spacing_. An invalid input leaves spacing_ at 0, and both queries then return nothing.
 * TimeAt and PositionAt both call Along on the same two vectors, with their roles swapped and the
 * slope inverted.
 */
#include "chart/bartimeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// True when no neighbour pair has a not below b, so equal neighbours or NaN fail; an empty or
// one-element vector passes.
bool Rising(const std::vector<double>& values) {
    return std::adjacent_find(values.cbegin(), values.cend(),
                              [](double a, double b) { return !(a < b); }) == values.cend();
}

}  // namespace

TQVBarTimeline::TQVBarTimeline(std::vector<double> positions, std::vector<double> times)
    : positions_(std::move(positions)), times_(std::move(times)) {
    // On invalid input the vectors stay stored but spacing_ stays 0, so Valid is false.
    if (positions_.size() != times_.size() || positions_.size() < 2 || !Rising(positions_) ||
        !Rising(times_)) {
        return;
    }
    std::vector<double> spacings;
    spacings.reserve(times_.size() - 1);
    for (std::size_t i = 1; i < times_.size(); ++i) {
        // Days per bar for each neighbour pair: times 10, 11, 14 at positions 0, 1, 2 give 1 and
        // 3.
        spacings.push_back((times_[i] - times_[i - 1]) / (positions_[i] - positions_[i - 1]));
    }
    // The element at size / 2 is taken, so for {1, 3} the spacing is 3.
    const auto middle = spacings.begin() + static_cast<std::ptrdiff_t>(spacings.size() / 2);
    std::nth_element(spacings.begin(), middle, spacings.end());
    spacing_ = *middle;
}

double TQVBarTimeline::Along(const std::vector<double>& xs, const std::vector<double>& ys, double x,
                             double slope) {
    // Before the first point, the line goes on at slope: xs front 0, ys front 10, slope 1.5 and x
    // -2 give 7.
    if (x <= xs.front()) {
        return ys.front() - (xs.front() - x) * slope;
    }
    if (x >= xs.back()) {
        return ys.back() + (x - xs.back()) * slope;
    }
    // upper_bound makes xs[i] <= x < xs[i + 1]; rising xs keep the divisor non-zero.
    const auto after = std::upper_bound(xs.cbegin(), xs.cend(), x);
    const std::size_t i = static_cast<std::size_t>(after - xs.cbegin()) - 1;
    return ys[i] + (x - xs[i]) / (xs[i + 1] - xs[i]) * (ys[i + 1] - ys[i]);
}

std::optional<double> TQVBarTimeline::TimeAt(double position) const {
    if (!Valid() || !std::isfinite(position)) {
        return std::nullopt;
    }
    return Along(positions_, times_, position, spacing_);
}

std::optional<double> TQVBarTimeline::PositionAt(double time) const {
    if (!Valid() || !std::isfinite(time)) {
        return std::nullopt;
    }
    return Along(times_, positions_, time, 1 / spacing_);
}
