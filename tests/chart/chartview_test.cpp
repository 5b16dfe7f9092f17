// The view of a chart with bars, on the desktop data application's stand-in: the date and
// bar-count boxes, the wheel and dragging, price styles, automatic zoom, the volume and Fourier
// switches, reloading, and a history that is refused.
#include <QAction>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "chartwindowfixture.h"
#include "data/bardatetext.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "plot/qvvolumeseries.h"
#include "widgets/chartwindowlist.h"
#include "widgets/colorbox.h"
#include "widgets/rangespinbox.h"
#include "widgets/symbolpicker.h"

namespace {

// Adds two helpers to the feed fixture: a chart of one symbol opened with its history already in,
// and the widget that these tests send their pointer events to.
class ChartViewTest : public ChartFeedTest {
  protected:
    // A chart of EURUSD in 5-minute bars with its history drawn.
    TfrmChart* OpenEurUsd() {
        TfrmMain& main = CreateWithFeeds(qvdsESignal);
        TfrmChart* chart = main.OpenChart(qvdsESignal, QStringLiteral("EURUSD"), qviMin5);
        // This uses EXPECT rather than ASSERT because gtest's ASSERT macros return from the
        // enclosing function, so they compile only in functions returning void, and this one
        // returns the chart. A failed wait is recorded and the test goes on with whatever the
        // chart holds.
        EXPECT_TRUE(WaitForHistory(chart));
        // Drawing at once, rather than leaving a draw queued, means the axes, pixel mappings and
        // images the tests read come from a finished draw of the loaded bars.
        chart->Chart().ReplotNow();
        return chart;
    }

