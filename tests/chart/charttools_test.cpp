// The chart window's drawing and reading aids driven by the mouse: trend lines, the crosshair,
// the last-price label, and clicks on the price pane and on an overlay's line.
#include <QAction>
#include <QComboBox>
#include <QRegularExpression>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "chartbarsfixture.h"
#include "plot/qvannotation.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvcursortool.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvlinetool.h"
#include "plot/qvmagnifier.h"
#include "widgets/commandbar.h"

namespace {

// Fixture on ChartBarsTest, which provides OpenEurUsd, Surface and main_. It adds a pixel helper
// and a check on the command bars.
class ChartToolsTest : public ChartBarsTest {
  protected:
    // Maps fractions of the plot width and of the price pane's height to a widget pixel. For
    // example, xFraction 0.5 lands halfway between the bottom axis's start and end pixels.
    // static_cast truncates toward zero.
    static QPoint PricePanePoint(TfrmChart* chart, double xFraction, double yFraction) {
        const TQVAxis& bottom = *chart->Chart().BottomAxis();
        const TQVAxis& price = *chart->Chart().RightAxis();
        const int x = bottom.StartPixel() +
                      static_cast<int>((bottom.EndPixel() - bottom.StartPixel()) * xFraction);
        const int y = price.StartPixel() +
                      static_cast<int>((price.EndPixel() - price.StartPixel()) * yFraction);
        return {x, y};
    }

