#pragma once

#include <functional>
#include <utility>

class QPainter;
class TQVFunctionSeries;
class TQVSeries;

// What a function series computes (internal to src/plot).
class TQVFunctionCalculation {
  public:
    virtual ~TQVFunctionCalculation() = default;
    // Writes the output (and companions) anew from the source; the output is already cleared.
    virtual void Recompute(const TQVSeries& source) = 0;
    virtual void PaintBefore(QPainter&) {}
};

// A computation handed over by the series' owner: from the source's value lists to the output
// lines.
class TQVComputedCalculation : public TQVFunctionCalculation {
  public:
    using Compute = std::function<void(const TQVSeries&, TQVFunctionSeries&)>;
    TQVComputedCalculation(TQVFunctionSeries& output, Compute compute)
        : output_(output), compute_(std::move(compute)) {}
    void Recompute(const TQVSeries& source) override { compute_(source, output_); }

  private:
    TQVFunctionSeries& output_;
    Compute compute_;
};
