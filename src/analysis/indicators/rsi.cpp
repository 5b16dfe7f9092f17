// Relative strength index, textbook (Wilder) definition over `period` moves:
//   move_i = close_i - open_i (open-close style, from bar 0) or close_i - close_{i-1} (close
//            style, from bar 1); gain = max(move, 0), loss = max(-move, 0)
//   the first averages are the simple means of the first `period` gains and losses; then
//   avg_i = (avg_{i-1} * (period - 1) + value_i) / period
//   RSI = 100 - 100 / (1 + avgGain / avgLoss); 100 when avgLoss = 0, 50 when both are 0
#include "analysis/indicators/rsi.h"

namespace qv {

namespace {

double RsiValue(double averageGain, double averageLoss) {
    if (averageLoss == 0) {
        return averageGain == 0 ? 50 : 100;
    }
    return 100 - 100 / (1 + averageGain / averageLoss);
}

}  // namespace

IndicatorLine Rsi(const BarValues& bars, int period, RsiStyle style) {
    IndicatorLine line;
    const auto n = static_cast<int>(bars.close.size());
    const int first = style == RsiStyle::OpenClose ? 0 : 1;  // first bar with a move
    if (period < 1 || n - first < period) {
        return line;
    }
    auto move = [&](int i) {
        return bars.close[i] - (style == RsiStyle::OpenClose ? bars.open[i] : bars.close[i - 1]);
    };
    double averageGain = 0, averageLoss = 0;
    for (int i = first; i < first + period; ++i) {
        const double m = move(i);
        averageGain += m > 0 ? m : 0;
        averageLoss += m < 0 ? -m : 0;
    }
    averageGain /= period;
    averageLoss /= period;
    int i = first + period - 1;
    line.Add(bars.x[i], RsiValue(averageGain, averageLoss));
    for (++i; i < n; ++i) {
        const double m = move(i);
        averageGain = (averageGain * (period - 1) + (m > 0 ? m : 0)) / period;
        averageLoss = (averageLoss * (period - 1) + (m < 0 ? -m : 0)) / period;
        line.Add(bars.x[i], RsiValue(averageGain, averageLoss));
    }
    return line;
}

}  // namespace qv
