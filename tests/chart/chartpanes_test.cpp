// The pane logic of a chart window on a real plot, without the window: the stacking of the
// panes, the value windows, the right margin and bar widths, the automatic zoom and the labels.
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "chart/chartpanes.h"
#include "plot/qvannotation.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "plot/qvvolumeseries.h"

namespace {

// Builds a real plot with the chart's series and pane logic but no chart window. The members are
// declared plot first, then series, then panes, and that order is what lets the constructor hand
// each one to the next.
class ChartPanesTest : public ::testing::Test {
  protected:
    // TQVChartSeries::Create makes its axes and series on the plot, and panes works over those
    // series. Both therefore need the members built before them.
    ChartPanesTest() : series(TQVChartSeries::Create(plot)), panes(series) {
        // The expected pixel positions and margins below assume a 1000 × 700 plot.
        plot.resize(1000, 700);
        plot.show();
        // Waiting until the plot is exposed gives its axes real pixel positions before any test
        // reads them.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&plot));
    }

    // A box: its pane and separator axes and its line, as an indicator box makes them.
    TQVPaneBox AddBox(bool visible = true) {
        TQVPaneBox box;
        // Each box gets its own vertical axis for its pane and a horizontal axis for its
        // separator. Their ids follow the three custom axes that Create makes, 0 to 2.
        box.vertAxis = plot.AddCustomAxis(Qt::Vertical);
        box.horizAxis = plot.AddCustomAxis(Qt::Horizontal);
        auto* line = new TQVLineSeries(plot);
        line->SetHorizontalAxis(box.horizAxis);
        line->SetVerticalAxis(box.vertAxis);
        box.series = line;
        box.label = new TQVAnnotation(plot);
        box.label->SetText(QStringLiteral(" Box "));
        // A hidden box's label is inactive as well as the box being marked hidden.
        box.label->SetActive(visible);
        box.visible = visible;
        return box;
    }

    // count bars from x = 0, closes rising by one, with volumes 10 + x.
    void FillBars(int count) {
        // The same bars go into the candle, closing-line and volume series. A bar at x has close
        // 100 + x, high close + 2 and low close − 3; for example, bar 40 has a low of 137.
        for (TQVSeries* s :
             {static_cast<TQVSeries*>(series.candle), static_cast<TQVSeries*>(series.line),
              static_cast<TQVSeries*>(series.volume)}) {
            // Adding the points is wrapped in BeginUpdate and EndUpdate for each series.
            s->BeginUpdate();
            for (int i = 0; i < count; ++i) {
                const double close = 100 + i;
                if (s == series.candle) {
                    s->AddOhlc(i, {close - 0.5, close + 2, close - 3, close},
                               QStringLiteral("bar %1").arg(i));
                } else {
                    // The volume series gets 10 + x, and the closing line gets the close.
                    s->AddXY(i, s == series.volume ? 10 + i : close,
                             QStringLiteral("bar %1").arg(i));
                }
            }
            s->EndUpdate();
        }
    }

    void ShowBars(double first, double last) {
        // The price pane and the volume pane are given the same range of bars.
        for (TQVAxis* axis : {plot.BottomAxis(), series.volumeTop}) {
            axis->SetMinMax(first, last);
        }
    }

    static void ExpectSpan(const TQVAxis* axis, double start, double end) {
        EXPECT_DOUBLE_EQ(axis->StartPercent(), start);
        EXPECT_DOUBLE_EQ(axis->EndPercent(), end);
    }

