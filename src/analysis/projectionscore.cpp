/*
 * Measures how well a cycle projection made at a cut followed the known closes after it, and sums
 * such measures over cuts. ScoreProjection detrends the closes the way the model does and fills
 * two series indexed relative to the cut. It then counts direction hits, turning points matched by
 * ScoreTurns through TurnAt, and Pearson's r. Summarise pools the counts of several cuts. The
 * helpers return 0 rather than NaN or infinity, so every rate stays finite.
 */
#include "analysis/projectionscore.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

std::string_view ScoreStatusName(ScoreStatus status) {
    switch (status) {
        case ScoreStatus::Scored:
            return "scored";
        case ScoreStatus::NoBarsKnown:
            return "no-bars-known";
        case ScoreStatus::TooFewBars:
            return "too-few-bars";
        case ScoreStatus::NoProjection:
            return "no-projection";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

namespace {

int Sign(double value) {
    // Gives -1, 0 or +1; a NaN compares false both ways and gives 0.
    return (value > 0) - (value < 0);
}

double Rate(int count, int of) {
    // A count over nothing is 0, e.g. Rate(3, 0) = 0.
    return of > 0 ? static_cast<double>(count) / of : 0;
}

// Slope of the least-squares line through values[i] at i = 0 .. size-1; 0 for a single value.
double LeastSquaresSlope(std::span<const double> values) {
    const double n = static_cast<double>(values.size());
    if (values.size() < 2) {
        return 0;
    }
    // The x values are 0 .. n-1, so their mean is (n - 1) / 2, e.g. 2 for n = 5.
    const double meanX = (n - 1) / 2;
    double meanY = 0;
    for (double v : values) {
        meanY += v;
    }
    meanY /= n;
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double dx = static_cast<double>(i) - meanX;
        sxy += dx * (values[i] - meanY);
        sxx += dx * dx;
    }
    const double slope = sxy / sxx;
    // sxx > 0 once there are two values, so only non-finite inputs reach the fallback of 0.
    return std::isfinite(slope) ? slope : 0;
}

bool Constant(std::span<const double> values) {
    // Callers pass at least MinCorrelationBars values, so the range is never empty.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *low == *high;
}

// Pearson's r, clamped to [-1, 1] against rounding; 0 when it cannot be computed.
double Correlation(std::span<const double> x, std::span<const double> y) {
    // Callers pass spans of equal length.
    const double n = static_cast<double>(x.size());
    double meanX = 0, meanY = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        meanX += x[i];
        meanY += y[i];
    }
    meanX /= n;
    meanY /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double dx = x[i] - meanX;
        const double dy = y[i] - meanY;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    // A constant side makes sxx or syy 0, and the division gives a non-finite r, which is mapped
    // to 0.
    const double r = sxy / std::sqrt(sxx * syy);
    return std::isfinite(r) ? std::clamp(r, -1.0, 1.0) : 0;
}

// Values indexed by h relative to the cut, from `first` (<= 0) to `last`.
class Offsets {
  public:
    // first = -5 and last = 7 give 13 values, with h = 0 stored at index 5.
    Offsets(int first, int last) : first_(first), values_(last - first + 1) {}
    double& operator[](int h) { return values_[h - first_]; }
    double operator[](int h) const { return values_[h - first_]; }
    int First() const { return first_; }
    int Last() const { return first_ + static_cast<int>(values_.size()) - 1; }
    std::span<const double> Range(int from, int to) const {
        return std::span<const double>(values_).subspan(from - first_, to - from + 1);
    }

  private:
    int first_;
    std::vector<double> values_;
};

enum class Turn { None, Peak, Trough };

// Strict extremum of the window i-k .. i+k, which must lie inside the values held.
Turn TurnAt(const Offsets& values, int i) {
    // With First() = -5 and k = 3, the earliest bar that can be a turn is -2.
    if (i - TurnTolerance < values.First() || i + TurnTolerance > values.Last()) {
        return Turn::None;
    }
    bool peak = true, trough = true;
    for (int m = i - TurnTolerance; m <= i + TurnTolerance; ++m) {
        if (m != i) {
            // Both tests are strict, so a value equal to a neighbour is neither a peak nor a
            // trough, and flat tops count as no turn.
            peak = peak && values[i] > values[m];
            trough = trough && values[i] < values[m];
        }
    }
    return peak ? Turn::Peak : trough ? Turn::Trough : Turn::None;
}

void ScoreTurns(const Offsets& p, const Offsets& a, int bars, ProjectionScore& score) {
    // One flag per actual offset, so each actual turn confirms at most one projected turn.
    std::vector<bool> taken(a.Last() - a.First() + 1, false);
    // Stopping at bars - 2k keeps the actual windows inside the known values: for bars = 10, h ≤
    // 4, j ≤ 7 and TurnAt(a, 7) reads up to 10. With fewer than 7 bars no turn is scored.
    for (int h = 1; h <= bars - 2 * TurnTolerance; ++h) {
        const Turn turn = TurnAt(p, h);
        if (turn == Turn::None) {
            continue;
        }
        ++score.projectedTurns;
        // Its own window lies inside the values held, so every j below does too.
        for (int j = h - TurnTolerance; j <= h + TurnTolerance; ++j) {
            // Searching j upward takes the earliest unmatched actual turn of the same kind.
            if (!taken[j - a.First()] && TurnAt(a, j) == turn) {
                taken[j - a.First()] = true;
                ++score.matchedTurns;
                break;
            }
        }
    }
    score.turnHitRate = Rate(score.matchedTurns, score.projectedTurns);
}

}  // namespace

