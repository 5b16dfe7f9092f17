/*
 * Tests an oscillator that writes each close as a percent above or below a four-harmonic Fourier
 * smoothing, uses the mean absolute percent as its band level and clips output at 3.5 band levels.
 * Each test runs Recompute through a recording host, or BeforeDraw on a recording canvas, and
 * reads back the values, labels, axis settings, lines and errors collected. The default number
 * formatting of FloatText is checked at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/qvcalcs.h"
#include "analysis/qvfunctiontobos.h"
#include "analysistestsupport.h"

namespace qv {
namespace {

class TrueOBOS : public ::testing::Test {
  protected:
    test::RecordingHost host;
    TQVFunctionTOBOS tobos{host};
};

TEST_F(TrueOBOS, PercentAboveOrBelowTheSmoothingLineWithItsMeanAsBandLevel) {
    test::Source source(test::RandomWalk(300, 16));
    tobos.Recompute(source.View());
    // Rebuilt independently with 4 harmonics; the band level must equal the mean of the unclipped
    // absolute percents.
    const std::vector<double> filter = FourierSmooth(300, 4, source.values);
    double sum = 0;
    std::vector<double> pct(300);
    for (int i = 0; i < 300; ++i) {
        pct[i] = (source.values[i] / filter[i] - 1) * 100;
        sum += std::abs(pct[i]);
    }
    EXPECT_NEAR(tobos.BandLevel(), sum / 300, 1e-12);
    ASSERT_EQ(host.y.size(), 300u);
    // The band level is averaged before clipping, then every output value is clamped to plus or
    // minus 3.5 times it.
    const double clip = 3.5 * tobos.BandLevel();
    for (int i = 0; i < 300; ++i) {
        EXPECT_NEAR(host.y[i], std::clamp(pct[i], -clip, clip), 1e-12);
    }
    EXPECT_EQ(host.x, source.x);
    EXPECT_EQ(host.axisFormat, "#,##0.###%");
    EXPECT_FALSE(host.axisAutomatic);
}

TEST_F(TrueOBOS, FiveBoldBlackLabelsSymmetricAroundZero) {
    test::Source source(test::RandomWalk(300, 16));
    tobos.Recompute(source.View());
    tobos.Recompute(source.View());  // labels are replaced, not added again
    const double b = tobos.BandLevel();
    ASSERT_GT(b, 0);
    ASSERT_EQ(host.labels.size(), 5u);
    const double expected[] = {-2 * b, -b, 0, b, 2 * b};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(host.labels[i].value, expected[i]);
        EXPECT_EQ(host.labels[i].color, colors::Black);
        EXPECT_TRUE(host.labels[i].bold);
    }
}

TEST_F(TrueOBOS, ASpikeIsClippedAtThreeAndAHalfBandLevels) {
    std::vector<double> values = test::RandomWalk(300, 3);
    // Tripling one close pushes its percent far past 3.5 band levels, so the output there must
    // equal the limit exactly.
    values[150] *= 3;
    test::Source source(values);
    tobos.Recompute(source.View());
    EXPECT_EQ(host.y[150], 3.5 * tobos.BandLevel());
}

TEST_F(TrueOBOS, AConstantIsZeroEverywhereAndOnlyTheZeroLineCanShow) {
    test::Source source(std::vector<double>(100, 7.0));
    tobos.Recompute(source.View());
    EXPECT_EQ(tobos.BandLevel(), 0);
    for (double v : host.y) {
        EXPECT_EQ(v, 0);
    }
    ASSERT_EQ(host.labels.size(), 5u);
    for (const auto& label : host.labels) {
        EXPECT_EQ(label.value, 0);
    }
    test::RecordingCanvas canvas;
    canvas.minimum = -1;
    canvas.maximum = 1;
    // With a band level of 0 every band coincides with zero, and only one grey line, the zero
    // line, is drawn.
    tobos.BeforeDraw(canvas);
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0].color, colors::Grey);
}

TEST_F(TrueOBOS, ZeroClosesCountAsZero) {
    std::vector<double> values = test::RandomWalk(100, 5);
    values[40] = 0;
    test::Source source(values);
    tobos.Recompute(source.View());
    // The formula would give -100 percent for a zero close; the indicator writes 0 there and
    // reports no error.
    EXPECT_EQ(host.y[40], 0);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(TrueOBOS, AnEmptySourceFixesTheAxis) {
    test::Source source({});
    tobos.Recompute(source.View());
    EXPECT_TRUE(host.y.empty());
    // With nothing to plot the axis is pinned to -1 .. 1, and the draw hook is still installed
    // once.
    EXPECT_EQ(*host.axisRange, std::make_pair(-1.0, 1.0));
    EXPECT_EQ(host.beforeDrawInstalls, 1);
}

TEST_F(TrueOBOS, BandsAreDrawnInOrderWhenStrictlyInsideTheAxis) {
    test::Source source(test::RandomWalk(300, 16));
    tobos.Recompute(source.View());
    const double b = tobos.BandLevel();
    struct Case {
        double minimum, maximum;
        std::vector<double> drawn;
    };
    // Expected lines in drawing order: zero, the upper bands outward, then the lower ones. A level
    // exactly on the axis minimum or maximum is left out, so 0 vanishes in the last case.
    const Case cases[] = {
        {-3 * b, 3 * b, {0, b, 2 * b, -b, -2 * b}},
        {-1.5 * b, 1.5 * b, {0, b, -b}},
        {-2 * b, 2 * b, {0, b, -b}},  // on the limits: not strictly inside
        {0, 3 * b, {b, 2 * b}},
    };
    for (const Case& c : cases) {
        test::RecordingCanvas canvas;
        canvas.minimum = c.minimum;
        canvas.maximum = c.maximum;
        tobos.BeforeDraw(canvas);
        std::vector<double> drawn;
        for (const auto& line : canvas.lines) {
            drawn.push_back(line.value);
            // Colour follows the side of zero, red above and green below, and the outer pair at
            // two band levels is twice as wide.
            const bool upper = line.value > 0;
            const bool outer = std::abs(line.value) > 1.5 * b;
            if (line.value != 0) {
                EXPECT_EQ(line.color, upper ? colors::Red : colors::Green);
                EXPECT_EQ(line.width, outer ? 2 : 1);
            }
        }
        EXPECT_EQ(drawn, c.drawn) << c.minimum << " .. " << c.maximum;
    }
}

TEST_F(TrueOBOS, TheDefaultPenIsAppliedOnlyWithDefaultParameters) {
    test::RecordingCanvas canvas;
    // With default parameters off BeforeDraw leaves the output pen unset; once on, it applies the
    // default colour and width.
    tobos.SetDefParams(false);
    tobos.BeforeDraw(canvas);
    EXPECT_FALSE(host.outputPen.has_value());
    EXPECT_TRUE(tobos.FirstDraw());  // without default parameters the mark stays
    tobos.SetDefParams(true);
    tobos.SetDefColor(colors::Red);
    tobos.SetDefWidth(2);
    tobos.BeforeDraw(canvas);
    ASSERT_TRUE(host.outputPen.has_value());
    EXPECT_EQ(host.outputPen->first, colors::Red);
    EXPECT_EQ(host.outputPen->second, 2);
    EXPECT_FALSE(tobos.FirstDraw());
}

TEST(FloatText, DefaultNumberText) {
    // Up to 15 significant digits; values below 1e-4 or from 1e15 up switch to E notation with no
    // plus sign and no padded exponent.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},          {1.5, "1.5"},         {-2, "-2"},
        {100, "100"},      {0.001, "0.001"},     {0.0001, "0.0001"},
        {0.00001, "1E-5"}, {1.25e-7, "1.25E-7"}, {123456789012345, "123456789012345"},
        {1e15, "1E15"},    {1.5e20, "1.5E20"},   {1.0 / 3, "0.333333333333333"},
    };
    for (auto [value, text] : cases) {
        EXPECT_EQ(FloatText(value), text) << value;
    }
}

}  // namespace
}  // namespace qv