    static QWidget* Surface(TfrmChart* chart) {
        // childAt takes a point in the plot's own coordinates and returns the visible child there,
        // so the widget under the centre of the plotting area is the one that receives the wheel
        // and mouse events.
        return chart->Chart().childAt(chart->Chart().PlotArea().center());
    }
};

TEST_F(ChartViewTest, ADateTypedIntoTheDateBoxMovesTheViewToThatBar) {
    TfrmChart* chart = OpenEurUsd();
    const TQVSeries& candle = *chart->ChartSeries().candle;
    QDateTimeEdit* editor = chart->View().Commands().editDate;
    // A chart without bars leaves this box disabled, as the test of a symbol without data shows,
    // so being enabled here also means the history arrived.
    ASSERT_TRUE(editor->isEnabled());
    // The box's date, turned into a bar date-time and formatted, must read as the label of the
    // newest bar, because after loading the box shows the bar at the right edge of the view.
    EXPECT_EQ(BarDateTimeText(ToBarDateTime(editor->dateTime())), candle.Label(candle.Count() - 1));

    // The first bar's label is parsed back into a bar date-time; the dereference expects the label
    // to parse.
    const double first = *BarDateTimeFromText(candle.Label(0));
    editor->setDateTime(FromBarDateTime(first));
    // setDateTime does not emit editingFinished, so the commit is signalled by hand, and the box's
    // handlers run as if the user had left it.
    emit editor->editingFinished();
    // The date scroll bar's value is the index of the bar at the right edge, so the first bar
    // gives 0 and the axis's right end lands on that bar's X.
    EXPECT_EQ(chart->View().Commands().scrollDate->value(), 0);
    EXPECT_DOUBLE_EQ(chart->Chart().BottomAxis()->Maximum(), candle.X(0));
    // An empty tool tip means the date was taken.
    EXPECT_TRUE(editor->toolTip().isEmpty());

    // A time between two bars is no bar's: the view stays.
    editor->setDateTime(FromBarDateTime(first + 1.0 / 86400));
    // Where bar date-times count days, adding 1/86400 moves the time by one second, which is no
    // bar's time in 5-minute bars.
    emit editor->editingFinished();
    // The refusal is shown in the box's tool tip, and the scroll bar keeps the first bar's index.
    EXPECT_EQ(editor->toolTip(), QStringLiteral("Invalid Date and/or Time!"));
    EXPECT_EQ(chart->View().Commands().scrollDate->value(), 0);
}

// The bar-count box refuses counts outside the zoom's limits and marks the refusal in its tool
// tip. An accepted count is applied to the scroll bar, the date page step, the axis span and the
// panes.
TEST_F(ChartViewTest, TheBarCountBoxTakesCountsWithinTheZoomsLimits) {
    TfrmChart* chart = OpenEurUsd();
    const int before = chart->View().Commands().scrollPoints->value();
    // One count lies below the limits and one above them; streaming the count into the failure
    // names the failing case.
    for (const char* rejected : {"2", "100000"}) {
        chart->View().Commands().editPoints->setText(QLatin1String(rejected));
        emit chart->View().Commands().editPoints->editingFinished();
        EXPECT_EQ(chart->View().Commands().editPoints->toolTip(), QStringLiteral("Invalid Value!"))
            << rejected;
        // A refused count leaves the bars in view as they were.
        EXPECT_EQ(chart->View().Commands().scrollPoints->value(), before);
    }
    chart->View().Commands().editPoints->setText(QStringLiteral("50"));
    emit chart->View().Commands().editPoints->editingFinished();
    EXPECT_TRUE(chart->View().Commands().editPoints->toolTip().isEmpty());
    EXPECT_EQ(chart->View().Commands().scrollPoints->value(), 50);
    // The date scroll bar pages by the number of bars in view, so one page click moves a whole
    // screen.
    EXPECT_EQ(chart->View().Commands().scrollDate->pageStep(), 50);
    const TQVAxis* bottom = chart->Chart().BottomAxis();
    // Fifty bars one unit apart span 49 units, from the first shown at the axis's minimum to the
    // last at its maximum.
    EXPECT_DOUBLE_EQ(bottom->Maximum() - bottom->Minimum(), 49);
    EXPECT_EQ(chart->Panes().VisibleCount(), 50);
}

// One wheel notch over a point off the centre zooms in while keeping the bar under the pointer in
// place; a left-button drag then scrolls by as many bars as it spans.
TEST_F(ChartViewTest, TheWheelZoomsAroundThePointerAndDraggingTheChartScrolls) {
    TfrmChart* chart = OpenEurUsd();
    TQVAxis* bottom = chart->Chart().BottomAxis();
    // Away from the last bar, where no margin is kept for projections.
    chart->View().Commands().scrollDate->setValue(chart->View().Commands().scrollDate->maximum() -
                                                  100);
    const int points = chart->View().Commands().scrollPoints->value();
    const QRect area = chart->Chart().PlotArea();
    // A third of the way across and a fifth down is off the centre, so a zoom about the pointer
    // differs from one about the middle of the view.
    const QPoint at(area.left() + area.width() / 3, area.top() + area.height() / 5);
    // Rounded to a whole X, this is the bar nearest the pointer; its pixel before the zoom is the
    // position to hold.
    const double x = std::round(bottom->PixelToValue(at.x()));
    const double pixelsBefore = bottom->ValueToPixel(x);

    // An angle delta of 120 on the vertical is one notch of a standard wheel turned away from the
    // user, with no pixel delta; the local and global positions name the same spot.
    QWheelEvent notch(at, Surface(chart)->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event at once, so the zoom has been applied when the next lines read
    // it.
    QApplication::sendEvent(Surface(chart), &notch);
    // One notch divides the bar count by 1.25, rounded to the nearest whole bar: 100 bars in view
    // become 80, and 81 become 65.
    EXPECT_EQ(chart->View().Commands().scrollPoints->value(),
              static_cast<int>(std::lround(points / 1.25)));
    // The count box's text follows the scroll bar.
    EXPECT_EQ(chart->View().Commands().editPoints->text().toInt(),
              chart->View().Commands().scrollPoints->value());
    // The bar under the pointer stays under it, to within a bar.
    const double barWidth = bottom->ValueToPixel(x + 1) - bottom->ValueToPixel(x);
    // The tolerance allows the bar to shift by up to one bar's width plus one pixel of rounding.
    EXPECT_NEAR(bottom->ValueToPixel(x), pixelsBefore, barWidth + 1);

    // Dragging ten bars to the right shows ten earlier bars.
    const int last = chart->View().Commands().scrollDate->value();
    // The drag ends ten bar widths to the right, rounded to whole pixels.
    const QPoint to = at + QPoint(static_cast<int>(std::lround(10 * barWidth)), 0);
    QTest::mousePress(Surface(chart), Qt::LeftButton, {}, at);
    // The pointer moves in two steps with the left button held, five pixels first and then the
    // rest of the way.
    QTest::mouseMove(Surface(chart), at + QPoint(5, 0));
    QTest::mouseMove(Surface(chart), to);
    QTest::mouseRelease(Surface(chart), Qt::LeftButton, {}, to);
    // Pulling the chart right brings earlier bars in: the right edge's index drops by ten, and the
    // axis ends on that bar.
    EXPECT_EQ(chart->View().Commands().scrollDate->value(), last - 10);
    EXPECT_DOUBLE_EQ(bottom->Maximum(), chart->ChartSeries().candle->X(last - 10));
}

// Picking a price style switches which series is shown and serves as the prices. It also carries
// the line width and the chosen colours across, under rules each style keeps.
TEST_F(ChartViewTest, StylesSwitchBetweenCandlesAndTheClosingLine) {
    TfrmChart* chart = OpenEurUsd();
    const TQVChartSeries& s = chart->ChartSeries();
    // The style buttons are indexed by price style.
    chart->Style().Commands().styleButtons[qvpsCloseLine]->trigger();
    EXPECT_FALSE(chart->View().CandleActive());
    EXPECT_TRUE(s.line->Visible());
    EXPECT_FALSE(s.candle->Visible());
    // With the line style, the price series is the line series, and the count box is labelled in
    // points.
    EXPECT_EQ(chart->View().PriceSeries(), s.line);
    EXPECT_EQ(chart->View().Commands().lblPoints->text(), QStringLiteral("Points"));

    // The line width is stepped to 3 before the switch; emitting Stepped runs the spin box's
    // handler as a user's click would.
    emit chart->Style().Commands().spinWidthLine->Stepped(3);
    chart->Style().Commands().styleButtons[qvpsCandleLine]->trigger();
    EXPECT_TRUE(chart->Style().Commands().styleButtons[qvpsCandleLine]->isChecked());
    // The candle-line style draws the candle series as a line, using the pen width the line style
    // last had.
    EXPECT_EQ(s.candle->Style(), TQVCandleStyle::Line);
    EXPECT_EQ(s.candle->CandlePenWidth(), 3) << "the candle line keeps the line's width";
    EXPECT_EQ(chart->View().Commands().lblPoints->text(), QStringLiteral("Bars"));

    // Bars and lines cannot be white on the white chart.
    emit chart->Style().Commands().cbColorCandleUp->ColorChosen(Qt::white);
    chart->Style().SelectStyle(qvpsCandleHiLo);
    // Under high-low bars, the white is replaced by the candle pen's colour.
    EXPECT_EQ(s.candle->UpColor(), s.candle->Pen().Color);
    chart->Style().SelectStyle(qvpsCandleStick);
    // Under candlesticks, the chosen white stands.
    EXPECT_EQ(s.candle->UpColor(), QColor(Qt::white));
}

// With auto zoom off, each style selection resets the bar count to the smaller of the history's
// length and the display setting.
TEST_F(ChartViewTest, WithoutAutoZoomEveryBarIsShownUpToTheDisplaySetting) {
    TfrmChart* chart = OpenEurUsd();
    const int n = chart->View().PriceSeries()->Count();
    // The main window's auto-zoom action toggles the engine's setting; the assertion shows it was
    // on before.
    Main().Commands().btnAutoZoom->trigger();
    ASSERT_FALSE(Engine().AutoZoom());
    // Selecting a style applies the count: with 1000 bars and a display setting of 400 it becomes
    // 400, and with 250 bars it becomes 250.
    chart->Style().SelectStyle(qvpsCandleBar);
    EXPECT_EQ(chart->View().Commands().scrollPoints->value(), std::min(n, Engine().DataDisplay()));
    // A new display setting takes effect at the next style selection; the expected 300 holds while
    // the history has at least 300 bars.
    Engine().SetDataDisplay(300);
    chart->Style().SelectStyle(qvpsCandleStick);
    EXPECT_EQ(chart->View().Commands().scrollPoints->value(), 300);
}

TEST_F(ChartViewTest, VolumeAndFourierAreHiddenAndShownWithTheirButtons) {
    TfrmChart* chart = OpenEurUsd();
    const TQVChartSeries& s = chart->ChartSeries();
    // Hiding the volume clears the look's flag, hides the series and turns the button into a Show
    // command with its own tool tip.
    chart->Style().Commands().btnVisVolume->trigger();
    EXPECT_FALSE(chart->Model().Look().volumeVisible);
    EXPECT_FALSE(s.volume->Visible());
    EXPECT_EQ(chart->Style().Commands().btnVisVolume->text(), QStringLiteral("Show"));
    EXPECT_EQ(chart->Style().Commands().btnVisVolume->toolTip(),
              QStringLiteral("Show the Volume Graph"));
    // The price axis ends at 50 percent with the volume hidden, and at 43 with it shown.
    EXPECT_EQ(chart->Chart().RightAxis()->EndPercent(), 50);

    chart->Style().Commands().btnVisFourier->trigger();
    EXPECT_FALSE(chart->Model().Look().fourierVisible);
    // While hidden, the Fourier series has no function, so the next draw computes no points for
    // it.
    EXPECT_FALSE(s.fourier->HasFunction());
    EXPECT_EQ(chart->Style().Commands().btnVisFourier->toolTip(),
              QStringLiteral("Show the Fourier Smooth Line"));
    // The function series' points are counted only after a draw, hence the draw before each count.
    chart->Chart().ReplotNow();
    EXPECT_EQ(s.fourier->Count(), 0);

    chart->Style().Commands().btnVisFourier->trigger();
    chart->Style().Commands().btnVisVolume->trigger();
    chart->Chart().ReplotNow();
    // Shown again, the Fourier line has one point for each point of the closing line.
    EXPECT_EQ(s.fourier->Count(), s.line->Count());
    EXPECT_EQ(chart->Style().Commands().btnVisFourier->text(), QStringLiteral("Hide"));
    EXPECT_EQ(chart->Chart().RightAxis()->EndPercent(), 43);
}

// A refresh asks for the history again, while the indicator boxes stay the same objects and are
// recomputed over the new bars.
TEST_F(ChartViewTest, ReloadingKeepsTheIndicatorsAndRecomputesThem) {
    TfrmChart* chart = OpenEurUsd();
    ASSERT_EQ(chart->Model().Boxes().Count(), 2);
    // The first box's address is kept to prove that the refresh reused it.
    const TQVIndicBox* box = &chart->Model().Boxes().Item(0);
    chart->Source().Commands().btnDataRefresh->trigger();
    // While the request is out, the title ends with the request message in place of the last bar's
    // date.
    EXPECT_EQ(chart->Frame().ChartTitle(),
              QStringLiteral("EURUSD - Euro / US Dollar (5 Minutes) - Requesting History...."));
    ASSERT_TRUE(WaitForHistory(chart));
    chart->Chart().ReplotNow();
    ASSERT_EQ(chart->Model().Boxes().Count(), 2);
    // The same address means the box was neither rebuilt nor replaced.
    EXPECT_EQ(&chart->Model().Boxes().Item(0), box);
    // Once recomputed, the box's series holds more points than there are bars, reaching past the
    // last one.
    EXPECT_GT(box->Series()->Count(), chart->View().PriceSeries()->Count());
}

TEST_F(ChartViewTest, ARefusedHistoryLetsTheUserChooseAgain) {
    // This is set before the main window is made, so the history request fails from the first
    // chart on.
    SimHooksOptions().failingCalls = {THooksCall::RequestHistory};
    TfrmMain& main = CreateWithFeeds(qvdsESignal);
    TfrmChart* chart = main.OpenChart(qvdsESignal, QStringLiteral("EURUSD"), qviMin5);
    // Boxes lists the texts of the message boxes shown so far.
    EXPECT_TRUE(Boxes().contains(QStringLiteral("No data history available!")));
    EXPECT_EQ(chart->Frame().ChartTitle(),
              QStringLiteral("EURUSD - Euro / US Dollar (5 Minutes) - No Data!"));
    EXPECT_EQ(main.StatusText(), QStringLiteral("No Data!"));
    // The failed request leaves the chart idle and the choices of symbol and data source open,
    // while export, which needs bars, stays off.
    EXPECT_FALSE(chart->History().IsBusy());
    EXPECT_TRUE(chart->Source().Commands().cbSecurity->isEnabled());
    EXPECT_TRUE(chart->Source().Commands().btnDataSource->isEnabled());
    EXPECT_FALSE(chart->Source().Commands().btnDataExport->isEnabled());
}

// Setting one chart's interval as the default is seen by the other chart's default button once
// that chart becomes active again.
TEST_F(ChartViewTest, AnotherChartsDefaultIntervalIsShownWhenAChartBecomesActive) {
    TfrmMain& main = CreateWithFeeds(qvdsESignal);
    TfrmChart* first = main.NewChart();
    TfrmChart* second = main.NewChart();
    // The engine starts with 60 minutes as its default interval.
    ASSERT_EQ(Engine().DefInterval(), qviMin60);
    second->Source().Commands().intervalButtons[qviMin5]->trigger();
    // The second chart's 5-minute interval becomes the engine's default.
    second->Source().Commands().btnIntervalDefault->trigger();
    EXPECT_EQ(Engine().DefInterval(), qviMin5);
    // The first tab holds the first chart, and making it current makes that chart the active one.
    main.ChartList().Tabs()->setCurrentIndex(0);
    ASSERT_EQ(main.ActiveChart(), first);
    // On activation, the first chart's button is checked against the new default: it still offers
    // to set its own interval and is enabled.
    EXPECT_EQ(first->Source().Commands().btnIntervalDefault->text(),
              QStringLiteral("Set as Default"));
    EXPECT_TRUE(first->Source().Commands().btnIntervalDefault->isEnabled());
}

}  // namespace

namespace {

// The limits of the plot's vertical axes: the price axis and the custom ones of the Fourier
// line, the volume and the boxes.
std::vector<std::pair<double, double>> VerticalRanges(const TQVPlot& plot) {
    // The price axis comes first, then each vertical custom axis in the plot's order, so two
    // results are equal only when every limit matches in the same order.
    std::vector<std::pair<double, double>> ranges = {
        {plot.RightAxis()->Minimum(), plot.RightAxis()->Maximum()}};
    for (const TQVAxis* axis : plot.CustomAxes()) {
        // Horizontal custom axes are left out.
        if (axis->IsVertical()) {
            ranges.emplace_back(axis->Minimum(), axis->Maximum());
        }
    }
    return ranges;
}

// Lets the draw that a refit asked for, if any, take place.
void SettleDraws(TfrmChart* chart) {
    // This waits up to ten seconds for no event to be pending. An ASSERT here ends only this
    // helper, so after a timeout the caller goes on with the failure recorded.
    ASSERT_TRUE(QTest::qWaitFor(
        [chart] { return chart->History().PendingEvent() == TQVPendingEvent::None; }, 10000));
    // Thirty more milliseconds of event processing let a draw queued by the last event run.
    QTest::qWait(30);
}

// A refit with nothing to move must not draw; after the price axis is moved by hand, a refit
// restores it with a single draw.
TEST_F(ChartViewTest, ARefitThatMovesNoRangeDrawsNothing) {
    TfrmChart* chart = OpenEurUsd();
    // The chart is settled first, so draws left over from opening do not land in the counts below.
    SettleDraws(chart);
    TQVPlot& plot = chart->Chart();
    const auto ranges = VerticalRanges(plot);
    const int replots = plot.ReplotCount();
    chart->View().RefitRanges();
    QTest::qWait(30);
    // The refit found every range already right, so it moved no limit and drew nothing.
    EXPECT_EQ(VerticalRanges(plot), ranges);
    EXPECT_EQ(plot.ReplotCount(), replots);

    // A price axis moved by hand comes back with one draw.
    plot.RightAxis()->SetMinMax(ranges.front().first - 1, ranges.front().second + 1);
    // The draw caused by moving the axis by hand is let through before the count is taken.
    QTest::qWait(30);
    const int moved = plot.ReplotCount();
    chart->View().RefitRanges();
    QTest::qWait(30);
    EXPECT_EQ(VerticalRanges(plot), ranges);
    // The refit that restored the price axis cost exactly one draw.
    EXPECT_EQ(plot.ReplotCount(), moved + 1);
}

// The chart as shown, and as a full draw of the same state paints it.
QImage Shown(TfrmChart* chart) {
    // grab renders the plot widget into a pixmap, which becomes the image compared.
    return chart->Chart().grab().toImage();
}

QImage FullyRedrawn(TfrmChart* chart) {
    TQVPlot& plot = chart->Chart();
    const int partial = plot.PartialReplotCount();
    // Setting the margins to their own value makes the next draw a full one; the unchanged partial
    // count after it shows that no partial draw took its place.
    plot.SetChartMargins(plot.ChartMargins());
    plot.ReplotNow();
    EXPECT_EQ(plot.PartialReplotCount(), partial);
    return Shown(chart);
}

// One live tick (stream sends it) and the draws it took, counted into draws.
void LiveTick(TfrmChart* chart, const std::function<void()>& stream, int& draws) {
    TQVPlot& plot = chart->Chart();
    // This is the draw count before the tick; the wait below needs at least one draw past it.
    const int replots = plot.ReplotCount();
    stream();
    // The tick has ten seconds to cause a draw; this ASSERT ends only the helper, leaving draws
    // unchanged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.ReplotCount() > replots; }, 10000));
    SettleDraws(chart);
    // Draws made while settling count too, so a second draw caused by the tick shows in the total.
    draws += plot.ReplotCount() - replots;
}

// Twelve ticks move the last bar's price without adding a bar. Each must cost exactly one draw and
// leave the shown image equal to a full redraw, whether or not a vertical range moved.
TEST_F(ChartViewTest, ALiveTickDrawsOnceWhetherOrNotItMovesARange) {
    TfrmChart* chart = OpenEurUsd();
    // Without the template's cycle boxes, whose curves reshape with every price, prices stay
    // inside the ranges at the default zoom; with three bars in view the last bar's moves reach
    // beyond the others'.
    chart->Indicators().Clear();
    // With the indicators gone, the panes are laid out again and the view updated, so the ranges
    // follow the remaining series before the ticks begin.
    chart->View().LayoutPanes();
    chart->View().UpdateView();
    SettleDraws(chart);
    TQVPlot& plot = chart->Chart();
    const TQVCandleSeries& candle = *chart->ChartSeries().candle;
    const int n = candle.Count();
    // Seconds on, inside the same 5-minute bar: the last bar's price moves.
    const auto stream = [this] {
        // Each tick moves the market clock twenty seconds before streaming.
        marketTime_ = marketTime_.addSecs(20);
        StandIn()->StreamNow();
    };
    int inside = 0;
    int moves = 0;
    for (int tick = 0; tick < 12; ++tick) {
        if (tick == 6) {
            // From the seventh tick on, the view holds only the last three bars, ending at the
            // last one, so the last bar's price moves these narrower ranges more often.
            chart->View().ApplyView(n - 1, 3);
            SettleDraws(chart);
        }
        const auto ranges = VerticalRanges(plot);
        // The close before the tick is kept for the failure message.
        const double close = candle.Y(n - 1);
        int draws = 0;
        LiveTick(chart, stream, draws);
        // The tick added no bar.
        ASSERT_EQ(candle.Count(), n);
        // A range moved if any vertical limit changed.
        const bool moved = VerticalRanges(plot) != ranges;
        EXPECT_EQ(draws, 1) << "tick " << tick << " close " << close << " -> " << candle.Y(n - 1);
        // Drawn partly or in full, it shows what a full draw shows.
        const QImage shown = Shown(chart);
        // QImage equality compares size, format and every pixel.
        EXPECT_TRUE(shown == FullyRedrawn(chart)) << "tick " << tick;
        (moved ? moves : inside) += 1;
    }
    // Both outcomes must occur, or the test has not covered both paths.
    EXPECT_GT(inside, 0) << "no price stayed inside the ranges";
    EXPECT_GT(moves, 0) << "no price moved a range";
}

TEST_F(ChartViewTest, LiveTicksUnderTheCycleBoxesPaintWhatAFullDrawPaints) {
    // The template's Cycles-Trig and Cycles-Array boxes reshape over the whole pane with every
    // price, and their ranges follow; the price history stays.
    TfrmChart* chart = OpenEurUsd();
    SettleDraws(chart);
    // The template must have put boxes in the panes, or the ticks would not exercise their
    // reshaping.
    ASSERT_FALSE(chart->View().PaneBoxes().isEmpty());
    const auto stream = [this] {
        marketTime_ = marketTime_.addSecs(20);
        StandIn()->StreamNow();
    };
    // Across eight ticks, each tick must cost one draw and match a full redraw.
    for (int tick = 0; tick < 8; ++tick) {
        int draws = 0;
        LiveTick(chart, stream, draws);
        EXPECT_EQ(draws, 1) << "tick " << tick;
        const QImage shown = Shown(chart);
        EXPECT_TRUE(shown == FullyRedrawn(chart)) << "tick " << tick;
    }
}

}  // namespace