int FirstBarRead(int cut) {
    // The turn windows reach 2k - 1 = 5 bars before the cut, clamped at bar 0: a cut of 20 gives
    // 15, a cut of 3 gives 0.
    return cut - std::min(cut, 2 * TurnTolerance - 1);
}

ProjectionScore ScoreProjection(std::span<const double> closes, int cut, const CutProjection& model,
                                int horizon) {
    ProjectionScore score;
    score.cut = cut;
    const int last = static_cast<int>(closes.size()) - 1;
    // The default status is NoBarsKnown.
    if (cut < 0 || cut >= last || horizon < 1) {
        return score;  // NoBarsKnown
    }
    // This is H', e.g. 8 when the horizon is 20 and only 8 bars follow the cut.
    const int bars = std::min(horizon, last - cut);
    // The smooth line is read only up to the cut; the projection must also cover every scored bar.
    if (model.smooth.size() < static_cast<std::size_t>(cut) + 1 ||
        model.projection.size() < static_cast<std::size_t>(cut + bars) + 1) {
        score.status = ScoreStatus::NoProjection;
        return score;
    }

    // Only closes up to the cut enter the slope, so nothing after the cut shapes the detrending.
    const double slope = LeastSquaresSlope(closes.first(cut + 1));
    // The earliest bar a turning-point window can reach: k before a match k before h = 1.
    const int first = FirstBarRead(cut) - cut;
    Offsets actual(first, bars);
    Offsets projected(first, bars);
    for (int h = first; h <= bars; ++h) {
        actual[h] = h <= 0 ? closes[cut + h] - model.smooth[cut + h]
                           : closes[cut + h] - model.smooth[cut] - slope * h;
        projected[h] = model.projection[cut + h];
    }

    score.status = ScoreStatus::Scored;
    score.barsScored = bars;
    for (int h = 1; h <= bars; ++h) {
        // Both sides are compared as change since the cut, so a constant offset between P and A
        // does not matter.
        const bool hit = Sign(projected[h] - projected[0]) == Sign(actual[h] - actual[0]);
        score.directionHits += hit ? 1 : 0;
        if (h == bars) {
            score.horizonHit = hit;
        }
    }
    score.directionHitRate = Rate(score.directionHits, bars);

    ScoreTurns(projected, actual, bars, score);

    const std::span<const double> p = projected.Range(1, bars);
    const std::span<const double> a = actual.Range(1, bars);
    // A constant side has no defined r, so correlationBars stays 0 and the cut adds no weight to
    // the summary.
    if (bars >= MinCorrelationBars && !Constant(p) && !Constant(a)) {
        score.correlation = Correlation(p, a);
        score.correlationBars = bars;
    }
    return score;
}

ScoreSummary Summarise(std::span<const ProjectionScore> scores) {
    ScoreSummary summary;
    // The sum of r × correlationBars; cuts without a correlation add 0 to both it and its divisor.
    double weightedCorrelation = 0;
    for (const ProjectionScore& score : scores) {
        ++summary.cuts;
        // Unscored cuts count only in cuts.
        if (score.status != ScoreStatus::Scored) {
            continue;
        }
        ++summary.scoredCuts;
        summary.barsScored += score.barsScored;
        summary.directionHits += score.directionHits;
        summary.horizonHits += score.horizonHit ? 1 : 0;
        summary.projectedTurns += score.projectedTurns;
        summary.matchedTurns += score.matchedTurns;
        summary.correlationBars += score.correlationBars;
        weightedCorrelation += score.correlation * score.correlationBars;
    }
    summary.directionHitRate = Rate(summary.directionHits, summary.barsScored);
    summary.horizonHitRate = Rate(summary.horizonHits, summary.scoredCuts);
    summary.turnHitRate = Rate(summary.matchedTurns, summary.projectedTurns);
    summary.correlation =
        summary.correlationBars > 0 ? weightedCorrelation / summary.correlationBars : 0;
    return summary;
}

}  // namespace qv
