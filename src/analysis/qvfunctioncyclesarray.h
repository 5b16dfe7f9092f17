#pragma once

#include <span>
#include <vector>

#include "analysis/qvfunctioncycles.h"

namespace qv {

// The smoothing line a Cycles-Array function owns beside its output series.
class SmoothLineHost {
  public:
    virtual ~SmoothLineHost() = default;
    // Puts the line on the output's chart, axes and draw handlers.
    virtual void AttachSmoothLine() = 0;
    virtual void ClearSmoothLine() = 0;
    virtual void AssignSmoothLine(std::span<const double> x, std::span<const double> y) = 0;
};

// Empirical cycle model: each detected cycle is described by its average shape (the detrended
// prices folded at its period and averaged phase by phase), peeled off shortest first. The
// selected shapes are summed over the source range and repeated ProjectionBars beyond it; the
// smoothing line is the Fourier smoothing of that sum with SmoothHarmonics harmonics.
class TQVFunctionCyclesArray : public TQVFunctionCycles {
  public:
    static constexpr int SmoothHarmonics = 40;

    TQVFunctionCyclesArray(FunctionHost& host, SmoothLineHost& smoothLine);

    void Recompute(const SourceValues& source) override;
    void Clear() override;

    // Amplitude of each cycle's shape in percent of the detrended prices' standard deviation.
    std::span<const double> CycleAmpPct() const { return ampPct_; }
    std::span<const double> CycleFits() const { return fits_; }
    // Per cycle, its shape repeated over the source range and the projection.
    const std::vector<std::vector<double>>& CycleCurves() const { return curves_; }
    std::span<const int> SelectedCycles() const { return selected_; }
    // The last smoothing line computed (kept when a later run selects nothing).
    std::span<const double> SmoothLine() const { return smoothLine_; }

  private:
    void BuildCycleCurves(int n);

    SmoothLineHost& smoothHost_;
    bool arrayBusy_ = false;
    std::vector<double> ampPct_;
    std::vector<double> fits_;
    std::vector<std::vector<double>> curves_;
    std::vector<int> selected_;
    std::vector<double> smoothLine_;
};

// Phase averages of values folded at `period`, starting at the oldest value: entry t is the mean
// of values[t], values[t + period], ... (the first size % period entries average one more value).
std::vector<double> PhaseAverages(std::span<const double> values, int period);

}  // namespace qv
