/*
 * Checks each one-shot indicator function against values worked out by hand on five-bar inputs at
 * positions 0 to 4. ExpectLine compares positions exactly and values within 1e-12. The cases
 * include periods that leave no output (longer than the data, zero). They also include flat or
 * one-sided inputs, which fix the value each indicator must give when its ratio has nothing to
 * divide by.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/indicators/bollinger.h"
#include "analysis/indicators/cci.h"
#include "analysis/indicators/exponentialaverage.h"
#include "analysis/indicators/macd.h"
#include "analysis/indicators/movingaverage.h"
#include "analysis/indicators/rsi.h"
#include "analysis/indicators/stochastic.h"
#include "analysistestsupport.h"

namespace qv {
namespace {

// Expected values below are worked out by hand from the definitions at the top of each
// indicator's source file.

void ExpectLine(const IndicatorLine& line, const std::vector<double>& x,
                const std::vector<double>& y, const char* what) {
    // Positions are compared exactly since they are taken from the input; only computed values get
    // a tolerance.
    ASSERT_EQ(line.x, x) << what;
    ASSERT_EQ(line.y.size(), y.size()) << what;
    for (std::size_t i = 0; i < y.size(); ++i) {
        EXPECT_NEAR(line.y[i], y[i], 1e-12) << what << " point " << i;
    }
}

const std::vector<double> kX = {0, 1, 2, 3, 4};
const std::vector<double> kValues = {2, 4, 6, 8, 12};

TEST(MovingAverage, SimpleWeightedAndWeightedByIndex) {
    struct Case {
        const char* what;
        std::vector<double> values;
        int period;
        AverageKind kind;
        std::vector<double> x, y;
    };
    // A point is placed at the last bar of each full window, so period 3 starts at position 2:
    // (2+4+6)/3 = 4, (4+6+8)/3 = 6, (6+8+12)/3 = 26/3.
    const Case cases[] = {
        {"simple 3", kValues, 3, AverageKind::Simple, {2, 3, 4}, {4, 6, 26.0 / 3}},
        {"simple 1", kValues, 1, AverageKind::Simple, kX, kValues},
        // (1*2 + 2*4 + 3*6) / 6, (1*4 + 2*6 + 3*8) / 6, (1*6 + 2*8 + 3*12) / 6
        {"weighted 3",
         kValues,
         3,
         AverageKind::Weighted,
         {2, 3, 4},
         {28.0 / 6, 40.0 / 6, 58.0 / 6}},
        // (1*10 + 2*20) / 3, (2*20 + 3*40) / 5
        {"weighted by index 2",
         {10, 20, 40},
         2,
         AverageKind::WeightedIndex,
         {1, 2},
         {50.0 / 3, 32}},
        {"longer than the data", kValues, 6, AverageKind::Simple, {}, {}},
        {"period 0", kValues, 0, AverageKind::Simple, {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> x = test::Positions(static_cast<int>(c.values.size()));
        ExpectLine(MovingAverage(x, c.values, c.period, c.kind), c.x, c.y, c.what);
    }
}

TEST(ExponentialMovingAverage, SeededWithTheSimpleAverage) {
    // Period 3, factor 0.5: seed (2+4+6)/3 = 4, then 0.5*8 + 0.5*4 = 6, 0.5*12 + 0.5*6 = 9.
    ExpectLine(ExponentialMovingAverage(kX, kValues, 3), {2, 3, 4}, {4, 6, 9}, "ema 3");
    // Period 2, factor 2/3: seed 3, then 2/3*6 + 1/3*3 = 5, 7, 31/3.
    ExpectLine(ExponentialMovingAverage(kX, kValues, 2), {1, 2, 3, 4}, {3, 5, 7, 31.0 / 3},
               "ema 2");
    EXPECT_EQ(ExponentialMovingAverage(kX, kValues, 6).size(), 0u);
}

TEST(Bollinger, BandsAroundTheSimpleOrExponentialAverage) {
    // The deviation divides by the window length, not by one less: {2,4,6} around 4 gives (4 + 0 +
    // 4) / 3 = 8/3.
    const double s = std::sqrt(8.0 / 3);  // deviation of {2,4,6} and of {4,6,8}
    // {6, 8, 12} around 26/3: squares 64/9 + 4/9 + 100/9 = 168/9, over 3.
    const double last = std::sqrt(168.0 / 27);
    const BollingerLines simple = Bollinger(kX, kValues, 3, false, 2);
    ExpectLine(simple.upper, {2, 3, 4}, {4 + 2 * s, 6 + 2 * s, 26.0 / 3 + 2 * last}, "upper");
    ExpectLine(simple.lower, {2, 3, 4}, {4 - 2 * s, 6 - 2 * s, 26.0 / 3 - 2 * last}, "lower");
    // Exponential middle 4, 6, 9: {6, 8, 12} around 9 gives (9 + 1 + 9) / 3.
    const BollingerLines exponential = Bollinger(kX, kValues, 3, true, 2.5);
    ExpectLine(exponential.upper, {2, 3, 4},
               {4 + 2.5 * s, 6 + 2.5 * s, 9 + 2.5 * std::sqrt(19.0 / 3)}, "exponential upper");
    ExpectLine(exponential.lower, {2, 3, 4},
               {4 - 2.5 * s, 6 - 2.5 * s, 9 - 2.5 * std::sqrt(19.0 / 3)}, "exponential lower");
}

TEST(Macd, LineSignalAndHistogram) {
    // EMA(2) = 3, 5, 7, 31/3 from bar 1; EMA(3) = 4, 6, 9 from bar 2.
    // MACD = 1, 1, 4/3 from bar 2; signal EMA(2) = 1, then 2/3*4/3 + 1/3*1 = 11/9.
    const MacdLines lines = Macd(kX, kValues, 3, 2, 2);
    ExpectLine(lines.macd, {2, 3, 4}, {1, 1, 4.0 / 3}, "macd");
    // The signal needs two MACD values, so it starts one bar after the MACD, at position 3.
    ExpectLine(lines.signal, {3, 4}, {1, 11.0 / 9}, "signal");
    ExpectLine(lines.histogram, {3, 4}, {0, 4.0 / 3 - 11.0 / 9}, "histogram");
    // Five bars cannot fill a 26-bar average, so the default settings give no MACD points.
    EXPECT_EQ(Macd(kX, kValues, 26, 12, 9).macd.size(), 0u);
}

TEST(Rsi, WilderSmoothingInBothStyles) {
    const std::vector<double> open = {9, 11.5, 10, 12, 10};
    const std::vector<double> close = {10, 11, 10.5, 11.5, 11};
    // BarValues takes x, open, high, low, close, so high and low here are just the close. RSI is
    // 100 - 100 / (1 + gain average / loss average), and period-2 averages update as (previous +
    // new) / 2. For example, (0.5 + 1) / 2 = 0.75 and (0.25 + 0) / 2 = 0.125 give 100 - 100/7. The
    // open-close style counts the first bar's own move, so its first point comes one bar earlier,
    // at position 1.
    const BarValues bars{kX, open, close, close, close};
    // Close style moves +1, -0.5, +1, -0.5: averages (0.5, 0.25), (0.75, 0.125), (0.375, 0.3125).
    ExpectLine(Rsi(bars, 2, RsiStyle::Close), {2, 3, 4},
               {100 - 100 / 3.0, 100 - 100 / 7.0, 100 - 100 / 2.2}, "close style");
    // Open-close style moves +1, -0.5, +0.5, -0.5, +1: averages (0.5, 0.25), (0.5, 0.125),
    // (0.25, 0.3125), (0.625, 0.15625).
    ExpectLine(Rsi(bars, 2, RsiStyle::OpenClose), {1, 2, 3, 4},
               {100 - 100 / 3.0, 80, 100 - 100 / 1.8, 80}, "open-close style");
    // With no losses the RSI must be 100, and with no moves at all it must be 50.
    const std::vector<double> rising = {1, 2, 3, 4, 5};
    const std::vector<double> flat(5, 3.0);
    ExpectLine(Rsi({kX, rising, rising, rising, rising}, 2, RsiStyle::Close), {2, 3, 4},
               {100, 100, 100}, "no losses");
    ExpectLine(Rsi({kX, flat, flat, flat, flat}, 2, RsiStyle::Close), {2, 3, 4}, {50, 50, 50},
               "no moves");
}

TEST(Stochastic, CloseWithinTheRangeOfThePeriod) {
    const std::vector<double> high = {5, 6, 7, 8, 9};
    const std::vector<double> low = {1, 2, 3, 4, 5};
    // The stochastic is 100 (close - lowest low) / (highest high - lowest low) over the window.
    // The flat case below has no range and must give 50.
    const std::vector<double> close = {3, 5, 4, 7, 6};
    // (4-1)/(7-1), (7-2)/(8-2), (6-3)/(9-3)
    ExpectLine(Stochastic({kX, close, high, low, close}, 3), {2, 3, 4}, {50, 500.0 / 6, 50},
               "stochastic");
    const std::vector<double> flat(5, 3.0);
    ExpectLine(Stochastic({kX, flat, flat, flat, flat}, 2), {1, 2, 3, 4}, {50, 50, 50, 50},
               "no range");
}

TEST(Cci, TypicalPriceAgainstItsMeanDeviation) {
    // Typical prices 1, 2, 3, 4, 2 (the first bar from high 3, low 0, close 0).
    const std::vector<double> high = {3, 2, 3, 4, 2};
    // Typical price is (high + low + close) / 3. The CCI is (typical - window mean) / (constant *
    // mean deviation), so 1 / (0.015 * 2/3) = 100.
    const std::vector<double> low = {0, 2, 3, 4, 2};
    const std::vector<double> close = {0, 2, 3, 4, 2};
    const BarValues bars{kX, close, high, low, close};
    // Windows {1,2,3}, {2,3,4}: mean deviation 2/3, (tp - mean) = 1; {3,4,2}: mean 3, tp - mean =
    // -1.
    ExpectLine(Cci(bars, 3, 0.015), {2, 3, 4}, {100, 100, -100}, "constant 0.015");
    // Doubling the constant halves every value.
    ExpectLine(Cci(bars, 3, 0.03), {2, 3, 4}, {50, 50, -50}, "constant 0.03");
    const std::vector<double> flat(5, 3.0);
    // Flat prices give zero mean deviation, and the expected CCI is then 0.
    ExpectLine(Cci({kX, flat, flat, flat, flat}, 3, DefaultCciConstant), {2, 3, 4}, {0, 0, 0},
               "no deviation");
}

}  // namespace
}  // namespace qv