    TQVPlot plot;
    TQVChartSeries series;
    TQVChartPanes panes;
};

TEST_F(ChartPanesTest, TheWindowsSeriesAndCustomAxesAreMadeInOrder) {
    // Create makes the custom axes in this order: the Fourier axis, the volume separator, then the
    // volume value axis.
    EXPECT_EQ(series.fourierAxis->Id(), 0);
    EXPECT_EQ(series.volumeTop->Id(), 1);
    EXPECT_EQ(series.volumeAxis->Id(), 2);
    EXPECT_EQ(series.candle->Title(), QStringLiteral("Price"));
    EXPECT_EQ(series.line->Title(), QStringLiteral("Closing Price"));
    EXPECT_EQ(series.volume->Title(), QStringLiteral("Volume"));
    EXPECT_EQ(series.fourier->Title(), QStringLiteral("Fourier"));
    EXPECT_EQ(series.volume->VerticalAxis(), series.volumeAxis);
    EXPECT_EQ(series.fourier->VerticalAxis(), series.fourierAxis);
    EXPECT_EQ(plot.RightAxis()->ValueFormat(), QStringLiteral("0.####"));
    EXPECT_EQ(plot.BottomAxis()->LabelStyle(), TQVLabelStyle::PointText);
}

TEST_F(ChartPanesTest, TwoBoxesAndVolumeStackFromTheBottom) {
    const QList<TQVPaneBox> boxes = {AddBox(), AddBox()};
    // Boxes stack upward from the bottom of the plot at 25 % each. The volume pane takes the 7 %
    // above them, from 43 to 50, and the price pane gets what is left, 0 to 43.
    panes.LayoutPanes(boxes, true);
    ExpectSpan(boxes[1].vertAxis, 75, 100);
    ExpectSpan(boxes[0].vertAxis, 50, 75);
    EXPECT_DOUBLE_EQ(boxes[1].horizAxis->PositionPercent(), 75);
    EXPECT_DOUBLE_EQ(boxes[0].horizAxis->PositionPercent(), 50);
    ExpectSpan(series.volumeAxis, 43, 50);
    EXPECT_DOUBLE_EQ(series.volumeTop->PositionPercent(), 43);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->StartPercent(), 0);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->EndPercent(), 43);
    EXPECT_DOUBLE_EQ(series.fourierAxis->EndPercent(), 43);
    EXPECT_TRUE(series.volume->Visible());
    EXPECT_TRUE(series.volumeAxis->Visible());

    // Without volume, the price pane reaches down to the top box, and both the volume series and
    // its separator are hidden.
    panes.LayoutPanes(boxes, false);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->EndPercent(), 50);
    EXPECT_FALSE(series.volume->Visible());
    EXPECT_FALSE(series.volumeTop->Visible());
}

TEST_F(ChartPanesTest, BoxHeightFollowsTheNumberOfBoxesNotTheNumberShown) {
    const struct {
        int boxes;
        double height;
    } heights[] = {{1, 35}, {2, 25}, {3, 20}, {4, 15}, {7, 15}};
    for (const auto& h : heights) {
        EXPECT_DOUBLE_EQ(TQVChartPanes::BoxHeight(h.boxes), h.height) << h.boxes;
    }
    // The height comes from all five boxes, 15 % each, but only the three shown boxes take room.
    // That puts the price pane's end at 100 − 3 × 15 = 55.
    const QList<TQVPaneBox> boxes = {AddBox(), AddBox(false), AddBox(), AddBox(false), AddBox()};
    panes.LayoutPanes(boxes, false);
    ExpectSpan(boxes[4].vertAxis, 85, 100);
    ExpectSpan(boxes[2].vertAxis, 70, 85);
    ExpectSpan(boxes[0].vertAxis, 55, 70);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->EndPercent(), 55);
}

TEST_F(ChartPanesTest, ManyBoxesShareWhatThePricePaneLeavesThem) {
    // The price pane keeps at least 30 %; the shown boxes share the rest below the volume pane.
    const struct {
        int boxes;
        bool volume;
        double boxHeight;
        double priceEnd;
    } cases[] = {
        {4, true, 15, 33},   // the plain heights still fit
        {5, false, 14, 30},  // 75 % would leave 25 %
        {7, true, 9, 30},    // 105 % would leave the price pane nothing
        {7, false, 10, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes);
        QList<TQVPaneBox> boxes;
        for (int i = 0; i < c.boxes; ++i) {
            boxes.append(AddBox());
        }
        panes.LayoutPanes(boxes, c.volume);
        for (int i = 0; i < c.boxes; ++i) {
            // Box i ends (count − 1 − i) heights above the bottom, so the last box sits at 100.
            // For example, with 7 boxes of 9, box 0 ends at 46.
            const double end = 100 - (c.boxes - 1 - i) * c.boxHeight;
            // A tolerance is used because the shared heights, such as 70 / 5, are computed in
            // floating point.
            EXPECT_NEAR(boxes[i].vertAxis->EndPercent(), end, 1e-9) << i;
            EXPECT_NEAR(boxes[i].vertAxis->StartPercent(), end - c.boxHeight, 1e-9) << i;
        }
        EXPECT_NEAR(plot.RightAxis()->EndPercent(), c.priceEnd, 1e-9);
    }
}

