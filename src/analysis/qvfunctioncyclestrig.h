#pragma once

#include <vector>

#include "analysis/qvfunctioncycles.h"

namespace qv {

// Trigonometric cycle model: the selected cycles drawn as the sum of their fitted sinusoids over
// the source range and ProjectionBars beyond it.
class TQVFunctionCyclesTrig : public TQVFunctionCycles {
  public:
    explicit TQVFunctionCyclesTrig(FunctionHost& host) : TQVFunctionCycles(host) {}

    void Recompute(const SourceValues& source) override;

    std::span<const double> CycleFits() const { return fits_; }
    // Indices of the cycles drawn by the last run.
    std::span<const int> SelectedCycles() const { return selected_; }

  private:
    void DrawSelectedCycles(const SourceValues& source);
    void ScoreTrigFits(int n);

    bool trigBusy_ = false;
    std::vector<double> fits_;
    std::vector<int> selected_;
};

}  // namespace qv
