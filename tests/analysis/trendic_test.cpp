/*
 * Tests an indicator that Fourier-smooths the closes, keeping harmonics derived from its period,
 * and turns each bar's change of the smooth line into an angle in degrees, scaled by the bar count
 * over the smooth line's range. Recompute clamps the period, too few points or a flat line leave
 * the output empty, and BeforeDraw applies the default pen once and draws a grey zero line. Each
 * test reads back what a recording host and canvas collected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/qvcalcs.h"
#include "analysis/qvfunctiontrendic.h"
#include "analysistestsupport.h"

namespace qv {
namespace {

// Converts the radians of std::atan into the degrees the indicator outputs.
constexpr double Degrees = 180 / std::numbers::pi;

std::vector<double> Ramp(int n, double start, double step) {
    std::vector<double> values(n);
    for (int i = 0; i < n; ++i) {
        values[i] = start + step * i;
    }
    return values;
}

class Trendic : public ::testing::Test {
  protected:
    test::RecordingHost host;
    TQVFunctionTrendic trendic{host};
};

TEST_F(Trendic, StartsWithPeriod55AndDefaultParameters) {
    EXPECT_EQ(trendic.Period(), 55);
    EXPECT_EQ(trendic.DefPeriod(), 55);
    EXPECT_EQ(trendic.DefColor(), colors::Blue);
    EXPECT_EQ(trendic.DefWidth(), 1);
    EXPECT_TRUE(trendic.DefParams());
    EXPECT_TRUE(trendic.SingleSource());
    EXPECT_FALSE(trendic.PeriodNotUsable());
    trendic.SetDefPeriod(36);
    EXPECT_EQ(trendic.Period(), 36);
    EXPECT_EQ(host.recalculationRequests, 0);
}

TEST_F(Trendic, PeriodIsClampedThroughThePublishedSetter) {
    struct Case {
        double period, clamped;
    };
    // Out-of-range periods are pulled into 1 .. 200 when Recompute runs, not when the setter is
    // called.
    for (const Case c : {Case{0.5, 1}, Case{0, 1}, Case{250, 200}, Case{200, 200}, Case{36, 36}}) {
        test::RecordingHost h;
        TQVFunctionTrendic t(h);
        t.SetDefPeriod(c.period);
        test::Source source(test::RandomWalk(300, 8));
        t.Recompute(source.View());
        EXPECT_EQ(t.Period(), c.clamped) << c.period;
        // A recalculation is requested only when clamping actually changed the period.
        EXPECT_EQ(h.recalculationRequests, c.period == c.clamped ? 0 : 1) << c.period;
        EXPECT_EQ(h.y.size(), 300u) << c.period;
    }
}

TEST_F(Trendic, FewerPointsThanThePeriodGiveNothingOnAFixedAxis) {
    trendic.SetDefPeriod(150);
    test::Source source(test::RandomWalk(100, 8));
    trendic.Recompute(source.View());
    EXPECT_TRUE(host.y.empty());
    EXPECT_EQ(*host.axisRange, std::make_pair(-1.0, 1.0));
}

TEST_F(Trendic, ASinglePointHasNoSlope) {
    trendic.SetDefPeriod(1);
    test::Source source(std::vector<double>{50});
    trendic.Recompute(source.View());
    EXPECT_TRUE(host.y.empty());
    EXPECT_EQ(*host.axisRange, std::make_pair(-1.0, 1.0));
}

TEST_F(Trendic, AnEvenClimbAcrossTheChartReadsJustOver45Degrees) {
    // With 100 harmonics of 128 every bin is masked: the smooth line is the ramp itself.
    trendic.SetDefPeriod(100);
    test::Source source(Ramp(100, 10, 0.5));
    trendic.Recompute(source.View());
    ASSERT_EQ(host.y.size(), 100u);
    // Scale is bars over range: a step of 0.5 times 100 / (99 * 0.5) gives a slope of 100 / 99, so
    // about 45.29 degrees rather than 45.
    const double expected = std::atan(100.0 / 99.0) * Degrees;
    EXPECT_NEAR(expected, 45.29, 0.005);
    for (double angle : host.y) {
        EXPECT_NEAR(angle, expected, 1e-9);
    }
    EXPECT_EQ(host.x, source.x);
}

TEST_F(Trendic, ASmoothLineAbove32000KeepsTheFixedMinimum) {
    trendic.SetDefPeriod(100);
    test::Source source(Ramp(100, 40000, 1));
    trendic.Recompute(source.View());
    ASSERT_EQ(host.y.size(), 100u);
    // Range used: 40099 - 32000, not 99.
    const double expected = std::atan(1 * 100.0 / (40099 - 32000)) * Degrees;
    EXPECT_NEAR(host.y[50], expected, 1e-9);
}

TEST_F(Trendic, FirstValueCopiesTheSecondAndTheHarmonicsRoundHalfToEven) {
    // Period 2.5 keeps 2 harmonics and 3.5 keeps 4: halves round to the even neighbour.
    for (auto [period, keep] : {std::pair{2.5, 2}, {3.5, 4}, {36.0, 36}}) {
        test::RecordingHost h;
        TQVFunctionTrendic t(h);
        t.SetDefPeriod(period);
        test::Source source(test::RandomWalk(300, 14));
        t.Recompute(source.View());
        const std::vector<double> s = FourierSmooth(300, keep, source.values);
        // The same starting extremes as the indicator: a smooth line wholly above 32000 never
        // lowers lo, the case tested above.
        double hi = -32000, lo = 32000;
        for (double v : s) {
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
        const double scale = 300 / (hi - lo);
        ASSERT_EQ(h.y.size(), 300u);
        // Bar 0 has no previous value, so it repeats the angle of bar 1.
        EXPECT_EQ(h.y[0], h.y[1]) << period;
        for (int i = 1; i < 300; ++i) {
            ASSERT_NEAR(h.y[i], std::atan((s[i] - s[i - 1]) * scale) * Degrees, 1e-9) << period;
        }
    }
}

TEST_F(Trendic, AFlatLineEndsWithAnEmptyOutput) {
    trendic.SetDefPeriod(10);
    test::Source source(std::vector<double>(200, 25.0));
    trendic.Recompute(source.View());
    // A constant smooth line has zero range; the indicator stops with empty output and no error,
    // and is not left busy.
    EXPECT_TRUE(host.y.empty());
    EXPECT_FALSE(trendic.Busy());
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(Trendic, FirstDrawAppliesTheDefaultPenOnceAndDrawsTheZeroLine) {
    test::Source source(test::RandomWalk(300, 8));
    trendic.Recompute(source.View());
    trendic.Recompute(source.View());
    EXPECT_EQ(host.axisFormat, "#,##0.### deg");
    EXPECT_EQ(host.beforeDrawInstalls, 2);  // until the first draw
    test::RecordingCanvas canvas;
    trendic.BeforeDraw(canvas);
    EXPECT_FALSE(trendic.FirstDraw());
    ASSERT_TRUE(host.outputPen.has_value());
    EXPECT_EQ(host.outputPen->first, colors::Blue);
    EXPECT_EQ(host.outputPen->second, 1);
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0].value, 0);
    EXPECT_EQ(canvas.lines[0].color, colors::Grey);
    trendic.Recompute(source.View());
    // After the first draw, Recompute no longer installs the hook.
    EXPECT_EQ(host.beforeDrawInstalls, 2);

    test::RecordingHost h;
    TQVFunctionTrendic quiet(h);
    quiet.SetDefParams(false);
    quiet.BeforeDraw(canvas);
    EXPECT_FALSE(h.outputPen.has_value());
    // Unlike the overbought/oversold indicator, this one clears the first-draw mark even with
    // default parameters off, while still setting no pen.
    EXPECT_FALSE(quiet.FirstDraw());
}

TEST_F(Trendic, AFailingDrawShowsItsMessage) {
    class ThrowingCanvas : public test::RecordingCanvas {
        void DrawHorizontalLine(double, Rgb, int) override { throw std::runtime_error("no"); }
    } canvas;
    trendic.BeforeDraw(canvas);
    // An exception thrown while drawing the lines is caught and reported to the host as this fixed
    // message.
    EXPECT_EQ(host.errors, std::vector<std::string>{"DrawLines Exception!"});
}

}  // namespace
}  // namespace qv
