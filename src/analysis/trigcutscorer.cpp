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
    const CyclePreset preset = PresetOf(settings_.mode);
    const double fitThreshold = preset.fit;
    if (settings_.mode != qvcAll && Active(fitThreshold)) {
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
        for (int k = first, m = first % period; k <= last; ++k) {
            line[k] += a * table.cos[m] + b * table.sin[m];
            m = m + 1 == period ? 0 : m + 1;
        }
    }
}

bool TrigCutScorer::Project(int first, int last) {
    AddSelectedCycles(first, last, projection_);
    if (*std::max_element(projection_.begin() + first, projection_.begin() + last + 1) > 0) {
        return true;
    }
    // Every value read is at most 0: the model draws the line unless its largest value is 0.
    std::vector<double> whole(projection_.size(), 0.0);
    AddSelectedCycles(0, static_cast<int>(whole.size()) - 1, whole);
    return *std::max_element(whole.begin(), whole.end()) != 0;
}

}  // namespace qv
