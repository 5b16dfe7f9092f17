#include "analysis/trigcutscorer.h"

#include "analysis/cutscan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analysistestsupport.h"

namespace qv {
namespace {

// Two cycles of 32 and 21 bars on a rising line, with a little noise.
std::vector<double> CyclesOnATrend(int n) {
    std::vector<double> values = test::RandomWalk(n, 5, 0);
    for (int i = 0; i < n; ++i) {
        values[i] = 100 + 0.03 * i + 4 * std::sin(2 * std::numbers::pi * i / 32 + 0.3) +
                    2.5 * std::sin(2 * std::numbers::pi * i / 21 + 1.1) + 0.05 * values[i];
    }
    return values;
}

void ExpectSameScore(const ProjectionScore& fast, const ProjectionScore& model) {
    EXPECT_EQ(fast.cut, model.cut);
    EXPECT_EQ(ScoreStatusName(fast.status), ScoreStatusName(model.status));
    EXPECT_EQ(fast.barsScored, model.barsScored);
    EXPECT_EQ(fast.directionHits, model.directionHits);
    EXPECT_EQ(fast.horizonHit, model.horizonHit);
    EXPECT_EQ(fast.projectedTurns, model.projectedTurns);
    EXPECT_EQ(fast.matchedTurns, model.matchedTurns);
    EXPECT_EQ(fast.correlationBars, model.correlationBars);
    // The spectrum carried from cut to cut differs from a fresh scan by rounding only (see
    // CutScan); the correlation of nearly equal lines, by as little.
    EXPECT_NEAR(fast.correlation, model.correlation, 1e-9);
}

// The carried smoothing and spectrum against a fresh smoothing and scan of every cut: within
// 1e-12 of the price level and of the largest amplitude (measured: some 1e-14). Across 225
// values (the smoothing keeps one harmonic more) and 1024 (the padded length doubles) both are
// taken afresh; periods that a longer cut reaches first are summed in full.
TEST(CutScan, MatchesAFreshScanAtEveryCut) {
    const std::vector<double> closes = test::RandomWalk(1100, 17);
    CutScan carried;
    double worstSmooth = 0, worstFit = 0;
    for (const auto& [from, to] : {std::pair{200, 240}, std::pair{1000, 1060}}) {
        for (int n = from; n <= to; ++n) {
            SCOPED_TRACE(n);
            const std::span<const double> values(closes.data(), n);
            carried.Update(values);
            const std::vector<double> smooth = ScanSmoothing(values);
            ASSERT_EQ(carried.Smooth().size(), smooth.size());
            ASSERT_EQ(carried.Detrended().size(), smooth.size());
            std::vector<double> detrended(n);
            for (int i = 0; i < n; ++i) {
                detrended[i] = values[i] - smooth[i];
                worstSmooth = std::max({worstSmooth, std::abs(carried.Smooth()[i] - smooth[i]),
                                        std::abs(carried.Detrended()[i] - detrended[i])});
            }
            const Spectrum fresh = ScanAmplitudes(detrended);
            const Spectrum fast = carried.Amplitudes();
            ASSERT_EQ(fast.amp.size(), fresh.amp.size());
            const double largest = *std::max_element(fresh.amp.begin(), fresh.amp.end());
            for (std::size_t p = 0; p < fresh.amp.size(); ++p) {
                worstFit = std::max({worstFit, std::abs(fast.a[p] - fresh.a[p]) / largest,
                                     std::abs(fast.b[p] - fresh.b[p]) / largest});
            }
        }
    }
    EXPECT_LT(worstSmooth / 100, 1e-12);  // the walk stays near 100
    EXPECT_LT(worstFit, 1e-12);
    std::printf("largest differences: smoothing %g, fit %g of the largest amplitude\n", worstSmooth,
                worstFit);
}

// Prices in whole cents: equal closes, as price files have them.
std::vector<double> InCents(std::vector<double> values) {
    for (double& value : values) {
        value = std::round(value * 100) / 100;
    }
    return values;
}

struct Series {
    std::string name;
    std::vector<double> closes;
    int from;
    int to;
};

// The scorer against a fresh model run at each cut (ScoreCut), cut by cut, in every mode.
TEST(TrigCutScorer, ScoresEveryCutAsAFreshModelDoes) {
    const Series series[] = {
        {"random walk, 2000 bars", test::RandomWalk(2000, 3), 1979, 1998},
        {"random walk in cents, 2000 bars", InCents(test::RandomWalk(2000, 6, 20)), 1979, 1998},
        {"cycles on a trend, 700 bars", CyclesOnATrend(700), 600, 640},
        {"cycles on a trend in cents", InCents(CyclesOnATrend(1500)), 1400, 1440},
        // the smoothing keeps 3 harmonics below 225 bars and 4 from 225 on
        {"random walk across 225 bars", test::RandomWalk(300, 8), 215, 235},
        // the padded length doubles from 512 to 1024 at 512 bars
        {"random walk across 512 bars", test::RandomWalk(600, 9), 505, 520},
        // the first cuts see fewer than 56 bars; the last has no bar after it
        {"short random walk", test::RandomWalk(80, 4), 50, 79},
    };
    for (const Series& s : series) {
        for (const TQVCycles mode : {qvcAll, qvcMini, qvcBartAll, qvcBartTrade, qvcBartTrend}) {
            SCOPED_TRACE(s.name + ", " + std::string(CyclesName(mode)));
            ProjectionSettings settings;
            settings.mode = mode;
            const std::vector<ProjectionScore> fast =
                TrigCutScorer(settings).ScoreCuts(s.closes, s.from, s.to);
            ASSERT_EQ(fast.size(), static_cast<std::size_t>(s.to - s.from + 1));
            for (int cut = s.from; cut <= s.to; ++cut) {
                SCOPED_TRACE(cut);
                ExpectSameScore(fast[cut - s.from], ScoreCut(s.closes, cut, settings));
            }
        }
    }
}

TEST(TrigCutScorer, SettingsBeyondThePresetsAsAFreshModel) {
    const std::vector<double> closes = test::RandomWalk(900, 21);
    ProjectionSettings threshold;
    threshold.mode = qvcMini;
    threshold.periodThreshold = 45;
    ProjectionSettings custom;
    custom.mode = qvcCustom;
    ProjectionSettings longHorizon;  // beyond the 80 projected bars near the first cuts
    longHorizon.horizon = 120;
    for (const ProjectionSettings& settings : {threshold, custom, longHorizon}) {
        const std::vector<ProjectionScore> fast =
            TrigCutScorer(settings).ScoreCuts(closes, 700, 720);
        for (int cut = 700; cut <= 720; ++cut) {
            SCOPED_TRACE(cut);
            ExpectSameScore(fast[cut - 700], ScoreCut(closes, cut, settings));
        }
    }
}

TEST(TrigCutScorer, StatusesWithoutAProjection) {
    // A flat price has no cycle: nothing is projected. A cut needs 56 bars to be analysed and at
    // least one known bar after it.
    const std::vector<double> flat(200, 50.0);
    ProjectionSettings settings;
    const std::vector<ProjectionScore> flatScores = TrigCutScorer(settings).ScoreCuts(flat, 54, 56);
    EXPECT_EQ(flatScores[0].status, ScoreStatus::TooFewBars);    // 55 bars seen
    EXPECT_EQ(flatScores[1].status, ScoreStatus::NoProjection);  // 56 bars seen
    EXPECT_EQ(flatScores[2].status, ScoreStatus::NoProjection);

    const std::vector<double> walk = test::RandomWalk(300, 2);
    const std::vector<ProjectionScore> edge = TrigCutScorer(settings).ScoreCuts(walk, 298, 299);
    EXPECT_EQ(edge[0].status, ScoreStatus::Scored);
    EXPECT_EQ(edge[0].barsScored, 1);
    EXPECT_EQ(edge[1].status, ScoreStatus::NoBarsKnown);

    settings.horizon = 81;  // one bar beyond the projection
    const std::vector<ProjectionScore> beyond = TrigCutScorer(settings).ScoreCuts(walk, 200, 200);
    EXPECT_EQ(beyond[0].status, ScoreStatus::NoProjection);
}

}  // namespace
}  // namespace qv
