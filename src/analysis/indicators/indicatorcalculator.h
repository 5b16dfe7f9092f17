#pragma once

#include <cstddef>
#include <vector>

#include "analysis/indicators/indicatorline.h"

namespace qv {

// How a line changed in the last Compute or Update: first `dropped` points left its front, then
// its first `kept` points stayed as they were; every point from `kept` on is new or rewritten.
// A chart series follows by deleting `dropped` points at its front, cutting itself to `kept`
// points and appending the line's points from `kept` on.
struct LineChange {
    std::size_t dropped = 0;
    std::size_t kept = 0;
    friend bool operator==(const LineChange&, const LineChange&) = default;
};

// A standard indicator that follows a live series. Compute works every line out from the bars.
// Update does the same work only where the bars changed: it compares them with the bars of the
// previous call (bar positions and the values the indicator reads), so that a tick (the newest
// bar changed) rewrites the last point, a new bar appends one, and bars dropped at the front of
// the window drop the points they carried (an indicator that runs from the first bar on, an
// exponential average, starts again then). The lines equal Compute's exactly: each point is
// worked out by the same code, from the same previous point, whichever way it came.
class IndicatorCalculator {
  public:
    virtual ~IndicatorCalculator() = default;

    void Compute(const BarValues& bars) { Recompute(bars, /*reuse=*/false); }
    void Update(const BarValues& bars) { Recompute(bars, /*reuse=*/true); }

    std::size_t LineCount() const { return shown_; }
    const IndicatorLine& Line(std::size_t line) const { return lines_[line]; }
    const LineChange& Change(std::size_t line) const { return changes_[line]; }
    // Bars whose points the last call worked out (the others were kept).
    std::size_t ComputedBars() const { return computedBars_; }

  protected:
    // The bar values an indicator reads besides the positions.
    enum Field : unsigned { Open = 1, High = 2, Low = 4, Close = 8 };

    // firstBars: for each line (the shown ones first, then any the indicator keeps for itself),
    // the bar of its first point; a line has a point at every bar from there to the newest.
    // fromFirstBar: every point depends on the bars from the first one on (a recursive average),
    // so bars dropped at the front change them all.
    IndicatorCalculator(unsigned fields, bool fromFirstBar, std::vector<int> firstBars,
                        std::size_t shown);

    // Appends to every line the points of bars[first ..]; the lines hold the points of the bars
    // before `first`.
    virtual void ComputeFrom(const BarValues& bars, int first) = 0;
    IndicatorLine& LineAt(std::size_t line) { return lines_[line]; }

  private:
    void Recompute(const BarValues& bars, bool reuse);
    // Bars at the front of the previous call's that are gone, or -1 when the bars do not continue
    // them.
    int DroppedBars(const BarValues& bars) const;
    // How many bars from the front, after `dropped` old ones, are the same as before.
    int SameBars(const BarValues& bars, int dropped) const;
    // The spans read: x and the fields, cut to the shortest of them.
    BarValues ReadSpans(const BarValues& bars) const;
    // Keeps a copy of the bars, given that the first `same` of them are the previous ones after
    // `dropped` (-1: none is).
    void Remember(const BarValues& bars, int dropped, int same);

    unsigned fields_;
    bool fromFirstBar_;
    std::vector<int> firstBars_;
    std::size_t shown_;
    std::vector<IndicatorLine> lines_;
    std::vector<LineChange> changes_;
    std::size_t computedBars_ = 0;
    // The bars of the previous call (the fields read only).
    std::vector<double> x_, open_, high_, low_, close_;
};

}  // namespace qv
