/*
 * Tests the drawing side of the trigonometric cycles model. After the shared analysis, it sums the
 * selected cycles' cosine and sine terms into one curve over the source bars plus an 80-bar
 * projection, and it scores each cycle by how well it fits the detrended prices. Composite
 * rebuilds that curve on its own from CyclePeriods, CycleCos and CycleSin, so the host's recorded
 * y values can be checked point by point. Further cases cover a direction that flips during a run,
 * an empty selection, recalculations that re-enter Recompute while a run is going on, and too
 * short a source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/qvcalcs.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysistestsupport.h"

namespace qv {
namespace {

class CyclesTrig : public ::testing::Test {
  protected:
    test::RecordingHost host;
    TQVFunctionCyclesTrig trig{host};
    test::Source source{test::RandomWalk(300, 12)};
    CyclesTrig() { source.x = test::Positions(300, 1000); }

    // Sum of the sinusoids of the given cycles at bar k, evaluated directly.
    double Composite(std::span<const int> which, int k) const {
        double sum = 0;
        for (int c : which) {
            const double w = 2 * std::numbers::pi / trig.CyclePeriods()[c];
            sum += trig.CycleCos()[c] * std::cos(k * w) + trig.CycleSin()[c] * std::sin(k * w);
        }
        return sum;
    }
};

// The first 300 x values reuse the source positions; the 80 projected ones step one unit past the
// last source position.
TEST_F(CyclesTrig, ThreeHundredPointsGiveThreeHundredEightyWithTheProjection) {
    trig.Recompute(source.View());
    ASSERT_EQ(host.x.size(), 380u);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(host.x[i], source.x[i]);
    }
    for (int k = 1; k <= 80; ++k) {
        ASSERT_EQ(host.x[299 + k], source.x[299] + k);
    }
    EXPECT_EQ(host.beeps, 0);
    EXPECT_GE(host.repaints, 1);
    EXPECT_FALSE(trig.Busy());
}

TEST_F(CyclesTrig, AllCyclesDrawTheSumOfEveryDetectedSinusoid) {
    trig.Recompute(source.View());
    // Under the default qvcAll every cycle is selected, in index order.
    ASSERT_GT(trig.CycleCount(), 2);
    std::vector<int> every(trig.CycleCount());
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(std::vector<int>(trig.SelectedCycles().begin(), trig.SelectedCycles().end()), every);
    for (int k = 0; k < 380; ++k) {
        ASSERT_NEAR(host.y[k], Composite(every, k), 1e-9) << k;
    }
}

// Each cycle's fit is FitStats of the detrended prices against that one cycle's curve over the 300
// source bars only. MinFit and MaxFit are the floor and ceiling of the fits.
TEST_F(CyclesTrig, FitsScoreEachSinusoidAgainstTheDetrendedPrices) {
    trig.Recompute(source.View());
    const int n = 300;
    ASSERT_EQ(trig.CycleFits().size(), static_cast<std::size_t>(trig.CycleCount()));
    for (int c = 0; c < trig.CycleCount(); ++c) {
        std::vector<double> curve(n);
        const int which[] = {c};
        for (int j = 0; j < n; ++j) {
            curve[j] = Composite(which, j);
        }
        EXPECT_NEAR(trig.CycleFits()[c], FitStats(trig.DetrendedValues(), curve, n).fit, 1e-9);
    }
    const auto fits = trig.CycleFits();
    EXPECT_EQ(trig.MinFit(), std::floor(*std::min_element(fits.begin(), fits.end())));
    EXPECT_EQ(trig.MaxFit(), std::ceil(*std::max_element(fits.begin(), fits.end())));
}

// Bartels 101 sits above every score, so the run flips the direction to below, and that flip adds
// one request. The Bartels filter then passes every cycle, leaving the preset's period limit of
// 100 to make the selection.
TEST_F(CyclesTrig, BartelsTradeAboveEveryScoreFlipsToBelowAndDrawsTheTradeCycles) {
    trig.SetCycles(qvcBartTrade);
    trig.SetBartels(101);  // no score can reach it
    const int before = host.recalculationRequests;
    trig.Recompute(source.View());
    EXPECT_EQ(trig.BartelsDir(), qvcdBelow);
    EXPECT_EQ(host.recalculationRequests, before + 1);
    std::vector<int> upTo100;
    for (int c = 0; c < trig.CycleCount(); ++c) {
        if (trig.CyclePeriods()[c] <= 100) {
            upTo100.push_back(c);
        }
    }
    ASSERT_FALSE(upTo100.empty());
    EXPECT_EQ(std::vector<int>(trig.SelectedCycles().begin(), trig.SelectedCycles().end()),
              upTo100);
    EXPECT_NEAR(host.y[379], Composite(upTo100, 379), 1e-9);
}

// Above 10000 would keep no cycle, so the run turns the direction to below, which keeps them all.
TEST_F(CyclesTrig, APeriodThresholdBeyondTheRangeSelectsEveryCycle) {
    trig.SetCycles(qvcCustom);
    trig.SetPeriod(10000);  // above: would keep nothing, so the direction turns to below
    trig.Recompute(source.View());
    EXPECT_EQ(trig.PeriodDir(), qvcdBelow);
    EXPECT_EQ(trig.SelectedCycles().size(), static_cast<std::size_t>(trig.CycleCount()));
}

// Since periods run longest first, a period threshold just above MinPeriod keeps only the last
// cycle. An amplitude just under the largest keeps only the largest-amplitude cycle, which the
// assert shows is a different one. Each run therefore draws nothing, beeps once more and sets the
// axis to -1..1.
TEST_F(CyclesTrig, AnEmptySelectionBeepsOncePerRunAndFixesTheAxis) {
    trig.Recompute(source.View());
    ASSERT_GT(trig.CycleCount(), 2);
    // Shortest period only, and largest amplitude only: two different cycles, so none passes.
    const auto amps = trig.CycleAmps();
    const auto largest = std::max_element(amps.begin(), amps.end()) - amps.begin();
    ASSERT_NE(largest, trig.CycleCount() - 1);
    trig.SetCycles(qvcCustom);
    trig.SetPeriodDir(qvcdBelow);
    trig.SetPeriod(trig.MinPeriod() + 0.5);
    trig.SetAmplitude(amps[largest] * (1 - 1e-9));
    for (int run = 1; run <= 2; ++run) {
        trig.Recompute(source.View());
        EXPECT_TRUE(host.y.empty());
        EXPECT_EQ(host.beeps, run);
        ASSERT_TRUE(host.axisRange.has_value());
        EXPECT_EQ(*host.axisRange, std::make_pair(-1.0, 1.0));
    }
}

// onRecalculate makes every request re-enter Recompute from inside the host. The final run flips
// the direction back to above and so requests a recalculation mid-run; that request is held off,
// and the run still ends with 380 points, no open update and Busy false.
TEST_F(CyclesTrig, ARecalculationDuringARunIsHeldOffAndTheRunCompletes) {
    host.onRecalculate = [this] { trig.Recompute(source.View()); };
    trig.SetCycles(qvcMini);  // asks for a run at once
    host.y.clear();
    trig.SetPeriodDir(qvcdAbove);
    trig.SetPeriod(5);             // below every period: the direction stays above, no request
    trig.SetPeriodDir(qvcdBelow);  // re-runs; the fix back to above re-enters during the run
    EXPECT_EQ(trig.PeriodDir(), qvcdAbove);
    EXPECT_EQ(host.y.size(), 380u);
    EXPECT_FALSE(trig.Busy());
    EXPECT_EQ(host.updateDepth, 0);
}

TEST_F(CyclesTrig, ARecalculationWithAnotherSourceDuringTheRunDoesNotUpsetIt) {
    trig.SetCycles(qvcCustom);
    trig.SetPeriodDir(qvcdBelow);
    trig.SetPeriod(5);  // below every period: the run flips the direction and asks again
    test::Source shorter(test::RandomWalk(100, 40));
    host.onRecalculate = [&] {
        host.onRecalculate = nullptr;
        trig.Recompute(shorter.View());  // the base analyses the 100 bars, the model is busy
    };
    trig.Recompute(source.View());
    EXPECT_EQ(host.y.size(), 380u);
    // The count is now below the selection size: the nested 100-bar analysis replaced the cycle
    // lists, while the selection came from the outer 300-bar run.
    EXPECT_LT(trig.CycleCount(), static_cast<int>(trig.SelectedCycles().size()));
}

// Unlike an empty selection, too few bars neither beeps nor sets the axis.
TEST_F(CyclesTrig, TooFewPointsLeaveTheAxisAlone) {
    test::Source small(test::RandomWalk(55, 1));
    trig.Recompute(small.View());
    EXPECT_TRUE(host.y.empty());
    EXPECT_FALSE(host.axisRange.has_value());
    EXPECT_EQ(host.beeps, 0);
}

}  // namespace
}  // namespace qv