TEST_F(ChartPanesTest, OneBarHasNoWindowAndABoxKeepsItsRange) {
    FillBars(1);
    TQVPaneBox box = AddBox();
    box.series->AddXY(0, 5);
    box.vertAxis->SetMinMax(-2, 2);
    // Both the bars and the box's separator axis show only bar 0.
    ShowBars(0, 0);
    box.horizAxis->SetMinMax(0, 0);
    const TQVViewState view{qvpsCloseLine, false, false, false, 0};
    // With a one-bar window, WindowMin and WindowMax return these fixed values rather than a
    // range.
    EXPECT_DOUBLE_EQ(TQVChartPanes::WindowMin(series.line->YValues(), *plot.BottomAxis(),
                                              *series.line, panes.ViewAtEnd(view)),
                     -9999);
    EXPECT_DOUBLE_EQ(TQVChartPanes::WindowMax(series.line->YValues(), *plot.BottomAxis(),
                                              *series.line, panes.ViewAtEnd(view)),
                     -1);
    // The box then keeps the range that was set on it before the fit.
    panes.FitBoxPanes({box}, view);
    EXPECT_DOUBLE_EQ(box.vertAxis->Minimum(), -2);
    EXPECT_DOUBLE_EQ(box.vertAxis->Maximum(), 2);
    // The price pane spans its one bar.
    panes.FitPricePane(view);
    // With a single bar, the price pane's minimum and maximum both come out at that bar's close of
    // 100, within 1e-3.
    EXPECT_NEAR(plot.RightAxis()->Minimum(), 100, 1e-3);
    EXPECT_NEAR(plot.RightAxis()->Maximum(), 100, 1e-3);
}

TEST_F(ChartPanesTest, ThePricePaneSpansTheVisibleCandlesAndTheShownLinesOnIt) {
    FillBars(100);
    ShowBars(40, 59);
    // The last value of the view state is the bar the view ends on, here the last bar shown.
    TQVViewState view{qvpsCandleStick, true, false, false, 59};
    panes.FitPricePane(view);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->Minimum(), 137);  // the low of bar 40
    EXPECT_DOUBLE_EQ(plot.RightAxis()->Maximum(), 161);  // the high of bar 59
    EXPECT_DOUBLE_EQ(series.fourierAxis->Minimum(), 137);

    // An overlay on the price axis is taken in while shown.
    auto* overlay = new TQVLineSeries(plot);
    for (int i = 0; i < 100; ++i) {
        overlay->AddXY(i, i == 50 ? 300 : 120);
    }
    panes.FitPricePane(view);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->Maximum(), 300);
    overlay->SetVisible(false);
    panes.FitPricePane(view);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->Maximum(), 161);

    // The closing line style measures the closes only; the volume pane its own window.
    view = {qvpsCloseLine, false, false, true, 59};
    panes.FitPricePane(view);
    // Closes in the window run from 100 + 40 to 100 + 59.
    EXPECT_DOUBLE_EQ(plot.RightAxis()->Minimum(), 140);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->Maximum(), 159);
    // The volume bars stand on zero, so the smallest one in view still shows.
    panes.FitVolumePane(view);
    EXPECT_DOUBLE_EQ(series.volumeAxis->Minimum(), 0);
    // The maximum is the volume of bar 59, 10 + 59. The minimum is 0 rather than the window's
    // smallest volume.
    EXPECT_DOUBLE_EQ(series.volumeAxis->Maximum(), 69);
}

