#include "plot/plotgeometry.h"

#include <gtest/gtest.h>

#include "plot/candleshape.h"

namespace {

TEST(PlotGeometryTest, PlotAreaLeavesTheMarginsTitleAndLabels) {
    TQVFrame frame;
    frame.widgetSize = QSize(800, 600);
    frame.margins = QMargins(1, 1, 1, 1);
    frame.titleHeight = 20;
    frame.rightLabelWidth = 50;
    frame.bottomLabelHeight = 18;
    EXPECT_EQ(PlotAreaRect(frame), QRect(1, 21, 800 - 1 - 1 - 50, 600 - 21 - 1 - 18));

    frame.widgetSize = QSize(40, 30);
    EXPECT_TRUE(PlotAreaRect(frame).isEmpty());
}

// Two boxes and the volume pane under the price pane: the boxes take 25 % each from the bottom,
// the volume pane 7 %, the price pane the rest.
TEST(PlotGeometryTest, PercentSpansOfTwoBoxesAndVolume) {
    const QRect area(1, 21, 700, 400);
    struct Span {
        double start, end;
        int top, height;
    };
    const Span spans[] = {
        {0, 43, 21, 172},     // price: rows 21 .. 192
        {43, 50, 193, 28},    // volume
        {50, 75, 221, 100},   // first box
        {75, 100, 321, 100},  // last box, down to the area's bottom
    };
    int previousBottom = area.top() - 1;
    for (const Span& span : spans) {
        const QRect pane = PaneRect(area, span.start, span.end);
        EXPECT_EQ(pane.top(), span.top) << span.start;
        EXPECT_EQ(pane.height(), span.height) << span.start;
        EXPECT_EQ(pane.left(), area.left());
        EXPECT_EQ(pane.width(), area.width());
        EXPECT_EQ(pane.top(), previousBottom + 1) << "panes meet without overlap";
        previousBottom = pane.bottom();
    }
    EXPECT_EQ(previousBottom, area.bottom());
    EXPECT_EQ(PercentRow(area, 50), 221);
}

TEST(PlotGeometryTest, ScaleLeavesTheOffsetsFreeAtBothEnds) {
    // Horizontal: columns 10 .. 110, 5 free before the minimum, 15 after the maximum.
    const TQVAxisScale horizontal(0, 40, 10, 110, 5, 15);
    EXPECT_DOUBLE_EQ(horizontal.ToPixel(0), 15);
    EXPECT_DOUBLE_EQ(horizontal.ToPixel(40), 95);
    EXPECT_DOUBLE_EQ(horizontal.PixelsPerUnit(), 2);
    const auto [lower, upper] = horizontal.FullRange(101);
    EXPECT_DOUBLE_EQ(lower, -2.5);
    EXPECT_DOUBLE_EQ(upper, 48);

    // Vertical: from the bottom row 209 up to row 110, 3 free at both ends.
    const TQVAxisScale vertical(-1, 1, 209, 110, 3, 3);
    EXPECT_DOUBLE_EQ(vertical.ToPixel(-1), 206);
    EXPECT_DOUBLE_EQ(vertical.ToPixel(1), 113);
    EXPECT_LT(vertical.FullRange(100).first, vertical.FullRange(100).second);
}

TEST(PlotGeometryTest, PixelAndValueRoundTrip) {
    const TQVAxisScale scales[] = {
        {0, 40, 10, 110, 5, 15},
        {95.5, 101.25, 400, 151, 3, 3},
        {0, 1, 0, 4, 3, 3},  // offsets larger than the axis are ignored
    };
    for (const TQVAxisScale& scale : scales) {
        for (double value : {-3.0, 0.0, 0.5, 17.25, 98.0, 1000.0}) {
            EXPECT_NEAR(scale.ToValue(scale.ToPixel(value)), value, 1e-9);
        }
    }
    EXPECT_DOUBLE_EQ(scales[2].ToPixel(1), 4);
}

TEST(PlotGeometryTest, LabelStepLeavesRoomForTheLabels) {
    EXPECT_EQ(NiceLabelStep(10, 60), 10);  // 6 bars would do; 10 is the next nice step
    EXPECT_EQ(NiceLabelStep(30, 60), 2);
    EXPECT_EQ(NiceLabelStep(100, 60), 1);
    EXPECT_EQ(NiceLabelStep(0.5, 60), 200);
    EXPECT_EQ(NiceLabelStep(0, 60), 1);
}

// One candle at column 100, 9 pixels wide: open row 40, high row 20, low row 80, close row 60.
TEST(CandleShapeTest, EachStyleDrawsItsParts) {
    const double x = 100, open = 40, high = 20, low = 80, close = 60;
    const QRect body(QPoint(96, 40), QPoint(104, 60));
    const QLine highLow(100, 20, 100, 80);

    const TQVCandleShape stick =
        CandleShape(TQVCandleStyle::CandleStick, x, open, high, low, close, 9);
    EXPECT_EQ(stick.Body, body);
    EXPECT_EQ(stick.HighLow, highLow);
    EXPECT_FALSE(stick.OpenTick);

    const TQVCandleShape ticks =
        CandleShape(TQVCandleStyle::HighLowTicks, x, open, high, low, close, 9);
    EXPECT_FALSE(ticks.Body);
    EXPECT_EQ(ticks.HighLow, highLow);
    EXPECT_EQ(ticks.OpenTick, QLine(96, 40, 100, 40));
    EXPECT_EQ(ticks.CloseTick, QLine(100, 60, 104, 60));

    const TQVCandleShape bar = CandleShape(TQVCandleStyle::HighLow, x, open, high, low, close, 9);
    EXPECT_FALSE(bar.Body);
    EXPECT_EQ(bar.HighLow, highLow);
    EXPECT_FALSE(bar.OpenTick);

    const TQVCandleShape openClose =
        CandleShape(TQVCandleStyle::OpenClose, x, open, high, low, close, 9);
    EXPECT_EQ(openClose.Body, body);
    EXPECT_FALSE(openClose.HighLow);

    const TQVCandleShape line = CandleShape(TQVCandleStyle::Line, x, open, high, low, close, 9);
    EXPECT_FALSE(line.Body || line.HighLow || line.OpenTick || line.CloseTick);
}

TEST(CandleShapeTest, AFlatCandleKeepsAOneRowBody) {
    const TQVCandleShape doji = CandleShape(TQVCandleStyle::CandleStick, 50.4, 30, 25, 35, 30, 0);
    ASSERT_TRUE(doji.Body);
    EXPECT_EQ(doji.Body->height(), 1);
    EXPECT_EQ(doji.Body->width(), 1);  // at least one pixel wide
    EXPECT_EQ(doji.Body->left(), 50);
}

}  // namespace
