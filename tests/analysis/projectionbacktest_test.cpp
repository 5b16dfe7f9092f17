#include "analysis/projectionbacktest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysistestsupport.h"

namespace qv {
namespace {

// Two cycles of 32 and 21 bars on a rising line: a series the cycle models can describe fully.
std::vector<double> PureCycles(int n) {
    std::vector<double> values(n);
    for (int i = 0; i < n; ++i) {
        values[i] = 100 + 0.03 * i + 4 * std::sin(2 * std::numbers::pi * i / 32 + 0.3) +
                    2.5 * std::sin(2 * std::numbers::pi * i / 21 + 1.1);
    }
    return values;
}

ProjectionSettings Settings(CycleModel model, TQVCycles mode = qvcAll) {
    ProjectionSettings settings;
    settings.model = model;
    settings.mode = mode;
    return settings;
}

TEST(ProjectionBackTest, PureCyclesScoreNearPerfect) {
    // Measured over cuts 300 .. 459 of 700 bars. Bartels All keeps the two cycles and drops the
    // side peaks of the scan: about 0.97 of the directions and r about 0.997 for both models,
    // and about 0.9 of the turning points (a shallow extremum of the sum can shift or vanish with
    // a small error). All Cycles adds the side peaks to the projection, which costs it (about
    // 0.84 and 0.91 for the sinusoids, 0.93 and 0.96 for the average shapes) but leaves it far
    // above chance.
    struct Case {
        CycleModel model;
        TQVCycles mode;
        double direction;
        double horizon;
        double turns;
        double correlation;
    };
    const Case cases[] = {
        {CycleModel::Trig, qvcBartAll, 0.95, 0.95, 0.85, 0.99},
        {CycleModel::Array, qvcBartAll, 0.95, 0.95, 0.85, 0.99},
        {CycleModel::Trig, qvcAll, 0.75, 0.85, 0.75, 0.85},
        {CycleModel::Array, qvcAll, 0.85, 0.9, 0.75, 0.92},
    };
    const std::vector<double> closes = PureCycles(700);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "model " << static_cast<int>(c.model) << ", mode " << CyclesName(c.mode));
        const ProjectionScores scores = ScoreCuts(closes, 300, 459, Settings(c.model, c.mode));
        const ScoreSummary& summary = scores.summary;
        EXPECT_EQ(summary.scoredCuts, 160);
        EXPECT_EQ(summary.barsScored, 160 * 80);
        EXPECT_GE(summary.directionHitRate, c.direction);
        EXPECT_GE(summary.horizonHitRate, c.horizon);
        EXPECT_GE(summary.turnHitRate, c.turns);
        EXPECT_GT(summary.projectedTurns, 160 * 4);  // about two peaks and two troughs a cut
        EXPECT_GE(summary.correlation, c.correlation);
        EXPECT_EQ(summary.correlationBars, 160 * 80);
    }
}

TEST(ProjectionBackTest, RandomWalksScoreAtChance) {
    // 200 independent walks, each cut at bar 299 and scored over 80 bars. The sign of a walk's
    // change persists from bar to bar, so one cut's 80 directions count little more than one
    // sample: per-cut hit rates spread with a standard deviation of about 0.25, the mean of 200
    // with about 0.018, and the tolerance is more than three of those. Likewise for r (per cut
    // about 0.3, so 0.021 for the mean) and the horizon hit (a coin: 0.035). An actual turning
    // point of a walk lies within 3 bars of a given bar about 63 % of the time (simulated), less
    // when each can be matched once: chance for these projections' turning points is about 0.6.
    for (const CycleModel model : {CycleModel::Trig, CycleModel::Array}) {
        SCOPED_TRACE(static_cast<int>(model));
        std::vector<ProjectionScore> scores;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            scores.push_back(ScoreCut(test::RandomWalk(380, seed), 299, Settings(model)));
        }
        const ScoreSummary summary = Summarise(scores);
        EXPECT_EQ(summary.scoredCuts, 200);
        EXPECT_NEAR(summary.directionHitRate, 0.5, 0.06);
        EXPECT_NEAR(summary.horizonHitRate, 0.5, 0.11);
        EXPECT_NEAR(summary.correlation, 0, 0.08);
        EXPECT_NEAR(summary.turnHitRate, 0.6, 0.08);
    }
}