TEST_F(ChartPanesTest, AtTheLastBarProjectedValuesCountAndTheMarginMakesRoomForThem) {
    FillBars(200);
    TQVPaneBox box = AddBox();
    // Points 200 to 279 lie beyond the last bar, 199, at 9. The points up to the last bar are at
    // 1.
    for (int x = 0; x < 280; ++x) {  // 80 points projected beyond the last bar
        box.series->AddXY(x, x < 200 ? 1 : 9);
    }
    ShowBars(100, 199);
    box.horizAxis->SetMinMax(100, 199);
    const TQVViewState atEnd{qvpsCandleStick, true, false, false, 199};
    panes.FitBoxPanes({box}, atEnd);
    EXPECT_DOUBLE_EQ(box.vertAxis->Maximum(), 9);
    // Scrolled back one bar, the projection is out of the window.
    const TQVViewState back{qvpsCandleStick, true, false, false, 198};
    // The range is reset first, so a maximum of 3 afterwards can only come from the fit. Point 150
    // lies inside the window and is raised to 3.
    box.vertAxis->SetMinMax(0, 0.5);
    box.series->SetY(150, 3);
    panes.FitBoxPanes({box}, back);
    EXPECT_DOUBLE_EQ(box.vertAxis->Maximum(), 3);

    // Bars 100 to 199 are in view.
    EXPECT_EQ(panes.VisibleCount(), 100);
    const TQVMargins margins = panes.UpdateMargins({box}, atEnd);
    EXPECT_GE(margins.rightMargin, 60);
    // The right margin is applied both as the price axis's offset and as each box's value axis
    // offset, so the panes stay aligned with each other.
    EXPECT_EQ(plot.RightAxis()->PositionOffset(), margins.rightMargin);
    EXPECT_EQ(box.vertAxis->PositionOffset(), margins.rightMargin);
    EXPECT_EQ(plot.RightAxis()->LabelWidth(), 1);
    EXPECT_EQ(plot.BottomAxis()->MaximumOffset(), margins.highOffset);
    EXPECT_EQ(box.horizAxis->MinimumOffset(), margins.lowOffset);
    EXPECT_EQ(series.candle->CandleWidth(), *margins.candleWidth);
    // Without projections in view there is no margin.
    EXPECT_EQ(panes.UpdateMargins({box}, back).rightMargin, 0);
    EXPECT_EQ(plot.RightAxis()->LabelWidth(), 0);
}

TEST(ChartMarginsTest, TheRightMarginMakesRoomForEightyProjectedPoints) {
    TQVMarginInput in;
    in.plotWidth = 1000;
    in.pricePoints = 200;
    in.longestBox = 280;
    in.viewAtEnd = true;
    in.priceStyle = qvpsCandleStick;
    in.candleActive = true;
    for (int e : {3, 20, 50, 100, 200, 500}) {
        in.visibleCount = e;
        // The expected margin is 80 × width / (3e + 80), rounded half to even, raised to 60 when
        // it lies between 0 and 60 and capped at 100. For example, e = 500 gives 50.6, which
        // becomes 51 and then 60; e = 100 gives 210.5, which becomes 211 and is capped at 100.
        const int formula = RoundHalfEven(80.0 * 1000 / (3 * e + 80));
        const int expected = formula > 0 && formula < 60 ? 60 : std::min(formula, 100);
        EXPECT_EQ(TQVChartPanes::ComputeMargins(in).rightMargin, expected) << e;
        EXPECT_GE(expected, 60);
        EXPECT_LE(expected, 100);
    }
    // Not at the last bar, or without projections: no margin.
    in.viewAtEnd = false;
    EXPECT_EQ(TQVChartPanes::ComputeMargins(in).rightMargin, 0);
    in.viewAtEnd = true;
    // A longest box no longer than the price series means nothing is projected.
    in.longestBox = 200;
    EXPECT_EQ(TQVChartPanes::ComputeMargins(in).rightMargin, 0);
}

