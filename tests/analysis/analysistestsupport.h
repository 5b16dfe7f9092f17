#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <numeric>
#include <vector>

#include "analysis/qvcollectinghost.h"
#include "analysis/qvfunction.h"

namespace qv::test {

// Deterministic price-like series: a random walk around `start` (xorshift, same on every
// platform), so tests and expectations do not depend on library random distributions.
inline std::vector<double> RandomWalk(int n, std::uint64_t seed, double start = 100) {
    std::vector<double> values(n);
    std::uint64_t state = seed * 2654435761u + 88172645463325252ull;
    double value = start;
    for (double& v : values) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double uniform = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
        value += uniform - 0.5;
        v = value;
    }
    return values;
}

inline std::vector<double> Sine(int n, double period, double amplitude, double phase = 0,
                                double offset = 0) {
    std::vector<double> values(n);
    for (int j = 0; j < n; ++j) {
        values[j] = offset + amplitude * std::sin(2 * std::numbers::pi * j / period + phase);
    }
    return values;
}

inline std::vector<double> Positions(int n, double first = 0) {
    std::vector<double> x(n);
    std::iota(x.begin(), x.end(), first);
    return x;
}

// A source series with bar positions 0, 1, 2, ... that owns its arrays.
struct Source {
    std::vector<double> x;
    std::vector<double> values;
    explicit Source(std::vector<double> v) : x(Positions(static_cast<int>(v.size()))), values(v) {}
    SourceValues View() const { return {x, values}; }
};

// Records every host call; a recalculation request can optionally re-enter the function the way
// a host that recalculates synchronously would.
class RecordingHost : public CollectingHost {
  public:
    std::function<void()> onRecalculate;
    void RequestRecalculation() override {
        CollectingHost::RequestRecalculation();
        if (onRecalculate) {
            onRecalculate();
        }
    }
};

// Records the lines drawn by a before-draw handler.
class RecordingCanvas : public LineCanvas {
  public:
    struct Line {
        double value;
        Rgb color;
        int width;
    };
    std::size_t points = 0;
    double minimum = -1;
    double maximum = 1;
    std::vector<Line> lines;

    std::size_t OutputPointCount() const override { return points; }
    double AxisMinimum() const override { return minimum; }
    double AxisMaximum() const override { return maximum; }
    void DrawHorizontalLine(double value, Rgb color, int width) override {
        lines.push_back({value, color, width});
    }
};

}  // namespace qv::test
