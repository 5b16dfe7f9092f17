#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

// How well a cycle projection made at a cut bar b did over the bars after b that are known.
//
// Bars are indexed by their position (0 = oldest). The model saw bars 0 .. b and projected the
// bars after b. Over the scored bars b+1 .. b+H', H' = min(horizon, last bar - b):
//   P[h] = the model's output at bar b+h (P[0] is its value at the cut bar itself);
//   A[h] = the actual close detrended the way the model detrends its input. For h <= 0 that is
//          close[b+h] - smooth[b+h], the model's own detrended value; for h > 0 the model's
//          smooth line is continued from smooth[b] with the slope s of the least-squares line
//          through the closes of bars 0 .. b: A[h] = close[b+h] - smooth[b] - s*h. Nothing after
//          b enters the detrending.
// sgn(v) is -1, 0 or +1.
//
// Direction: for each h = 1 .. H' a hit when sgn(P[h] - P[0]) = sgn(A[h] - A[0]), the projected
// change since the cut against the actual one. The horizon hit is the same test at h = H'.
//
// Turning points: a peak (trough) of a series at i is a value strictly above (below) every other
// value of the series within i-k .. i+k, k = TurnTolerance, a window that must lie inside the
// values known (bars 0 .. b+H' for A; P holds the model's output from bar 0 on). The projected
// turning points scored are those of P at 1 <= h <= H' - 2k, so that every actual one that could
// confirm them is known. Taking them in time order, each is matched by the earliest actual
// turning point of A of the same kind, not matched before, at a j with |j - h| <= k. Hit rate =
// matched / projected. Chance is not 0.5: on a random walk about 0.5 to 0.6 of the projected
// turning points are matched (the more of them a projection has, the fewer each can find).
//
// Correlation: Pearson's r of P[1 .. H'] and A[1 .. H'] when H' >= MinCorrelationBars and
// neither side is constant; otherwise 0 and not counted (correlationBars = 0).
//
// Every rate is 0 when it has nothing to count; no measure is ever NaN.
inline constexpr int TurnTolerance = 3;
inline constexpr int MinCorrelationBars = 3;

enum class ScoreStatus : std::uint8_t {
    Scored,        // at least one bar after the cut is known and the model projected
    NoBarsKnown,   // the cut is the last known bar (or the horizon is empty)
    TooFewBars,    // the model saw fewer bars than it needs to look for cycles
    NoProjection,  // the model drew nothing: no cycle selected, or its arithmetic failed
};

// "scored", "no-bars-known", "too-few-bars", "no-projection".
std::string_view ScoreStatusName(ScoreStatus status);

struct ProjectionScore {
    int cut = 0;
    ScoreStatus status = ScoreStatus::NoBarsKnown;
    int barsScored = 0;  // H'; 0 unless Scored
    int directionHits = 0;
    double directionHitRate = 0;  // directionHits / barsScored
    bool horizonHit = false;
    int projectedTurns = 0;
    int matchedTurns = 0;
    double turnHitRate = 0;  // matchedTurns / projectedTurns
    double correlation = 0;
    int correlationBars = 0;  // H' when the correlation was computed, else 0
};

// What a cycle model produced when it saw bars 0 .. cut: its SmoothValues() and the y values of
// its output. A model that selected no cycle projects nothing: pass an empty projection then
// (Cycles-Array still draws a line of zeros).
struct CutProjection {
    std::span<const double> smooth;      // its smooth line, bars 0 .. cut
    std::span<const double> projection;  // its output, bars 0 .. cut and the projected bars
};

// The earliest bar whose model values ScoreProjection reads for a cut (the latest is the last bar
// scored): the turning-point windows reach 2k - 1 bars before the cut.
int FirstBarRead(int cut);

// Scores `model` against closes (every known bar, including those after the cut). A model whose
// lines are shorter than the bars they must cover scores as NoProjection.
ProjectionScore ScoreProjection(std::span<const double> closes, int cut, const CutProjection& model,
                                int horizon);

// Means over several cuts, each weighted by what it counted: direction hits over all compared
// bars, matched over all projected turning points, horizon hits over the scored cuts, and the
// correlations weighted by their correlationBars.
struct ScoreSummary {
    int cuts = 0;
    int scoredCuts = 0;
    int barsScored = 0;
    int directionHits = 0;
    double directionHitRate = 0;
    int horizonHits = 0;
    double horizonHitRate = 0;
    int projectedTurns = 0;
    int matchedTurns = 0;
    double turnHitRate = 0;
    int correlationBars = 0;
    double correlation = 0;
};

ScoreSummary Summarise(std::span<const ProjectionScore> scores);

}  // namespace qv