TEST(ProjectionBackTest, CutsTooEarlyOrAtTheLastBar) {
    // At 57 bars the scan covers periods 9 .. 14 only; on this walk their amplitudes have no
    // interior peak, so no cycle is found. A flat price has no cycle at all.
    const std::vector<double> walk = test::RandomWalk(100, 1);
    const std::vector<double> flat(300, 100.0);
    const std::vector<double> closes = PureCycles(400);
    struct Case {
        const char* what;
        const std::vector<double>& closes;
        int cut;
        ScoreStatus status;
    };
    const Case cases[] = {
        {"fewer bars than the scan needs", closes, ScanMinPoints - 2, ScoreStatus::TooFewBars},
        {"no cycle found yet", walk, ScanMinPoints, ScoreStatus::NoProjection},
        {"flat price", flat, 200, ScoreStatus::NoProjection},
        {"cut at the last bar", closes, 399, ScoreStatus::NoBarsKnown},
        {"cut beyond the series", closes, 400, ScoreStatus::NoBarsKnown},
    };
    for (const CycleModel model : {CycleModel::Trig, CycleModel::Array}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", model " << static_cast<int>(model));
            const ProjectionScore score = ScoreCut(c.closes, c.cut, Settings(model));
            EXPECT_EQ(score.status, c.status);
            EXPECT_EQ(score.cut, c.cut);
            EXPECT_EQ(score.barsScored, 0);
            EXPECT_EQ(score.directionHitRate, 0);
            EXPECT_EQ(score.correlation, 0);
        }
        // The first cut the model can analyse, and the last bars scoring fewer bars.
        EXPECT_EQ(ScoreCut(closes, ScanMinPoints - 1, Settings(model)).status, ScoreStatus::Scored);
        EXPECT_EQ(ScoreCut(closes, 397, Settings(model)).barsScored, 2);
    }
}

TEST(ProjectionBackTest, ScoresTheLinesOfTheModelAChartWouldDraw) {
    // A chart cut at bar 250 runs its box on bars 0 .. 250 and scores what the box drew.
    const std::vector<double> closes = test::RandomWalk(400, 7);
    const test::Source seen(std::vector<double>(closes.begin(), closes.begin() + 251));
    ProjectionSettings settings = Settings(CycleModel::Trig, qvcBartTrade);
    settings.horizon = 50;

    CollectingHost trigHost;
    TQVFunctionCyclesTrig trig(trigHost);
    trig.SetCycles(qvcBartTrade);
    trig.Recompute(seen.View());
    const ProjectionScore byTrig =
        ScoreProjection(closes, 250, {trig.SmoothValues(), trigHost.y}, 50);

    CollectingHost arrayHost;
    TQVFunctionCyclesArray array(arrayHost, arrayHost);
    array.SetCycles(qvcBartTrade);
    array.Recompute(seen.View());
    const ProjectionScore byArray =
        ScoreProjection(closes, 250, {array.SmoothValues(), arrayHost.y}, 50);

    for (const auto& [model, expected] :
         {std::pair{CycleModel::Trig, byTrig}, std::pair{CycleModel::Array, byArray}}) {
        settings.model = model;
        const ProjectionScore score = ScoreCut(closes, 250, settings);
        EXPECT_EQ(score.status, ScoreStatus::Scored);
        EXPECT_EQ(score.barsScored, 50);
        EXPECT_EQ(score.directionHits, expected.directionHits);
        EXPECT_EQ(score.horizonHit, expected.horizonHit);
        EXPECT_EQ(score.projectedTurns, expected.projectedTurns);
        EXPECT_EQ(score.matchedTurns, expected.matchedTurns);
        EXPECT_EQ(score.correlation, expected.correlation);
    }
}

TEST(ProjectionBackTest, ScoreCutsWalksEveryCutInOrder) {
    const std::vector<double> closes = PureCycles(200);
    const ProjectionScores scores = ScoreCuts(closes, 50, 199, Settings(CycleModel::Trig));
    ASSERT_EQ(scores.cuts.size(), 150u);
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(scores.cuts[i].cut, 50 + i);
    }
    EXPECT_EQ(scores.cuts[ScanMinPoints - 2 - 50].status, ScoreStatus::TooFewBars);
    EXPECT_NE(scores.cuts[ScanMinPoints - 1 - 50].status, ScoreStatus::TooFewBars);
    EXPECT_EQ(scores.cuts.back().status, ScoreStatus::NoBarsKnown);
    EXPECT_EQ(scores.summary.cuts, 150);
    EXPECT_GT(scores.summary.scoredCuts, 140);
    EXPECT_TRUE(ScoreCuts(closes, 10, 9, Settings(CycleModel::Trig)).cuts.empty());
}

}  // namespace
}  // namespace qv
