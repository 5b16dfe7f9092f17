#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/projectionscore.h"
#include "analysis/qvfunctioncycles.h"

namespace qv {

enum class CycleModel : std::uint8_t { Trig, Array };

// The cycle model to score and how it is set up.
struct ProjectionSettings {
    CycleModel model = CycleModel::Trig;
    TQVCycles mode = qvcAll;
    std::optional<double> periodThreshold;  // overrides the mode's period threshold (>= 0)
    int horizon = TQVFunctionCycles::ProjectionBars;
};

// Runs a fresh model, without a chart, on closes[0 .. cut] and scores its projection against
// the closes after the cut.
ProjectionScore ScoreCut(std::span<const double> closes, int cut,
                         const ProjectionSettings& settings);

struct ProjectionScores {
    std::vector<ProjectionScore> cuts;
    ScoreSummary summary;
};

// ScoreCut at every cut from `from` to `to` (inclusive, step 1) and their summary.
ProjectionScores ScoreCuts(std::span<const double> closes, int from, int to,
                           const ProjectionSettings& settings);

}  // namespace qv