TEST(ChartMarginsTest, BarWidthsAndOffsetsFollowTheStyle) {
    TQVMarginInput in;
    in.plotWidth = 900;
    in.pricePoints = 500;
    in.visibleCount = 100;
    in.candleActive = true;
    in.volumeVisible = true;
    in.priceStyle = qvpsCandleStick;
    // D = 900, e = 100: t = Trunc(5 / 3) = 1, c = 9 - 4 = 5, candle pen 5 / 5 = 1.
    TQVMargins m = TQVChartPanes::ComputeMargins(in);
    EXPECT_EQ(m.candleWidth, 5);
    EXPECT_EQ(m.candlePenWidth, 1);
    EXPECT_EQ(m.highLowPenWidth, 1);
    EXPECT_EQ(m.volumePenWidth, 4);  // 9 - (1 + 4) = 4
    EXPECT_EQ(m.lowOffset, RoundHalfEven(2.5) + 2);
    EXPECT_EQ(m.highOffset, RoundHalfEven(2.5) + 2);

    // High-low bars: one gap fewer, and the width is not divided.
    in.priceStyle = qvpsCandleHiLo;
    m = TQVChartPanes::ComputeMargins(in);
    // In the high-low style the candle width is 6, with a high-low pen of 3.
    EXPECT_EQ(m.candleWidth, 6);
    EXPECT_EQ(m.highLowPenWidth, 3);

    // The candle line keeps the closing line's pen; only the high-low pen follows.
    in.priceStyle = qvpsCandleLine;
    m = TQVChartPanes::ComputeMargins(in);
    EXPECT_FALSE(m.candlePenWidth.has_value());
    EXPECT_EQ(m.highLowPenWidth, 1);
    EXPECT_EQ(m.lowOffset, 0);

    // The closing line: no candle widths, no offsets but the margin.
    in.priceStyle = qvpsCloseLine;
    in.candleActive = false;
    m = TQVChartPanes::ComputeMargins(in);
    EXPECT_FALSE(m.candleWidth.has_value());
    EXPECT_EQ(m.highOffset, 0);

    // Nothing is divided by a window that holds no bars.
    in.visibleCount = -1;
    in.viewAtEnd = true;
    in.longestBox = 503;
    in.candleActive = true;
    in.priceStyle = qvpsCandleStick;
    m = TQVChartPanes::ComputeMargins(in);
    EXPECT_EQ(m.rightMargin, 90);
    EXPECT_FALSE(m.candleWidth.has_value());
    EXPECT_FALSE(m.volumePenWidth.has_value());
}

TEST_F(ChartPanesTest, TheCandleLineKeepsTheLinesPenWidth) {
    FillBars(300);
    ShowBars(200, 299);
    // Both pens start at 3, so the test can see which pen UpdateMargins changes.
    series.candle->SetCandlePenWidth(3);
    series.candle->SetHighLowPenWidth(3);
    panes.UpdateMargins({}, {qvpsCandleLine, true, false, false, 299});
    EXPECT_EQ(series.candle->CandlePenWidth(), 3);
    // With the candle line style, the candle pen keeps its 3 while the high-low pen is reset to 1.
    EXPECT_EQ(series.candle->HighLowPenWidth(), 1);
    panes.UpdateMargins({}, {qvpsCandleStick, true, false, false, 299});
    // Switching back to candlesticks recomputes the candle pen as well.
    EXPECT_EQ(series.candle->CandlePenWidth(), 1);
}

TEST(ChartAutoZoomTest, CountsFollowTheStyleAndAreCapped) {
    const struct {
        int width;
        int style;
        bool autoZoom;
        int maxBars;
        int bars;
        int count;
    } cases[] = {
        {900, qvpsCandleStick, true, 2000, 2000, 100},
        {900, qvpsCandleOpenClose, true, 2000, 2000, 100},
        {900, qvpsCandleBar, true, 2000, 2000, 100},
        {900, qvpsCandleHiLo, true, 2000, 2000, 195},
        {900, qvpsCloseLine, true, 2000, 2000, 900},
        {900, qvpsCandleLine, true, 2000, 2000, 900},
        {900, qvpsCloseLine, true, 600, 2000, 600},    // DataDisplay
        {900, qvpsCloseLine, true, 2000, 300, 300},    // the bars there are
        {900, qvpsCandleStick, false, 900, 500, 500},  // without automatic zoom: every bar
        {900, qvpsCandleStick, false, 400, 500, 400},
    };
    for (const auto& c : cases) {
        // At width 900, the candle, open-close and bar styles show 100 bars and high-low shows
        // 195, while the two line styles show 900. The count is then capped by maxBars and by the
        // bars there are. Without automatic zoom, the count is the smaller of maxBars and the
        // bars.
        EXPECT_EQ(TQVChartPanes::AutoZoomCount(c.width, c.style, c.autoZoom, c.maxBars, c.bars),
                  c.count)
            << c.style << " " << c.autoZoom << " " << c.maxBars << " " << c.bars;
    }
}

