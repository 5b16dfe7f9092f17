#include "analysis/cyclescanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stop_token>

#include "analysis/projectionbacktest.h"
#include "analysistestsupport.h"

namespace {

using qv::CycleScanner;
using qv::CycleScanRow;
using qv::TurnKind;

// A 20-bar sine of amplitude 5 around 100.
std::vector<double> SineAround100(int n) {
    return qv::test::Sine(n, 20, 5, 0, 100);
}

// The next turning point of a pure sine read off the sine itself: the last bar n-1 sits at the
// phase (n-1)/20 of a cycle; a top comes at phase 1/4, a bottom at 3/4. "Bartels All" keeps the
// sine's own cycle and leaves out the small side peaks of the spectrum.
struct TurnCase {
    int n;
    TurnKind kind;
    int barsAhead;
};

class NextTurnOfASine : public ::testing::TestWithParam<TurnCase> {};

TEST_P(NextTurnOfASine, IsWhereTheSineTurns) {
    const TurnCase c = GetParam();
    const std::vector<double> closes = SineAround100(c.n);
    CycleScanner scanner(qv::qvcBartAll);
    const CycleScanRow row = scanner.Scan(closes).value();

    ASSERT_TRUE(row.hasCycle);
    EXPECT_EQ(row.cycleLength, 20);
    EXPECT_NEAR(row.amplitude, 5, 0.05);
    EXPECT_GT(row.bartels, 99);
    EXPECT_GE(row.bartelsCycles, 1);
    // 5 in percent of the last close, per bar of 20.
    const double last = closes.back();
    EXPECT_NEAR(row.strength, 5 / last * 100 / 20, 0.001);

    EXPECT_EQ(row.turn, c.kind);
    EXPECT_EQ(row.turnBars, c.barsAhead);
    const double extreme = c.kind == TurnKind::Top ? 105 : 95;
    EXPECT_NEAR(row.turnChange, (extreme - last) / last * 100, 0.15);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextTurnOfASine,
    ::testing::Values(
        // last bar at phase 799/20 = 39.95: rising, the top at phase 40.25 is 6 bars ahead
        TurnCase{800, TurnKind::Top, 6},
        // last bar at phase 809/20 = 40.45: falling, the bottom at 40.75 is 6 bars ahead
        TurnCase{810, TurnKind::Bottom, 6},
        // last bar on a top (phase 40.25): the next turn is the bottom 10 bars on
        TurnCase{806, TurnKind::Bottom, 10}));

TEST(CycleScanner, ScoresTheLastTwentyCutsAsTheProjectionScoreDoes) {
    // What `qvanalyze score --mode bartels-trade --from n-21 --to n-2` reports.
    const std::vector<double> closes = qv::test::RandomWalk(700, 11);
    CycleScanner scanner(qv::qvcBartTrade);
    CycleScanRow row = scanner.Rank(closes);
    EXPECT_EQ(row.scoredCuts, 0);  // the score comes apart, from Score
    ASSERT_TRUE(scanner.Score(closes, row));

    qv::ProjectionSettings settings;
    settings.mode = qv::qvcBartTrade;
    const qv::ScoreSummary summary = qv::ScoreCuts(closes, 679, 698, settings).summary;
    EXPECT_EQ(summary.cuts, qv::ScanScoreCuts);
    EXPECT_EQ(row.scoredCuts, summary.scoredCuts);
    EXPECT_GT(row.scoredCuts, 0);
    EXPECT_DOUBLE_EQ(row.hitRate, summary.directionHitRate);
    EXPECT_DOUBLE_EQ(row.correlation, summary.correlation);
}

TEST(CycleScanner, NeedsTheBarsTheModelNeeds) {
    CycleScanner scanner(qv::qvcAll);
    const CycleScanRow none = scanner.Scan({}).value();
    EXPECT_TRUE(none.tooFewBars);
    EXPECT_EQ(none.bars, 0);

    const std::vector<double> closes = SineAround100(56);
    const CycleScanRow short55 = scanner.Scan(std::span(closes).first(55)).value();
    EXPECT_TRUE(short55.tooFewBars);
    EXPECT_FALSE(short55.hasCycle);
    EXPECT_EQ(short55.lastClose, closes[54]);

    const CycleScanRow enough56 = scanner.Scan(closes).value();
    EXPECT_FALSE(enough56.tooFewBars);
    EXPECT_EQ(enough56.bars, 56);
    // Every cut before the last bar sees fewer than 56 bars: none scores.
    EXPECT_EQ(enough56.scoredCuts, 0);
    EXPECT_EQ(enough56.hitRate, 0);
}

TEST(CycleScanner, ReportsNoCycleWhereTheModelFindsNone) {
    // Closes that never move leave nothing to scan: no cycle, no line, no turn, no score.
    const std::vector<double> closes(300, 50.0);
    CycleScanner scanner(qv::qvcAll);
    const CycleScanRow row = scanner.Scan(closes).value();
    EXPECT_FALSE(row.tooFewBars);
    EXPECT_FALSE(row.hasCycle);
    EXPECT_EQ(row.bartelsCycles, 0);
    EXPECT_EQ(row.turn, TurnKind::None);
    EXPECT_EQ(row.scoredCuts, 0);
    EXPECT_EQ(row.lastClose, 50);
}

TEST(CycleScanner, StopsWhenAsked) {
    std::stop_source stop;
    stop.request_stop();
    CycleScanner scanner(qv::qvcAll);
    EXPECT_FALSE(scanner.Scan(SineAround100(300), stop.get_token()).has_value());
}

}  // namespace
