/*
 * Tests TQVFunctionCyclesArray through a RecordingHost fed a 300-bar random walk at positions 500
 * to 799. They check the recorded output, smoothing line, axis range and beeps against the array's
 * own cycle curves, and against PhaseAverages, FitStats and FourierSmooth computed here. They also
 * cover PhaseAverages itself, a selection that keeps no cycle, clearing, a source that arrives
 * again while the output is being cleared, and recovery of a pure sine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "analysis/qvcalcs.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "analysistestsupport.h"

namespace qv {
namespace {

// At period 3, phase 0 is (1+4+7+10)/4 = 5.5, phase 1 is (2+5+8)/3 = 5 and phase 2 is (3+6+9)/3 =
// 6.
TEST(PhaseAverages, FoldFromTheOldestValue) {
    const std::vector<double> values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // 10 values at period 3: phase 0 holds 1, 4, 7, 10; phases 1 and 2 one value fewer.
    EXPECT_EQ(PhaseAverages(values, 3), (std::vector<double>{5.5, 5, 6}));
    // A period that divides the count folds every phase equally often.
    EXPECT_EQ(PhaseAverages(values, 5), (std::vector<double>{3.5, 4.5, 5.5, 6.5, 7.5}));
}

class CyclesArray : public ::testing::Test {
  protected:
    test::RecordingHost host;
    TQVFunctionCyclesArray array{host, host};
    test::Source source{test::RandomWalk(300, 31)};
    // Starting the positions at 500 lets the tests tell copied positions apart from bar indexes.
    CyclesArray() { source.x = test::Positions(300, 500); }
};

TEST_F(CyclesArray, ThreeHundredPointsGiveThreeHundredEightyAndTheSmoothingLine) {
    array.Recompute(source.View());
    ASSERT_GT(array.CycleCount(), 0);
    // 300 source bars plus 80 projected bars give 380 points.
    ASSERT_EQ(host.x.size(), 380u);
    ASSERT_EQ(host.smoothX, host.x);
    ASSERT_EQ(host.smoothY.size(), 380u);
    EXPECT_TRUE(host.smoothAttached);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(host.x[i], source.x[i]);
    }
    for (int k = 1; k <= 80; ++k) {
        // The projected positions go on one per bar after the last source position: 800 to 879.
        ASSERT_EQ(host.x[299 + k], source.x[299] + k);
    }
    // Output: the sum of every curve (all cycles); smoothing line: its 40-harmonic smoothing.
    for (int k = 0; k < 380; ++k) {
        double sum = 0;
        for (const auto& curve : array.CycleCurves()) {
            sum += curve[k];
        }
        ASSERT_NEAR(host.y[k], sum, 1e-12);
    }
    // The comparison is exact, so the smoothing must come from FourierSmooth over all 380 output
    // points with 40 harmonics.
    EXPECT_EQ(host.smoothY, FourierSmooth(380, 40, host.y));
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(CyclesArray, EachCurveRepeatsEveryPeriodIncludingTheProjection) {
    array.Recompute(source.View());
    ASSERT_GT(array.CycleCount(), 0);
    for (int c = 0; c < array.CycleCount(); ++c) {
        const int period = array.CyclePeriods()[c];
        const auto& curve = array.CycleCurves()[c];
        ASSERT_EQ(curve.size(), 380u);
        // Exact equality means each curve is its phase averages tiled over the source and the
        // projection alike.
        for (std::size_t i = period; i < curve.size(); ++i) {
            ASSERT_EQ(curve[i], curve[i - period]) << "P=" << period << " i=" << i;
        }
    }
}

TEST_F(CyclesArray, CurvesPeelOffShortestFirstAndScoreAgainstTheDetrendedPrices) {
    array.Recompute(source.View());
    const int count = array.CycleCount();
    ASSERT_GT(count, 1);
    const std::span<const double> d = array.DetrendedValues();
    // The shortest cycle is averaged from the unreduced detrended prices.
    const std::vector<double> shortest = PhaseAverages(d, array.CyclePeriods()[count - 1]);
    // Curves are ordered longest first, so the last index holds the shortest cycle.
    EXPECT_EQ(array.CycleCurves()[count - 1][0], shortest[0]);
    // The longest from what every shorter curve left.
    std::vector<double> residual(d.begin(), d.end());
    // Every curve except the longest is removed over the 300 real bars.
    for (int c = count - 1; c >= 1; --c) {
        for (int i = 0; i < 300; ++i) {
            residual[i] -= array.CycleCurves()[c][i];
        }
    }
    const std::vector<double> longest = PhaseAverages(residual, array.CyclePeriods()[0]);
    for (std::size_t t = 0; t < longest.size(); ++t) {
        ASSERT_NEAR(array.CycleCurves()[0][t], longest[t], 1e-12);
    }
    for (int c = 0; c < count; ++c) {
        const std::span<const double> curve(array.CycleCurves()[c]);
        // Each fit is scored against the detrended prices, not against the residual.
        EXPECT_NEAR(array.CycleFits()[c], FitStats(d, curve, 300).fit, 1e-9);
    }
}

TEST_F(CyclesArray, AmplitudePercentagesUseTheUnreducedPhaseAverages) {
    array.Recompute(source.View());
    const std::span<const double> d = array.DetrendedValues();
    auto sampleDeviation = [](std::span<const double> v) {
        double mean = 0;
        for (double x : v) {
            mean += x;
        }
        mean /= static_cast<double>(v.size());
        double squares = 0;
        for (double x : v) {
            squares += (x - mean) * (x - mean);
        }
        // This is the sample deviation, divided by n - 1.
        return std::sqrt(squares / static_cast<double>(v.size() - 1));
    };
    for (int c = 0; c < array.CycleCount(); ++c) {
        const std::vector<double> shape = PhaseAverages(d, array.CyclePeriods()[c]);
        // Example: a shape deviation of 0.5 against a detrended deviation of 2 gives 25 percent.
        EXPECT_NEAR(array.CycleAmpPct()[c], 100 * sampleDeviation(shape) / sampleDeviation(d),
                    1e-9);
    }
    const auto pct = array.CycleAmpPct();
    // The amplitude bounds are widened to whole numbers: percentages from 3.2 to 47.6 give 3 and
    // 48.
    EXPECT_EQ(array.MinAmplitude(), std::floor(*std::min_element(pct.begin(), pct.end())));
    EXPECT_EQ(array.MaxAmplitude(), std::ceil(*std::max_element(pct.begin(), pct.end())));
}

TEST_F(CyclesArray, FiftyFivePointsGiveNothingAndFixTheAxisWithoutABeep) {
    // 55 values fall one short of the 56 the scan needs.
    test::Source small(test::RandomWalk(55, 2));
    array.Recompute(small.View());
    EXPECT_TRUE(host.y.empty());
    ASSERT_TRUE(host.axisRange.has_value());
    EXPECT_EQ(*host.axisRange, std::make_pair(-1.0, 1.0));
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(CyclesArray, AnEmptySelectionDrawsZerosBeepsAndKeepsTheSmoothingLine) {
    array.Recompute(source.View());
    const std::vector<double> smoothBefore = host.smoothY;
    ASSERT_FALSE(smoothBefore.empty());
    const auto pct = array.CycleAmpPct();
    const auto largest = std::max_element(pct.begin(), pct.end()) - pct.begin();
    // The cycle with the largest percentage must not be the shortest one, so the period bound
    // below and the amplitude bound just under that percentage can together leave no cycle, as
    // this test expects.
    ASSERT_NE(largest, array.CycleCount() - 1);
    array.SetCycles(qvcCustom);
    array.SetPeriodDir(qvcdBelow);
    array.SetPeriod(array.MinPeriod() + 0.5);
    array.SetAmplitude(pct[largest] * (1 - 1e-9));
    array.Recompute(source.View());
    EXPECT_TRUE(array.SelectedCycles().empty());
    // An empty selection draws 380 zeros, beeps once, sets the axis to -1 to 1 and keeps the old
    // smoothing line.
    EXPECT_EQ(host.y, std::vector<double>(380, 0.0));
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(*host.axisRange, std::make_pair(-1.0, 1.0));
    EXPECT_EQ(host.smoothY, smoothBefore);
}

TEST_F(CyclesArray, ClearingTheFunctionClearsTheSmoothingLine) {
    array.Recompute(source.View());
    ASSERT_FALSE(host.smoothY.empty());
    array.Clear();
    EXPECT_TRUE(host.smoothY.empty());
}

TEST_F(CyclesArray, ASourceArrivingWhileTheBaseIsBusyIsNotDrawnFromTheOldAnalysis) {
    // The host delivers a longer source while the base part is clearing the output: the base is
    // busy and ignores it, and the model must not draw 480 bars from the analysis of 300.
    class ReenteringHost : public test::RecordingHost {
      public:
        std::function<void()> onClear;
        void ClearOutput() override {
            RecordingHost::ClearOutput();
            // std::exchange empties onClear before the call, so the nested Recompute's own
            // ClearOutput does not run it again.
            if (auto call = std::exchange(onClear, nullptr)) {
                call();
            }
        }
    } reentering;
    TQVFunctionCyclesArray function(reentering, reentering);
    function.Recompute(source.View());
    test::Source longer(test::RandomWalk(400, 32));
    reentering.onClear = [&] { function.Recompute(longer.View()); };
    function.Recompute(source.View());
    // 380 is 300 bars plus 80; drawing the 400-bar source from the old analysis would give 480.
    EXPECT_EQ(reentering.y.size(), 380u);
    EXPECT_FALSE(function.Busy());
}

TEST_F(CyclesArray, APureSineComesBackAsItsOwnShape) {
    // Period 20 over 400 bars: the period-20 curve carries nearly the whole detrended series.
    test::Source sine(test::Sine(400, 20, 2.0, 0.3, 100));
    array.Recompute(sine.View());
    const auto periods = array.CyclePeriods();
    const auto it = std::find(periods.begin(), periods.end(), 20);
    ASSERT_NE(it, periods.end());
    const auto c = it - periods.begin();
    EXPECT_GT(array.CycleFits()[c], 95);
    EXPECT_GT(array.CycleBartels()[c], 99.99);
}

}  // namespace
}  // namespace qv
