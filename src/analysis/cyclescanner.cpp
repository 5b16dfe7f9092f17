/*
 * Ranks one series of closes by fitting the trigonometric cycle model once, then scores it by
 * rerunning that model at recent cut points. Rank feeds the closes to trig_ with the bar indices
 * 0..n-1 as x. trig_ writes its fitted and projected line into host_. When that line spans every
 * bar plus the projection bars, Rank reads the dominant cycle and the next turn from it. Score
 * runs scorer_ over the newest cuts and copies its summary into the row, and Scan chains the two.
 */
#include "analysis/cyclescanner.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "analysis/projectionbacktest.h"

namespace qv {

std::string_view TurnKindName(TurnKind kind) {
    switch (kind) {
        case TurnKind::Top:
            return "top";
        case TurnKind::Bottom:
            return "bottom";
        case TurnKind::None:
            break;
    }
    return "";
}

namespace {

// value in percent of base; 0 when the base is 0.
double PercentOf(double value, double base) {
    // Dividing by the base's magnitude keeps the sign of value: value 2 on base -50 gives 4, value
    // -2 gives -4.
    return base == 0 ? 0 : value / std::abs(base) * 100;
}

}  // namespace

namespace {

// The scorer runs the same trig model in the same cycle mode as Rank, so the projection score
// measures the model that ranked the row.
ProjectionSettings ScoreSettings(TQVCycles mode) {
    ProjectionSettings settings;
    settings.model = CycleModel::Trig;
    settings.mode = mode;
    return settings;
}

}  // namespace

CycleScanner::CycleScanner(TQVCycles mode)
    : mode_(mode), trig_(host_), scorer_(ScoreSettings(mode)) {
    trig_.SetCycles(mode);
}

CycleScanRow CycleScanner::Rank(std::span<const double> closes) {
    CycleScanRow row;
    const int n = static_cast<int>(closes.size());
    row.bars = n;
    row.lastClose = n > 0 ? closes.back() : 0;
    // A short series still reports its bar count and last close.
    if (n < ScanMinPoints) {
        row.tooFewBars = true;
        return row;
    }
    std::vector<double> x(n);
    std::iota(x.begin(), x.end(), 0.0);
    // Clearing the previous symbol's output lets the size check below see only this run's line.
    host_.ClearOutput();
    trig_.Recompute({x, closes});
    // Without a line the model selected no cycle (or could not compute): no cycle, no turn.
    if (host_.y.size() == static_cast<std::size_t>(n + TQVFunctionCycles::ProjectionBars)) {
        FindDominantCycle(row);
        FindNextTurn(row, n);
    }
    return row;
}

std::optional<CycleScanRow> CycleScanner::Scan(std::span<const double> closes,
                                               std::stop_token stop) {
    CycleScanRow row = Rank(closes);
    if (!Score(closes, row, stop)) {
        return std::nullopt;
    }
    return row;
}

void CycleScanner::FindDominantCycle(CycleScanRow& row) const {
    const auto periods = trig_.CyclePeriods();
    const auto amps = trig_.CycleAmps();
    const auto scores = trig_.CycleBartels();
    int dominant = -1;
    // The strict comparison keeps the earlier of two cycles with equal amplitude. Every selected
    // cycle counts towards bartelsCycles, not just the dominant one.
    for (const int c : trig_.SelectedCycles()) {
        if (dominant < 0 || amps[c] > amps[dominant]) {
            dominant = c;
        }
        if (scores[c] >= BartelsPassScore) {
            ++row.bartelsCycles;
        }
    }
    if (dominant < 0) {
        return;
    }
    row.hasCycle = true;
    row.cycleLength = periods[dominant];
    row.amplitude = amps[dominant];
    row.bartels = scores[dominant];
    // Amplitude 2 on a last close of 100 with a 20-bar cycle gives 2 percent / 20 = 0.1.
    row.strength = PercentOf(row.amplitude, row.lastClose) / row.cycleLength;
}

void CycleScanner::FindNextTurn(CycleScanRow& row, int n) const {
    // The line from the last bar on: line[0] at the last bar, line[h] h bars after it.
    const std::span<const double> line = std::span<const double>(host_.y).subspan(n - 1);
    int direction = 0;  // of the first projected step that moves
    int extreme = 0;    // the bar of the highest (rising) or lowest (falling) value so far
    for (int h = 1; h < static_cast<int>(line.size()); ++h) {
        const double step = line[h] - line[h - 1];
        const int sign = (step > 0) - (step < 0);
        if (direction == 0) {
            direction = sign;
            extreme = h;
        } else if (sign == direction) {
            extreme = h;
        } else if (sign == -direction) {
            row.turn = direction > 0 ? TurnKind::Top : TurnKind::Bottom;
            row.turnBars = extreme;
            row.turnChange = PercentOf(line[extreme] - line[0], row.lastClose);
            return;
        }
    }
}

bool CycleScanner::Score(std::span<const double> closes, CycleScanRow& row, std::stop_token stop) {
    const int last = static_cast<int>(closes.size()) - 1;
    if (stop.stop_requested()) {
        return false;
    }
    const std::vector<ProjectionScore> scores =
        scorer_.ScoreCuts(closes, std::max(0, last - ScanScoreCuts), last - 1);
    if (stop.stop_requested()) {
        return false;
    }
    const ScoreSummary summary = Summarise(scores);
    row.scoredCuts = summary.scoredCuts;
    row.hitRate = summary.directionHitRate;
    row.correlation = summary.correlation;
    return true;
}

}  // namespace qv
