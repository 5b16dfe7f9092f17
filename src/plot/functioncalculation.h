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
    // Writes the output (and companions) from the source. The lines are cleared before, unless
    // the calculation keeps them (KeepsLines) and they were not cleared since its last call.
    virtual void Recompute(const TQVSeries& source) = 0;
    virtual void PaintBefore(QPainter&) {}
    // Whether the calculation updates the lines it wrote before rather than writing them anew.
    virtual bool KeepsLines() const { return false; }
    // The series emptied the lines (the first call, another source, an empty source).
    virtual void LinesCleared() {}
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

// A computation handed over by the series' owner that keeps the output lines between calls and
// brings them up to date itself; it is told whether the lines start empty.
class TQVUpdatingCalculation : public TQVFunctionCalculation {
  public:
    using Update = std::function<void(const TQVSeries&, TQVFunctionSeries&, bool restart)>;
    TQVUpdatingCalculation(TQVFunctionSeries& output, Update update)
        : output_(output), update_(std::move(update)) {}
    void Recompute(const TQVSeries& source) override {
        update_(source, output_, restart_);
        restart_ = false;
    }
    bool KeepsLines() const override { return true; }
    void LinesCleared() override { restart_ = true; }

  private:
    TQVFunctionSeries& output_;
    Update update_;
    bool restart_ = true;
};
