/*
 * Tests the cycles function's presets and thresholds, the filter that picks cycles from the
 * detected lists, and the shared analysis that Recompute runs before any model draws. Each
 * TQVFunctionCyclesTrig is bound to a test::RecordingHost, which counts recalculation requests,
 * beeps and update depth and records drawn points and the axis range, so every effect of a setter
 * or of Recompute is read back from the host. SetCycles stores a preset's eight threshold and
 * direction values, and SelectCycleIndices later applies such thresholds to the cycle lists,
 * possibly rewriting a filter's direction. Recompute on a test::Source view fills the cycle lists,
 * the smoothed and detrended values and the ranges that later tests compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/qvcalcs.h"
#include "analysis/qvfunctioncycles.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysistestsupport.h"

namespace qv {
namespace {

// Steps through the five named presets in table order; each switch to a different mode must add
// exactly one recalculation request and load that row's thresholds.
TEST(CyclePresets, EveryModeStoresItsRowAndAsksForRecalculation) {
    struct Row {
        TQVCycles mode;
        const char* name;
        CyclePreset preset;
    };
    // Each CyclePreset holds period, amplitude, fit and Bartels thresholds, each followed by its
    // direction, in the same order as the accessor checks below.
    const Row rows[] = {
        {qvcMini,
         "Mini Cycles",
         {30, qvcdBelow, 999999, qvcdAbove, 999999, qvcdAbove, 999999, qvcdAbove}},
        {qvcBartAll,
         "Bartels All",
         {999999, qvcdAbove, 999999, qvcdAbove, 999999, qvcdAbove, 60, qvcdAbove}},
        {qvcBartTrade,
         "Bartels Trade",
         {100, qvcdBelow, 999999, qvcdAbove, 999999, qvcdAbove, 60, qvcdAbove}},
        {qvcBartTrend,
         "Bartels Trend",
         {100, qvcdAbove, 999999, qvcdAbove, 999999, qvcdAbove, 60, qvcdAbove}},
        {qvcAll,
         "All Cycles",
         {0, qvcdAbove, 999999, qvcdAbove, 999999, qvcdAbove, 999999, qvcdAbove}},
    };
    test::RecordingHost host;
    TQVFunctionCyclesTrig cycles(host);
    // A new function starts on qvcAll, with period 0 and Bartels 999999, the values in the table's
    // last row.
    EXPECT_EQ(cycles.Cycles(), qvcAll);
    EXPECT_EQ(cycles.Period(), 0);
    EXPECT_EQ(cycles.Bartels(), 999999);
    // The constructor stores the preset without going through SetCycles, so no request is counted
    // yet.
    EXPECT_EQ(host.recalculationRequests, 0);  // the constructor stores the preset directly
    // requests is the expected running total, so both a missing and a doubled request would show
    // on the first mode where it happens.
    int requests = 0;
    for (const Row& row : rows) {
        cycles.SetCycles(row.mode);
        EXPECT_EQ(host.recalculationRequests, ++requests) << row.name;
        EXPECT_EQ(CyclesName(row.mode), row.name);
        EXPECT_EQ(cycles.Period(), row.preset.period) << row.name;
        EXPECT_EQ(cycles.PeriodDir(), row.preset.periodDir) << row.name;
        EXPECT_EQ(cycles.Amplitude(), row.preset.amplitude) << row.name;
        EXPECT_EQ(cycles.AmplitudeDir(), row.preset.amplitudeDir) << row.name;
        EXPECT_EQ(cycles.Fit(), row.preset.fit) << row.name;
        EXPECT_EQ(cycles.FitDir(), row.preset.fitDir) << row.name;
        EXPECT_EQ(cycles.Bartels(), row.preset.bartels) << row.name;
        EXPECT_EQ(cycles.BartelsDir(), row.preset.bartelsDir) << row.name;
        // No named preset sets the custom flag; only qvcCustom does, as the next test shows.
        EXPECT_FALSE(cycles.Custom());
    }
    // The loop ends on qvcAll, so setting it again is no change and must leave the count alone.
    cycles.SetCycles(qvcAll);  // unchanged: nothing happens
    EXPECT_EQ(host.recalculationRequests, requests);
}

TEST(CyclePresets, CustomZeroesTheThresholdsAndWaitsForTheUser) {
    test::RecordingHost host;
    TQVFunctionCyclesTrig cycles(host);
    cycles.SetCycles(qvcBartTrade);
    const int before = host.recalculationRequests;
    // Switching to qvcCustom sets every threshold to 0 with direction above and asks for no
    // recalculation; nothing runs until the user changes a threshold.
    cycles.SetCycles(qvcCustom);
    EXPECT_EQ(host.recalculationRequests, before);
    EXPECT_TRUE(cycles.Custom());
    EXPECT_EQ(CyclesName(qvcCustom), "Custom");
    EXPECT_EQ(cycles.Period(), 0);
    EXPECT_EQ(cycles.PeriodDir(), qvcdAbove);
    EXPECT_EQ(cycles.Amplitude(), 0);
    EXPECT_EQ(cycles.Fit(), 0);
    EXPECT_EQ(cycles.Bartels(), 0);
    EXPECT_EQ(cycles.BartelsDir(), qvcdAbove);
    // A threshold the user sets asks for recalculation, once per change.
    cycles.SetBartels(50);
    cycles.SetBartels(50);
    cycles.SetFitDir(qvcdBelow);
    cycles.SetPeriod(12);
    EXPECT_EQ(host.recalculationRequests, before + 3);
    // A negative period is refused with std::invalid_argument.
    EXPECT_THROW(cycles.SetPeriod(-1), std::invalid_argument);
}

// SelectCycleIndices returns the indices of the cycles that pass every filter. It may rewrite a
// filter's direction, and filters[0] and filters[3] are read back afterwards to check this.
TEST(SelectCycles, FiltersAndDirectionFixes) {
    struct Case {
        const char* what;
        bool selectAll;
        double periodThreshold;
        TQVCycleDir periodDir;
        double bartelsThreshold;
        TQVCycleDir bartelsDir;
        std::vector<double> periods;
        std::vector<double> bartels;
        std::vector<int> selected;
        TQVCycleDir periodDirAfter;
        TQVCycleDir bartelsDirAfter;
    };
    // Traced from the expected results, a threshold equal to a value passes it: 30 is kept by
    // below 30, and 60 is kept by above 60 in the fifth case. In the last case, periods
    // {150,90,60,20} below 100 keep indices 1,2,3 and scores {90,40,55,80} above 50 keep 0,2,3, so
    // their intersection is {2,3}. In the fourth case, above 60 over the scores {10,60,20} flips
    // to below even though one score equals 60.
    const Case cases[] = {
        {"all cycles skips every filter",
         true,
         30,
         qvcdBelow,
         60,
         qvcdAbove,
         {50, 40, 35},
         {10, 90, 20},
         {0, 1, 2},
         qvcdBelow,
         qvcdAbove},
        {"mini with every period above 30 flips to above",
         false,
         30,
         qvcdBelow,
         999999,
         qvcdAbove,
         {50, 40, 35},
         {10, 90, 20},
         {0, 1, 2},
         qvcdAbove,
         qvcdAbove},
        {"mini inside the range keeps periods up to 30",
         false,
         30,
         qvcdBelow,
         999999,
         qvcdAbove,
         {50, 30, 12},
         {10, 90, 20},
         {1, 2},
         qvcdBelow,
         qvcdAbove},
        {"no score above 60 flips to below",
         false,
         100,
         qvcdBelow,
         60,
         qvcdAbove,
         {150, 80, 40},
         {10, 60, 20},
         {1, 2},
         qvcdBelow,
         qvcdBelow},
        {"scores inside the range keep at least 60",
         false,
         100,
         qvcdBelow,
         60,
         qvcdAbove,
         {150, 80, 40},
         {70, 60, 20},
         {1},
         qvcdBelow,
         qvcdAbove},
        {"trend keeps at least 100 bars",
         false,
         100,
         qvcdAbove,
         999999,
         qvcdAbove,
         {150, 100, 40},
         {0, 0, 0},
         {0, 1},
         qvcdAbove,
         qvcdAbove},
        {"threshold below every value flips below to above",
         false,
         5,
         qvcdBelow,
         999999,
         qvcdAbove,
         {150, 100, 40},
         {0, 0, 0},
         {0, 1, 2},
         qvcdAbove,
         qvcdAbove},
        {"filters combine",
         false,
         100,
         qvcdBelow,
         50,
         qvcdAbove,
         {150, 90, 60, 20},
         {90, 40, 55, 80},
         {2, 3},
         qvcdBelow,
         qvcdAbove},
    };
    for (const Case& c : cases) {
        // The two middle filters are switched off with FilterOff but still get a value list of the
        // right length, all zeros.
        const std::vector<double> unused(c.periods.size(), 0.0);
        CycleFilter filters[] = {{c.periodThreshold, c.periodDir, c.periods},
                                 {FilterOff, qvcdAbove, unused},
                                 {FilterOff, qvcdAbove, unused},
                                 {c.bartelsThreshold, c.bartelsDir, c.bartels}};
        const int count = static_cast<int>(c.periods.size());
        EXPECT_EQ(SelectCycleIndices(c.selectAll, filters, count), c.selected) << c.what;
        EXPECT_EQ(filters[0].direction, c.periodDirAfter) << c.what;
        EXPECT_EQ(filters[3].direction, c.bartelsDirAfter) << c.what;
    }
    // No filters and no cycles give an empty selection.
    EXPECT_TRUE(SelectCycleIndices(false, std::span<CycleFilter>(), 0).empty());
}

// Each test gets a fresh host and a function bound to it, so all host counters start at zero.
class CyclesBase : public ::testing::Test {
  protected:
    test::RecordingHost host;
    TQVFunctionCyclesTrig cycles{host};
};

// 300 bars are analysed first so there are lists to compare. 55 bars are then too few: the cycle
// lists, the detrended values (still 300 long) and the axis stay as they were, and no point is
// drawn.
TEST_F(CyclesBase, FiftyFiveValuesLeaveTheOutputEmptyAndTheListsUnchanged) {
    test::Source big(test::RandomWalk(300, 9));
    cycles.Recompute(big.View());
    ASSERT_GT(cycles.CycleCount(), 0);
    const std::vector<int> periods(cycles.CyclePeriods().begin(), cycles.CyclePeriods().end());
    const std::vector<double> scores(cycles.CycleBartels().begin(), cycles.CycleBartels().end());

    test::Source small(test::RandomWalk(55, 9));
    cycles.Recompute(small.View());
    EXPECT_TRUE(host.y.empty());
    EXPECT_FALSE(host.axisRange.has_value());  // the axis is left as it was
    EXPECT_EQ(std::vector<int>(cycles.CyclePeriods().begin(), cycles.CyclePeriods().end()),
              periods);
    EXPECT_EQ(std::vector<double>(cycles.CycleBartels().begin(), cycles.CycleBartels().end()),
              scores);
    EXPECT_EQ(cycles.DetrendedValues().size(), 300u);
    // The early return leaves no open update on the host and clears the busy state.
    EXPECT_EQ(host.updateDepth, 0);
    EXPECT_FALSE(cycles.Busy());
}

// 224 and 225 pin the switch from 3 to 4 kept harmonics; 56 is the smallest count the previous
// test's 55 falls short of.
TEST_F(CyclesBase, SmoothsWithThreeHarmonicsBelow225ValuesAndFourFrom225) {
    for (auto [n, keep] : {std::pair{56, 3}, {224, 3}, {225, 4}, {300, 4}}) {
        test::Source source(test::RandomWalk(n, 5));
        cycles.Recompute(source.View());
        const std::vector<double> expected = FourierSmooth(n, keep, source.values);
        ASSERT_EQ(cycles.SmoothValues().size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(cycles.SmoothValues()[i], expected[i]) << "n=" << n;
            // Exact equality: the detrended values are the source minus the very smoothing
            // FourierSmooth returns.
            ASSERT_EQ(cycles.DetrendedValues()[i], source.values[i] - expected[i]);
        }
    }
}

TEST_F(CyclesBase, RangesAreFloorAndCeilingOfTheLists) {
    test::Source source(test::RandomWalk(600, 21));
    cycles.Recompute(source.View());
    ASSERT_GT(cycles.CycleCount(), 1);
    const auto periods = cycles.CyclePeriods();
    const auto scores = cycles.CycleBartels();
    EXPECT_EQ(cycles.MinPeriod(), *std::min_element(periods.begin(), periods.end()));
    EXPECT_EQ(cycles.MaxPeriod(), *std::max_element(periods.begin(), periods.end()));
    // The Bartels range is widened to whole numbers, floor of the lowest score and ceiling of the
    // highest; periods are integers and compared as they are.
    EXPECT_EQ(cycles.MinBartels(), std::floor(*std::min_element(scores.begin(), scores.end())));
    EXPECT_EQ(cycles.MaxBartels(), std::ceil(*std::max_element(scores.begin(), scores.end())));
    EXPECT_EQ(cycles.MinAmplitude(), 0);  // this model leaves the amplitude range alone
    EXPECT_EQ(cycles.MaxAmplitude(), 0);
    for (std::size_t k = 1; k < periods.size(); ++k) {
        // Periods strictly decrease, so no two detected cycles share a period.
        EXPECT_GT(periods[k - 1], periods[k]);  // longest first
    }
}

TEST_F(CyclesBase, FunctionsOnTheSamePricesFindTheSameCyclesAndOtherPricesTheirOwn) {
    const auto periodsOf = [](const TQVFunctionCycles& f) {
        return std::vector<int>(f.CyclePeriods().begin(), f.CyclePeriods().end());
    };
    const auto scoresOf = [](const TQVFunctionCycles& f) {
        return std::vector<double>(f.CycleBartels().begin(), f.CycleBartels().end());
    };
    test::Source first(test::RandomWalk(400, 31));
    test::Source second(test::RandomWalk(400, 32));
    cycles.Recompute(first.View());
    const std::vector<int> firstPeriods = periodsOf(cycles);
    const std::vector<double> firstScores = scoresOf(cycles);
    ASSERT_GT(firstPeriods.size(), 1u);

    // A second function on its own host gets the same lists and MinBartels from the same prices,
    // so the result rests on the prices alone.
    test::RecordingHost otherHost;
    TQVFunctionCyclesTrig other(otherHost);
    other.Recompute(first.View());
    EXPECT_EQ(periodsOf(other), firstPeriods);
    EXPECT_EQ(scoresOf(other), firstScores);
    EXPECT_EQ(other.MinBartels(), cycles.MinBartels());

    // Other prices are scanned anew, and the first ones again give the first result.
    other.Recompute(second.View());
    EXPECT_NE(periodsOf(other), firstPeriods);
    // Changing only the last close must still give different scores. Returning to the first prices
    // then restores the first lists exactly.
    second.values.back() += 1;
    cycles.Recompute(second.View());
    EXPECT_NE(scoresOf(cycles), scoresOf(other));
    cycles.Recompute(first.View());
    EXPECT_EQ(periodsOf(cycles), firstPeriods);
    EXPECT_EQ(scoresOf(cycles), firstScores);
}

// A constant series yields no cycle: the period range keeps its earlier value, nothing is drawn
// and the host beeps once.
TEST_F(CyclesBase, AFlatSeriesFindsNoCycleAndKeepsThePreviousPeriodRange) {
    test::Source source(test::RandomWalk(300, 4));
    cycles.Recompute(source.View());
    const int minPeriod = cycles.MinPeriod();
    test::Source flat(std::vector<double>(300, 42.0));
    cycles.Recompute(flat.View());
    EXPECT_EQ(cycles.CycleCount(), 0);
    EXPECT_EQ(cycles.MinPeriod(), minPeriod);
    EXPECT_TRUE(host.y.empty());
    EXPECT_EQ(host.beeps, 1);
}

// Two runs install the before-draw hook only once; the hook draws the black zero line of width 1
// only when the canvas has points.
TEST_F(CyclesBase, InstallsTheZeroLineOnceAndDrawsItOnlyOverPoints) {
    test::Source source(test::RandomWalk(100, 3));
    cycles.Recompute(source.View());
    cycles.Recompute(source.View());
    EXPECT_EQ(host.beforeDrawInstalls, 1);
    test::RecordingCanvas canvas;
    cycles.BeforeDraw(canvas);
    EXPECT_TRUE(canvas.lines.empty());
    canvas.points = 5;
    cycles.BeforeDraw(canvas);
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0].value, 0);
    EXPECT_EQ(canvas.lines[0].color, colors::Black);
    EXPECT_EQ(canvas.lines[0].width, 1);
}

// An infinity in the source ends the run with no cycles, no points and the busy flag cleared.
TEST_F(CyclesBase, NonFiniteSourceEndsWithoutCycles) {
    test::Source source(test::RandomWalk(300, 4));
    cycles.Recompute(source.View());
    source.values[100] = std::numeric_limits<double>::infinity();
    cycles.Recompute(source.View());
    EXPECT_EQ(cycles.CycleCount(), 0);
    EXPECT_TRUE(host.y.empty());
    EXPECT_FALSE(cycles.Busy());
}

}  // namespace
}  // namespace qv
