// Relative strength index, textbook (Wilder) definition over `period` moves:
//   move_i = close_i - open_i (open-close style, from bar 0) or close_i - close_{i-1} (close
//            style, from bar 1); gain = max(move, 0), loss = max(-move, 0)
//   the first averages are the simple means of the first `period` gains and losses; then
//   avg_i = (avg_{i-1} * (period - 1) + value_i) / period
//   RSI = 100 - 100 / (1 + avgGain / avgLoss); 100 when avgLoss = 0, 50 when both are 0
#include "analysis/indicators/rsi.h"

#include <algorithm>

namespace qv {

namespace {

double RsiValue(double averageGain, double averageLoss) {
    if (averageLoss == 0) {
        return averageGain == 0 ? 50 : 100;
    }
    return 100 - 100 / (1 + averageGain / averageLoss);
}

int FirstMove(RsiStyle style) {
    return style == RsiStyle::OpenClose ? 0 : 1;
}

// Appends to the index and its two averages, which hold the points of the bars before `first`,
// the points from there on.
void AppendRsi(IndicatorLine& index, IndicatorLine& gains, IndicatorLine& losses,
               const BarValues& bars, int period, RsiStyle style, int first) {
    const auto n = static_cast<int>(bars.close.size());
    const int firstMove = FirstMove(style);
    if (period < 1 || n - firstMove < period) {
        return;
    }
    auto move = [&](int i) {
        return bars.close[i] - (style == RsiStyle::OpenClose ? bars.open[i] : bars.close[i - 1]);
    };
    const int seed = firstMove + period - 1;  // the bar of the first point
    int i = std::max(first, seed);
    if (gains.size() != static_cast<std::size_t>(i - seed)) {
        index = gains = losses = {};  // not the lines up to bar i - 1: they start again
        i = seed;
    }
    double averageGain = 0, averageLoss = 0;
    if (i == seed) {
        for (int j = firstMove; j < firstMove + period; ++j) {
            const double m = move(j);
            averageGain += m > 0 ? m : 0;
            averageLoss += m < 0 ? -m : 0;
        }
        averageGain /= period;
        averageLoss /= period;
    } else {
        averageGain = gains.y.back();  // the averages of bar i - 1
        averageLoss = losses.y.back();
    }
    for (; i < n; ++i) {
        if (i > seed) {
            const double m = move(i);
            averageGain = (averageGain * (period - 1) + (m > 0 ? m : 0)) / period;
            averageLoss = (averageLoss * (period - 1) + (m < 0 ? -m : 0)) / period;
        }
        index.Add(bars.x[i], RsiValue(averageGain, averageLoss));
        gains.Add(bars.x[i], averageGain);
        losses.Add(bars.x[i], averageLoss);
    }
}

}  // namespace

IndicatorLine Rsi(const BarValues& bars, int period, RsiStyle style) {
    IndicatorLine index, gains, losses;
    AppendRsi(index, gains, losses, bars, period, style, 0);
    return index;
}

RsiCalculator::RsiCalculator(int period, RsiStyle style)
    // Lines: the index, then the average gain and loss kept for the next update.
    : IndicatorCalculator(style == RsiStyle::OpenClose ? Open | Close : Close,
                          /*fromFirstBar=*/true, std::vector<int>(3, FirstMove(style) + period - 1),
                          1),
      period_(period),
      style_(style) {}

void RsiCalculator::ComputeFrom(const BarValues& bars, int first) {
    AppendRsi(LineAt(0), LineAt(1), LineAt(2), bars, period_, style_, first);
}

}  // namespace qv
