/*
 * Scores cycle-model projections made at cut bars of a close series. ScoreCut runs a fresh model
 * of the chosen kind on bars 0 .. cut, with a CollectingHost gathering its output, and hands the
 * model's smooth line and the host's y values to ScoreProjection. Cuts with no known bar after
 * them, or with too few bars for the model, return a status without running it. ScoreCuts scores a
 * range of cuts, through TrigCutScorer for the Trig model and through ScoreCut for each cut
 * otherwise, then summarises them.
 */
#include "analysis/projectionbacktest.h"

#include "analysis/qvcollectinghost.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysis/trigcutscorer.h"

namespace qv {

namespace {

void Configure(TQVFunctionCycles& function, const ProjectionSettings& settings) {
    function.SetCycles(settings.mode);
    // The threshold is set after the mode, so it overrides the mode's own threshold; when it is
    // unset the mode's threshold stands.
    if (settings.periodThreshold) {
        function.SetPeriod(*settings.periodThreshold);
    }
}

// The model's lines as they stand after the run; no projection when it selected no cycle.
template <typename Model>
ProjectionScore Score(Model& model, const CollectingHost& host, std::span<const double> closes,
                      int cut, int horizon) {
    if (model.SelectedCycles().empty()) {
        ProjectionScore score;
        score.cut = cut;
        score.status = ScoreStatus::NoProjection;
        return score;
    }
    return ScoreProjection(closes, cut, {model.SmoothValues(), host.y}, horizon);
}

}  // namespace

ProjectionScore ScoreCut(std::span<const double> closes, int cut,
                         const ProjectionSettings& settings) {
    const int last = static_cast<int>(closes.size()) - 1;
    // An empty model lets ScoreProjection return its NoBarsKnown score for these cuts.
    if (cut < 0 || cut >= last || settings.horizon < 1) {
        return ScoreProjection(closes, cut, {}, settings.horizon);  // nothing after the cut
    }
    // The model would see cut + 1 bars, so cut = 9 means 10 bars.
    if (cut + 1 < ScanMinPoints) {
        ProjectionScore score;
        score.cut = cut;
        score.status = ScoreStatus::TooFewBars;
        return score;
    }
    // x is the bar position, so the model's output index matches the bar index that
    // ScoreProjection reads.
    std::vector<double> x(cut + 1);
    for (int i = 0; i <= cut; ++i) {
        x[i] = i;
    }
    const SourceValues source{x, closes.first(cut + 1)};
    CollectingHost host;
    if (settings.model == CycleModel::Trig) {
        TQVFunctionCyclesTrig trig(host);
        Configure(trig, settings);
        trig.Recompute(source);
        return Score(trig, host, closes, cut, settings.horizon);
    }
    TQVFunctionCyclesArray array(host, host);
    Configure(array, settings);
    array.Recompute(source);
    return Score(array, host, closes, cut, settings.horizon);
}

ProjectionScores ScoreCuts(std::span<const double> closes, int from, int to,
                           const ProjectionSettings& settings) {
    ProjectionScores scores;
    // Trig cuts are all scored in one call; every other model runs ScoreCut once per cut. When
    // from > to no cut is scored and the summary holds only zeros.
    if (settings.model == CycleModel::Trig) {
        scores.cuts = TrigCutScorer(settings).ScoreCuts(closes, from, to);
    } else {
        for (int cut = from; cut <= to; ++cut) {
            scores.cuts.push_back(ScoreCut(closes, cut, settings));
        }
    }
    scores.summary = Summarise(scores.cuts);
    return scores;
}

}  // namespace qv
