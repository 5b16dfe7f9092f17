#pragma once

// The price series the analysis benchmarks run on, and the live changes a chart feeds them: a
// tick moves the newest close, a new bar slides the window one bar on (the oldest bar goes, a new
// one comes at the right). The tests replay the same workload.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "analysis/indicators/indicatorline.h"
#include "analysis/qvfunction.h"

namespace qv::bench {

// A random walk with two cycles, the same on every run. Bar x holds its position; open is the
// previous close, high and low lie a little beyond the body.
class LiveBars {
  public:
    std::vector<double> x, open, high, low, close;

    explicit LiveBars(int n) {
        for (int i = 0; i < n; ++i) {
            Append(NextClose());
        }
    }

    SourceValues Source() const { return {x, close}; }
    BarValues Bars() const { return {x, open, high, low, close}; }

    // A live price: the newest close moves by `change` (by default up and down 0.01 in turn, so
    // that no result of the previous pass stands), its high and low widen to hold it.
    void Tick(double change = 0) {
        if (change == 0) {
            up_ = !up_;
            change = up_ ? 0.01 : -0.01;
        }
        close.back() += change;
        high.back() = std::max(high.back(), close.back());
        low.back() = std::min(low.back(), close.back());
    }

    // The next bar of the walk opens at the right; the oldest bar leaves.
    void NewBar() {
        for (auto* values : {&x, &open, &high, &low, &close}) {
            values->erase(values->begin());
        }
        Append(NextClose());
    }

  private:
    double NextClose() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        price_ += static_cast<double>(state_ >> 11) / 9007199254740992.0 - 0.5;
        const double i = position_;
        return price_ + 2 * std::sin(2 * std::numbers::pi * i / 23) +
               3 * std::sin(2 * std::numbers::pi * i / 61);
    }

    void Append(double value) {
        const double previous = close.empty() ? value : close.back();
        x.push_back(position_++);
        open.push_back(previous);
        close.push_back(value);
        const double spread = 0.25 + 0.1 * std::abs(value - previous);
        high.push_back(std::max(previous, value) + spread);
        low.push_back(std::min(previous, value) - spread);
    }

    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
    double price_ = 100;
    int position_ = 0;
    bool up_ = false;
};

}  // namespace qv::bench