TEST(ChartRoundingTest, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        int rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.4, 2}, {2.6, 3}, {-0.5, 0}, {-1.5, -2}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    }
}

TEST_F(ChartPanesTest, LabelsSitAtTheirPanesTopLeftAndMenusDropBesideThem) {
    FillBars(50);
    const QList<TQVPaneBox> boxes = {AddBox(), AddBox()};
    panes.LayoutPanes(boxes, true);
    for (const TQVPaneBox& box : boxes) {
        // A value range of 0 to 10 puts each pane's top at value 10, where its label is placed.
        box.vertAxis->SetMinMax(0, 10);
    }
    panes.PlaceLabels(boxes, nullptr);
    for (const TQVPaneBox& box : boxes) {
        // Labels sit 4 pixels right of where the bottom axis starts and 4 pixels below their
        // pane's top.
        EXPECT_EQ(box.label->Left(), plot.BottomAxis()->StartPixel() + 4);
        EXPECT_EQ(box.label->Top(),
                  static_cast<int>(std::lround(box.vertAxis->ValueToPixel(10))) + 4);
    }
    auto* toolLabel = new TQVAnnotation(plot);
    toolLabel->SetText(QStringLiteral("Crosshair"));
    toolLabel->SetActive(true);
    // The active tool's label goes 10 pixels in from the plot's top-right corner.
    panes.PlaceLabels(boxes, toolLabel);
    EXPECT_EQ(toolLabel->Top(), 10);
    EXPECT_EQ(toolLabel->Left() + toolLabel->Width(), plot.width() - 10);

    // The menu point is 16 pixels right of and below the label's top-left corner. For example, a
    // label at (20, 100) gives (36, 116). In a 700-pixel plot, the point stays 16 below the label
    // top for a top at 490, but for a top at 491 it is the label's top itself.
    EXPECT_EQ(TQVChartPanes::LabelMenuPoint(QRect(20, 100, 80, 18), 700), QPoint(36, 116));
    EXPECT_EQ(TQVChartPanes::LabelMenuPoint(QRect(20, 490, 80, 18), 700), QPoint(36, 506));
    EXPECT_EQ(TQVChartPanes::LabelMenuPoint(QRect(20, 491, 80, 18), 700), QPoint(36, 491));
}

TEST_F(ChartPanesTest, VolumeBarsStayInTheVolumePane) {
    FillBars(100);
    panes.LayoutPanes({}, true);
    ShowBars(0, 99);
    series.volume->SetColor(Qt::blue);
    TQVPen pen = series.volume->Pen();
    pen.Width = 3;
    series.volume->SetPen(pen);
    // Volumes run from 10 to 109, so most bars exceed this range of 0 to 20.
    series.volumeAxis->SetMinMax(0, 20);  // most bars reach far above the pane
    const QImage image = plot.ToPixmap().toImage();
    // The pixel column at bar 80 is scanned from top to bottom for the highest blue pixel.
    const int column = static_cast<int>(plot.BottomAxis()->ValueToPixel(80));
    int topmost = image.height();
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(column, y) == QColor(Qt::blue)) {
            topmost = std::min(topmost, y);
        }
    }
    // The bars reach the top of their pane, where the separator is drawn over them.
    EXPECT_GE(topmost, series.volumeAxis->StartPixel());
    // The topmost blue pixel is allowed at most one pixel below the pane's start.
    EXPECT_LE(topmost, series.volumeAxis->StartPixel() + 1);
}

}  // namespace
