#include "analysis/projectionscore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace qv {
namespace {

// A cut at bar 5 of a flat history (trend slope 0) whose detrended values, and the model's output,
// are given per bar from 5 before the cut on: actual[i] and projection[i] belong to h = i - 5.
struct Scenario {
    static constexpr int Cut = 5;
    std::vector<double> closes;
    std::vector<double> smooth;
    std::vector<double> projection;

    Scenario(const std::vector<double>& actual, std::vector<double> output)
        : projection(std::move(output)) {
        // Flat closes up to the cut, so the smooth line carries the detrended values there.
        for (int i = 0; i <= Cut; ++i) {
            closes.push_back(0);
            smooth.push_back(-actual[i]);
        }
        for (std::size_t i = Cut + 1; i < actual.size(); ++i) {
            closes.push_back(actual[i] + smooth[Cut]);
        }
    }
    ProjectionScore Score(int horizon = 80) const {
        return ScoreProjection(closes, Cut, {smooth, projection}, horizon);
    }
};

TEST(ProjectionScore, DirectionAndCorrelationCompareChangesSinceTheCut) {
    // h:                          -5 -4 -3 -2 -1  0  1   2  3  4
    const Scenario scenario({0, 0, 0, 0, 0, 0, 1, -1, 2, 0}, {0, 0, 0, 0, 0, 0, 3, 1, 1, -1});
    const ProjectionScore score = scenario.Score();
    EXPECT_EQ(score.status, ScoreStatus::Scored);
    EXPECT_EQ(score.barsScored, 4);
    // + vs +, + vs -, + vs +, - vs 0 (a flat change matches only a flat projection).
    EXPECT_EQ(score.directionHits, 2);
    EXPECT_DOUBLE_EQ(score.directionHitRate, 0.5);
    EXPECT_FALSE(score.horizonHit);
    // P - mean = (2, 0, 0, -2), A - mean = (0.5, -1.5, 1.5, -0.5): r = 2 / sqrt(8 * 5).
    EXPECT_NEAR(score.correlation, 2 / std::sqrt(40.0), 1e-12);
    EXPECT_EQ(score.correlationBars, 4);
    EXPECT_EQ(score.projectedTurns, 0);  // none can be confirmed within 4 bars
    EXPECT_EQ(score.turnHitRate, 0);

    EXPECT_EQ(scenario.Score(2).barsScored, 2);
    EXPECT_FALSE(scenario.Score(2).horizonHit);
    EXPECT_TRUE(scenario.Score(3).horizonHit);
}

TEST(ProjectionScore, TheTrendIsFittedOnTheBarsUpToTheCutOnly) {
    // Closes on a line of slope 0.5 up to the cut; the first bar after it lies just above the
    // line's continuation, the later ones far above. Relative to the trend continued from the
    // cut the price rose at h = 1; a trend fitted through the later bars would say it fell.
    std::vector<double> closes;
    for (int i = 0; i <= 20; ++i) {
        closes.push_back(10 + 0.5 * i);
    }
    closes.push_back(10 + 0.5 * 21 + 0.01);
    for (int i = 22; i <= 30; ++i) {
        closes.push_back(200);
    }
    const std::vector<double> smooth = closes;  // detrended values 0 up to the cut
    std::vector<double> projection(31 + 80, 0.0);
    projection[21] = 1;  // the model says: up at h = 1
    const ProjectionScore score = ScoreProjection(closes, 20, {smooth, projection}, 1);
    EXPECT_EQ(score.barsScored, 1);
    EXPECT_EQ(score.directionHits, 1);
}

// Detrended values: a triangle wave of 12 bars with peaks at h = 2, 14 and troughs at h = -4, 8,
// 20, for h = -5 .. 20.
std::vector<double> TriangleWave() {
    std::vector<double> values;
    for (int h = -5; h <= 20; ++h) {
        const int phase = ((h - 2) % 12 + 12) % 12;
        values.push_back(6 - std::min(phase, 12 - phase));
    }
    return values;
}

TEST(ProjectionScore, TurningPointsAreMatchedOnceWithinTheTolerance) {
    // Projected peaks at h = 1 and 5, a trough at 9 and a peak at 17, each the strict extremum of
    // its seven bars. Scored: h <= 20 - 2*3 = 14. The peak at 1 takes the actual peak at 2; the
    // one at 5 finds no other actual peak within 2 .. 8; the trough at 9 meets the one at 8. The
    // peak at 17 waits for bars not known yet.
    const std::vector<double> projection = {0,  1,   2,  3,  4, 5, 10, 6, 7, 8,  10, 0, -5,
                                            -8, -10, -8, -5, 0, 1, 2,  3, 4, 12, 4,  3, 2};
    const Scenario scenario(TriangleWave(), projection);
    const ProjectionScore score = scenario.Score();
    EXPECT_EQ(score.barsScored, 20);
    EXPECT_EQ(score.projectedTurns, 3);
    EXPECT_EQ(score.matchedTurns, 2);
    EXPECT_DOUBLE_EQ(score.turnHitRate, 2.0 / 3);

    // Cut at bar 1: no window may reach before bar 0, so the peak at h = 1 is not scored.
    const std::vector<double> wave = TriangleWave();
    const std::vector<double> closes(wave.begin() + 4, wave.end());
    const std::vector<double> tail(projection.begin() + 4, projection.end());
    const std::vector<double> smooth = {0, 0};
    const ProjectionScore early = ScoreProjection(closes, 1, {smooth, tail}, 80);
    EXPECT_EQ(early.projectedTurns, 2);
}

TEST(ProjectionScore, EdgeCasesGiveZerosNeverNaN) {
    const std::vector<double> flat(26, 0.0);
    const std::vector<double> rising = [] {
        std::vector<double> values(26);
        for (int i = 0; i < 26; ++i) {
            values[i] = i;
        }
        return values;
    }();
    struct Case {
        const char* what;
        ProjectionScore score;
        ScoreStatus status;
        int bars;
        int directionHits;
        int correlationBars;
    };
    const Scenario flatPrice(flat, rising);
    const Scenario flatProjection(rising, flat);
    const Scenario bothFlat(flat, flat);
    const Scenario oneBar(std::vector<double>(rising.begin(), rising.begin() + 7), rising);
    const Scenario twoBars(std::vector<double>(rising.begin(), rising.begin() + 8), rising);
    const Scenario cutAtLastBar(std::vector<double>(rising.begin(), rising.begin() + 6), rising);
    const Scenario shortOutput(rising, std::vector<double>(rising.begin(), rising.begin() + 10));
    const Case cases[] = {
        {"flat price, rising projection", flatPrice.Score(), ScoreStatus::Scored, 20, 0, 0},
        {"rising price, flat projection", flatProjection.Score(), ScoreStatus::Scored, 20, 0, 0},
        {"both flat", bothFlat.Score(), ScoreStatus::Scored, 20, 20, 0},
        {"one bar known", oneBar.Score(), ScoreStatus::Scored, 1, 1, 0},
        {"two bars known", twoBars.Score(), ScoreStatus::Scored, 2, 2, 0},
        {"cut at the last bar", cutAtLastBar.Score(), ScoreStatus::NoBarsKnown, 0, 0, 0},
        {"empty horizon", flatPrice.Score(0), ScoreStatus::NoBarsKnown, 0, 0, 0},
        {"output shorter than the bars known", shortOutput.Score(), ScoreStatus::NoProjection, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProjectionScore& s = c.score;
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.barsScored, c.bars);
        EXPECT_EQ(s.directionHits, c.directionHits);
        EXPECT_EQ(s.correlationBars, c.correlationBars);
        EXPECT_EQ(s.projectedTurns, 0);  // nothing turns in these series
        for (double value : {s.directionHitRate, s.turnHitRate, s.correlation}) {
            EXPECT_TRUE(std::isfinite(value));
        }
        EXPECT_EQ(s.turnHitRate, 0);
        EXPECT_EQ(s.correlation, 0);
    }
}

TEST(ProjectionScore, SummaryWeighsEachMeasureByWhatItCounted) {
    ProjectionScore a;
    a.status = ScoreStatus::Scored;
    a.barsScored = 80;
    a.directionHits = 60;
    a.horizonHit = true;
    a.projectedTurns = 4;
    a.matchedTurns = 4;
    a.correlation = 0.9;
    a.correlationBars = 80;
    ProjectionScore b;
    b.status = ScoreStatus::Scored;
    b.barsScored = 20;
    b.directionHits = 5;
    b.projectedTurns = 1;
    b.correlation = -0.6;
    b.correlationBars = 20;
    ProjectionScore early;
    early.status = ScoreStatus::TooFewBars;
    ProjectionScore last;  // cut at the last bar

    const ProjectionScore scores[] = {early, a, b, last};
    const ScoreSummary summary = Summarise(scores);
    EXPECT_EQ(summary.cuts, 4);
    EXPECT_EQ(summary.scoredCuts, 2);
    EXPECT_EQ(summary.barsScored, 100);
    EXPECT_DOUBLE_EQ(summary.directionHitRate, 65.0 / 100);
    EXPECT_DOUBLE_EQ(summary.horizonHitRate, 0.5);
    EXPECT_DOUBLE_EQ(summary.turnHitRate, 4.0 / 5);
    EXPECT_EQ(summary.correlationBars, 100);
    EXPECT_DOUBLE_EQ(summary.correlation, (0.9 * 80 - 0.6 * 20) / 100);

    const ScoreSummary none = Summarise(std::span<const ProjectionScore>(scores, 1));
    EXPECT_EQ(none.scoredCuts, 0);
    EXPECT_EQ(none.directionHitRate, 0);
    EXPECT_EQ(none.correlation, 0);
}

}  // namespace
}  // namespace qv
