#pragma once

#include <span>
#include <vector>

#include "analysis/cutscan.h"
#include "analysis/projectionbacktest.h"
#include "analysis/qvcyclescan.h"

namespace qv {

// Scores the Cycles-Trig model at successive cut points of one series: the same scores as
// ScoreCut with a fresh model at each cut (the correlation within rounding), at a fraction of
// the cost. Per cut it runs only what the score reads: the smoothing and detrending, the
// spectral scan (carried from cut to cut, see CutScan) and its peaks, the Bartels scores and
// the fits only where a filter of the mode tests them, and the projected line over the bars the
// score reads instead of the whole range. Buffers are kept from one cut (and one series) to the
// next.
class TrigCutScorer {
  public:
    explicit TrigCutScorer(const ProjectionSettings& settings);

    // ScoreCut(closes, cut, settings) at every cut from `from` to `to` (inclusive, step 1).
    std::vector<ProjectionScore> ScoreCuts(std::span<const double> closes, int from, int to);

  private:
    ProjectionScore ScoreOne(std::span<const double> closes, int cut);
    // The cycles the model draws at this cut, in its order; false when it draws nothing.
    bool SelectCycles(std::span<const double> closes, int cut);
    // Adds the selected cycles' sinusoids to line[first .. last].
    void AddSelectedCycles(int first, int last, std::span<double> line) const;
    // The projected line at bar k alone, as AddSelectedCycles sums it.
    double LineAt(int k) const;
    // The projected line at bars first .. last of projection_ (zero and sized as the model's
    // output); false when the model draws no line: its largest value is 0.
    bool Project(int first, int last);

    ProjectionSettings settings_;
    CutScan spectrum_;
    CycleList cycles_;
    std::vector<double> periods_;
    std::vector<double> fits_;
    std::vector<int> selected_;
    std::vector<double> projection_;
};

}  // namespace qv