    // Finds the main window's command bar by its title and tells whether it is shown.
    bool BarShown(const char* name) { return main_->Bars().Find(QLatin1String(name))->IsShown(); }
};

TEST_F(ChartToolsTest, DrawingOneTrendLineRaisesTheButtonAndRestoresTheCrossCursor) {
    TfrmChart* chart = OpenEurUsd();
    const TQVTrendLineController& lines = chart->Tools().TrendLines();
    const TQVTrendLineCommands& cmd = lines.Commands();
    ASSERT_TRUE(cmd.btnToolTrendLine->isEnabled());
    // Triggering the button enters trend-line mode. This enables the axis list, shows the "Trend
    // Line" bar and sets a pointing-hand cursor.
    cmd.btnToolTrendLine->trigger();
    EXPECT_EQ(lines.ToolMode(), TQVToolMode::TrendLine);
    EXPECT_TRUE(cmd.cbAxisTrendLine->isEnabled());
    // The first axis entry is the price series, the default target for a line.
    EXPECT_EQ(cmd.cbAxisTrendLine->itemText(0), chart->View().PriceSeries()->Title());
    EXPECT_TRUE(BarShown("Trend Line"));
    EXPECT_EQ(Surface(chart)->cursor().shape(), Qt::PointingHandCursor);

    const QPoint from = PricePanePoint(chart, 0.2, 0.3);
    const QPoint to = PricePanePoint(chart, 0.6, 0.7);
    QTest::mousePress(Surface(chart), Qt::LeftButton, {}, from);
    // The press, the two moves and the release form one drag from `from` to `to`.
    QTest::mouseMove(Surface(chart), from + QPoint(10, 10));
    QTest::mouseMove(Surface(chart), to);
    QTest::mouseRelease(Surface(chart), Qt::LeftButton, {}, to);

    ASSERT_EQ(lines.Lines().size(), 1);
    EXPECT_EQ(lines.Lines().first()->Lines().size(), 1);
    // One finished line ends the mode. The button is released, the axis list is disabled and the
    // cross cursor returns.
    EXPECT_FALSE(cmd.btnToolTrendLine->isChecked());
    EXPECT_FALSE(cmd.cbAxisTrendLine->isEnabled());
    EXPECT_EQ(lines.ToolMode(), TQVToolMode::None);
    EXPECT_EQ(Surface(chart)->cursor().shape(), Qt::CrossCursor);

    // A new symbol takes the lines away.
    chart->Source().SelectSymbol(QStringLiteral("GBPUSD"));
    EXPECT_TRUE(lines.Lines().isEmpty());
    EXPECT_EQ(lines.Selected(), nullptr);
}

TEST_F(ChartToolsTest, ATrendLineOnABoxIsHiddenAndRemovedWithTheBox) {
    TfrmChart* chart = OpenEurUsd();
    TQVIndicator trendic;
    trendic.Function = qvitTrendic;
    trendic.Active = trendic.Visible = true;
    trendic.Period = 36;
    trendic.Width = 1;
    TQVIndicBox& box = chart->Indicators().AddBoxRecord(trendic);
    // Laying out and replotting gives the box pane its pixel positions, which are read below.
    chart->View().LayoutPanes();
    chart->Chart().ReplotNow();

    const TQVTrendLineController& lines = chart->Tools().TrendLines();
    const TQVTrendLineCommands& cmd = lines.Commands();
    cmd.btnToolTrendLine->trigger();
    // The template's boxes come first; one may carry the same title: the last entry is ours.
    const int entry = cmd.cbAxisTrendLine->count() - 1;
    ASSERT_EQ(cmd.cbAxisTrendLine->itemText(entry), box.Series()->Title());
    cmd.cbAxisTrendLine->setCurrentIndex(entry);
    emit cmd.cbAxisTrendLine->activated(entry);
    // Choosing the box's entry creates a selected line tool bound to the box's series.
    ASSERT_NE(lines.Selected(), nullptr);
    EXPECT_EQ(lines.Selected()->Series(), box.Series());

    const TQVAxis& pane = *box.VertAxis();
    const int middle = (pane.StartPixel() + pane.EndPixel()) / 2;
    // x comes from the shared bottom axis. y sits 10 pixels on either side of the box pane's
    // middle, so the whole drag stays inside the box.
    const QPoint from(PricePanePoint(chart, 0.3, 0).x(), middle - 10);
    const QPoint to(PricePanePoint(chart, 0.7, 0).x(), middle + 10);
    QTest::mousePress(Surface(chart), Qt::LeftButton, {}, from);
    QTest::mouseMove(Surface(chart), from + QPoint(10, 0));
    QTest::mouseMove(Surface(chart), to);
    QTest::mouseRelease(Surface(chart), Qt::LeftButton, {}, to);
    ASSERT_EQ(lines.Lines().size(), 1);
    TQVLineTool* line = lines.Lines().first();
    EXPECT_EQ(line->Series(), box.Series());

    box.SetVisible(false);
    chart->Chart().ReplotNow();
    // The line's state follows the box's visibility after each replot.
    EXPECT_FALSE(line->Active());
    box.SetVisible(true);
    chart->Chart().ReplotNow();
    EXPECT_TRUE(line->Active());

    chart->Model().Boxes().Delete(chart->Model().Boxes().IndexOf(&box));
    chart->Chart().ReplotNow();
    // Pending deferred deletions are run, so anything released with deleteLater is gone before the
    // list is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lines.Lines().isEmpty());
}

TEST_F(ChartToolsTest, TrendLineModeLeftWithoutDrawingLeavesNoTool) {
    TfrmChart* chart = OpenEurUsd();
    const TQVTrendLineController& lines = chart->Tools().TrendLines();
    const TQVTrendLineCommands& cmd = lines.Commands();
    cmd.btnToolTrendLine->trigger();
    // Entering the mode already creates one tool waiting to be drawn.
    EXPECT_EQ(lines.Lines().size(), 1);
    // Leaving the mode without drawing throws that waiting tool away.
    cmd.btnToolTrendLine->trigger();
    EXPECT_FALSE(cmd.btnToolTrendLine->isChecked());
    EXPECT_TRUE(lines.Lines().isEmpty());
    EXPECT_EQ(lines.Selected(), nullptr);
}

TEST_F(ChartToolsTest, VerticalCrosshairOverTheTenthBarShowsItsLabel) {
    TfrmChart* chart = OpenEurUsd();
    const TQVToolsController& tools = chart->Tools();
    const TQVToolCommands& cmd = tools.Commands();
    cmd.btnToolCursor->trigger();
    EXPECT_TRUE(tools.Crosshair().Active());
    EXPECT_TRUE(BarShown("Crosshair Cursor"));
    EXPECT_EQ(tools.ToolLabel().Text(), QStringLiteral("Crosshair"));
    EXPECT_EQ(cmd.cbAxisCrosshair->itemText(0), chart->View().PriceSeries()->Title());
    // Index 1 of the style list is the vertical crosshair. Its label shows the date of the bar.
    cmd.cbCrosshairStyle->setCurrentIndex(1);
    EXPECT_EQ(tools.Crosshair().Style(), TQVCursorStyle::Vertical);

    const TQVSeries& candle = *chart->ChartSeries().candle;
    const TQVAxis& bottom = *chart->Chart().BottomAxis();
    // LocateX finds the first whole X in view; 9 more gives the tenth bar shown.
    const int tenth = candle.LocateX(std::ceil(bottom.Minimum())) + 9;
    const QPoint over(static_cast<int>(std::lround(bottom.ValueToPixel(candle.X(tenth)))),
                      PricePanePoint(chart, 0, 0.5).y());
    QCoreApplication::processEvents();  // the draw that gives the crosshair its own layer
    // The full-replot count is taken after the pending draw, so the moves below can be shown to
    // add none.
    const int fullDraws = chart->Chart().ReplotCount();
    QTest::mouseMove(Surface(chart), over);
    EXPECT_EQ(tools.ToolLabel().Text(), QStringLiteral("Crosshair - ") + candle.Label(tenth));

    // Index 0 labels the price instead: one or more digits, a point, then four decimals.
    cmd.cbCrosshairStyle->setCurrentIndex(0);
    QTest::mouseMove(Surface(chart), over + QPoint(1, 0));
    EXPECT_TRUE(tools.ToolLabel().Text().contains(
        QRegularExpression(QStringLiteral("^Crosshair - \\d+\\.\\d{4}$"))))
        << tools.ToolLabel().Text().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(chart->Chart().ReplotCount(), fullDraws) << "moving the crosshair redraws no series";

    // Hiding the crosshair releases the cursor button, clears the label and hides the bar.
    cmd.btnCrosshairHide->trigger();
    EXPECT_FALSE(cmd.btnToolCursor->isChecked());
    EXPECT_FALSE(tools.Crosshair().Active());
    EXPECT_TRUE(tools.ToolLabel().Text().isEmpty());
    EXPECT_FALSE(BarShown("Crosshair Cursor"));
}

TEST_F(ChartToolsTest, ACrosshairOnABoxShowsTheDateOfTheBarUnderIt) {
    TfrmChart* chart = OpenEurUsd();
    const TQVToolsController& tools = chart->Tools();
    const TQVToolCommands& cmd = tools.Commands();
    chart->Indicators()
        .Commands()
        .AddItem(qvitRSI)
        ->trigger();  // its line starts 21 bars after the candles
    const TQVIndicBox& rsi = chart->Model().Boxes().Item(chart->Model().Boxes().Count() - 1);
    chart->Chart().ReplotNow();
    cmd.btnToolCursor->trigger();
    // Entry 0 is the price series, so the RSI entry must come after it.
    const int entry = cmd.cbAxisCrosshair->findText(rsi.Series()->Title());
    ASSERT_GT(entry, 0);
    cmd.cbAxisCrosshair->setCurrentIndex(entry);
    emit cmd.cbAxisCrosshair->activated(entry);
    ASSERT_EQ(tools.Crosshair().Series(), rsi.Series());
    cmd.cbCrosshairStyle->setCurrentIndex(1);

    const TQVSeries& candle = *chart->ChartSeries().candle;
    const TQVAxis& bottom = *chart->Chart().BottomAxis();
    const TQVAxis& pane = *rsi.VertAxis();
    const int y = (pane.StartPixel() + pane.EndPixel()) / 2;
    // The first and the last bar in view, and one between.
    const int first = candle.LocateX(std::ceil(bottom.Minimum()));
    const int last = candle.LocateX(std::floor(bottom.Maximum()));
    ASSERT_GE(first, 0);
    ASSERT_GT(last, first);
    for (const int bar : {first, (first + last) / 2, last}) {
        const QPoint over(static_cast<int>(std::lround(bottom.ValueToPixel(candle.X(bar)))), y);
        QTest::mouseMove(Surface(chart), over);
        EXPECT_EQ(tools.ToolLabel().Text(), QStringLiteral("Crosshair - ") + candle.Label(bar))
            << bar;
    }
}

TEST_F(ChartToolsTest, TheMagnifierIsCentredAndTheDataPanelShowsTheShownBar) {
    TfrmChart* chart = OpenEurUsd();
    const TQVToolsController& tools = chart->Tools();
    const TQVToolCommands& cmd = tools.Commands();
    // The magnifier opens with its corner 75 pixels up and to the left of the plot area's centre.
    cmd.btnToolMagnify->trigger();
    const QPoint centre = chart->Chart().PlotArea().center();
    EXPECT_TRUE(tools.Magnifier().Active());
    EXPECT_EQ(tools.Magnifier().Left(), centre.x() - 75);
    EXPECT_EQ(tools.Magnifier().Top(), centre.y() - 75);

    cmd.btnToolDataPanel->trigger();
    const TQVSeries& price = *chart->View().PriceSeries();
    const QString text = tools.DataPanel().Text();
    // The data panel starts with the label of the last price bar. Its fields are separated by
    // "\r", and Open appears only when candles are shown.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Date/Time: ") + price.Label(price.Count() - 1)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\rClose: "))) << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("\rOpen: ")), chart->View().CandleActive());
}

TEST_F(ChartToolsTest, TheLastPriceLabelIsGreenAfterARiseAndRedOtherwise) {
    TfrmChart* chart = OpenEurUsd();
    const TQVSeries& line = *chart->ChartSeries().line;
    const TQVAxis& axis = *chart->ChartSeries().fourierAxis;
    int rise = -1;
    int fall = -1;
    // Walks back from the last bar until both the latest rise and the latest fall are found. For
    // example, if Y(i) > Y(i - 1), then i is stored in rise.
    for (int i = line.Count() - 1; i > 0 && (rise < 0 || fall < 0); --i) {
        (line.Y(i) > line.Y(i - 1) ? rise : fall) = i;
    }
    ASSERT_GE(rise, 0);
    ASSERT_GE(fall, 0);
    const struct {
        int bar;
        QColor colour;
    } cases[] = {{rise, Qt::green}, {fall, Qt::red}};
    for (const auto& c : cases) {
        // Scrolling so the chosen bar is the last one drawn makes it the bar whose price the label
        // shows.
        chart->View().Commands().scrollDate->setValue(c.bar);
        chart->Chart().ReplotNow();
        ASSERT_EQ(axis.CustomLabels().size(), 1);
        const TQVAxisLabel& label = axis.CustomLabels().first();
        // A single custom label sits on the Fourier axis at that bar's price. It is white and
        // bold, on green after a rise and red otherwise.
        EXPECT_DOUBLE_EQ(label.Value, line.Y(c.bar));
        EXPECT_EQ(label.Background, c.colour) << c.bar;
        EXPECT_EQ(label.TextColor, QColor(Qt::white));
        EXPECT_TRUE(label.Bold);
    }
}

TEST_F(ChartToolsTest, AClickInThePricePaneShowsPriceChartButNotAfterAnOverlayClick) {
    TfrmChart* chart = OpenEurUsd();
    TQVIndicator average;
    average.Function = qvitMovingAverage;
    average.Active = average.Visible = true;
    average.Period = 10;
    average.Width = 2;
    average.Color = 0x0000FF;
    TQVIndic& overlay = chart->Indicators().AddOverlayRecord(average);
    chart->Chart().ReplotNow();
    // The bar is hidden first, so that the click showing it can be seen.
    main_->Bars().SetShown(QStringLiteral("Price Chart"), false);

    // Well above the prices, in the price pane.
    const QPoint empty = PricePanePoint(chart, 0.5, 0.02);
    QTest::mouseClick(Surface(chart), Qt::LeftButton, {}, empty);
    EXPECT_TRUE(BarShown("Price Chart"));

    main_->Bars().SetShown(QStringLiteral("Price Chart"), false);
    const TQVSeries& line = *overlay.Series();
    const TQVAxis& bottom = *chart->Chart().BottomAxis();
    // The overlay point nearest the middle of the visible range gives a pixel lying on its line.
    const int i = line.LocateX(std::round((bottom.Minimum() + bottom.Maximum()) / 2));
    ASSERT_GE(i, 0);
    const QPoint on(
        static_cast<int>(std::lround(bottom.ValueToPixel(line.X(i)))),
        static_cast<int>(std::lround(chart->Chart().RightAxis()->ValueToPixel(line.Y(i)))));
    QTest::mouseClick(Surface(chart), Qt::LeftButton, {}, on);
    // A click on the overlay's line does not show the Price Chart bar.
    EXPECT_FALSE(BarShown("Price Chart"));
    EXPECT_FALSE(chart->Indicators().OverlayClicked())
        << "the background click that follows clears it";
}

}  // namespace
