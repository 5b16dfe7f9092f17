#include "analysis/trigcutscorer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analysis/qvcalcs.h"
#include "analysis/qvfunctioncycles.h"

namespace qv {

namespace {

bool Active(double threshold) {
    return !(threshold >= FilterOff);
}

}  // namespace

TrigCutScorer::TrigCutScorer(const ProjectionSettings& settings) : settings_(settings) {}

std::vector<ProjectionScore> TrigCutScorer::ScoreCuts(std::span<const double> closes, int from,
                                                      int to) {
    std::vector<ProjectionScore> scores;
    scores.reserve(static_cast<std::size_t>(std::max(0, to - from + 1)));
    for (int cut = from; cut <= to; ++cut) {
        scores.push_back(ScoreOne(closes, cut));
    }
    return scores;
}

ProjectionScore TrigCutScorer::ScoreOne(std::span<const double> closes, int cut) {
    const int last = static_cast<int>(closes.size()) - 1;
    if (cut < 0 || cut >= last || settings_.horizon < 1 || cut + 1 < ScanMinPoints) {
        return ScoreCut(closes, cut, settings_);  // nothing to run
    }
    if (settings_.mode != qvcAll && Active(PresetOf(settings_.mode).fit)) {
        // The fits take the model's own curves; only the custom mode tests them.
        return ScoreCut(closes, cut, settings_);
    }
    if (settings_.periodThreshold &&
        (!std::isfinite(*settings_.periodThreshold) || *settings_.periodThreshold < 0)) {
        throw std::invalid_argument("Period must be a finite value of at least 0");
    }
    ProjectionScore score;
    score.cut = cut;
    score.status = ScoreStatus::NoProjection;
    if (!SelectCycles(closes, cut)) {
        return score;
    }
    const int n = cut + 1;
    const int scoredLast = cut + std::min(settings_.horizon, last - cut);
    projection_.assign(static_cast<std::size_t>(n + TQVFunctionCycles::ProjectionBars), 0.0);
    // A horizon beyond the projected bars finds the line too short.
    if (scoredLast >= static_cast<int>(projection_.size()) ||
        !Project(FirstBarRead(cut), scoredLast)) {
        return score;
    }
    return ScoreProjection(closes, cut, {spectrum_.Smooth(), projection_}, settings_.horizon);
}

bool TrigCutScorer::SelectCycles(std::span<const double> closes, int cut) {
    try {
        spectrum_.Update(closes.first(cut + 1));
    } catch (const ArithmeticError&) {
        return false;  // nothing to analyse
    }
    try {
        cycles_ = PickPeaks(spectrum_.Amplitudes());
    } catch (const ArithmeticError&) {
        return false;  // no peak is picked before the whole spectrum is known
    }
    const CyclePreset preset = PresetOf(settings_.mode);
    const bool selectAll = settings_.mode == qvcAll;
    if (!selectAll && Active(preset.bartels)) {
        ScoreBartels(spectrum_.Detrended(), cycles_);
    }
    periods_.assign(cycles_.periods.begin(), cycles_.periods.end());
    fits_.assign(cycles_.periods.size(), 0.0);
    CycleFilter filters[] = {
        {settings_.periodThreshold.value_or(preset.period), preset.periodDir, periods_},
        {preset.amplitude, preset.amplitudeDir, cycles_.amps},
        {preset.fit, preset.fitDir, fits_},
        {preset.bartels, preset.bartelsDir, cycles_.bartels},
    };
    selected_ = SelectCycleIndices(selectAll, filters, cycles_.Count());
    return !selected_.empty();
}

void TrigCutScorer::AddSelectedCycles(int first, int last, std::span<double> line) const {
    PeriodTable own;
    for (const int c : selected_) {
        // Phase 0 is the first source point; the sum is taken in the model's order.
        const int period = cycles_.periods[c];
        const PeriodTable& table = PeriodTableOf(period, own);
        const double a = cycles_.cos[c];
        const double b = cycles_.sin[c];
        // One run of the table's phases at a time.
        for (int k = first, phase = first % period; k <= last; k += period - phase, phase = 0) {
            const int length = std::min(period - phase, last - k + 1);
            double* out = line.data() + k;
            const double* cosines = table.cos.data() + phase;
            const double* sines = table.sin.data() + phase;
            for (int j = 0; j < length; ++j) {
                out[j] += a * cosines[j] + b * sines[j];
            }
        }
    }
}

double TrigCutScorer::LineAt(int k) const {
    PeriodTable own;
    double value = 0.0;
    for (const int c : selected_) {
        const int period = cycles_.periods[c];
        const PeriodTable& table = PeriodTableOf(period, own);
        value += cycles_.cos[c] * table.cos[k % period] + cycles_.sin[c] * table.sin[k % period];
    }
    return value;
}

bool TrigCutScorer::Project(int first, int last) {
    AddSelectedCycles(first, last, projection_);
    const auto read = projection_.begin() + first;
    const auto readEnd = projection_.begin() + last + 1;
    if (*std::max_element(read, readEnd) > 0) {
        return true;
    }
    // Every value read is at most 0: the model draws the line unless its largest value is 0,
    // that is unless no value is above 0 and one is 0. Each value of the line is summed over the
    // cycles in the same order wherever it is taken, so the search can stop at the first one
    // above 0, nearest the bars read first.
    bool zero = std::find(read, readEnd, 0.0) != readEnd;
    const int total = static_cast<int>(projection_.size());
    for (int k = first - 1; k >= 0; --k) {
        const double value = LineAt(k);
        if (value > 0) {
            return true;
        }
        zero = zero || value == 0;
    }
    for (int k = last + 1; k < total; ++k) {
        const double value = LineAt(k);
        if (value > 0) {
            return true;
        }
        zero = zero || value == 0;
    }
    return !zero;
}

}  // namespace qv
