// Partial draws: a live tick that changes points near the end of the series, with every range
// as it was, paints only the changed strips, and the picture is the one a full draw paints;
// everything else draws in full.
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QRegion>
#include <QScreen>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plot/qvannotation.h"
#include "plot/qvcandleseries.h"
#include "plot/qvcursortool.h"
#include "plot/qvlineseries.h"
#include "plot/qvvolumeseries.h"
#include "plotfixture.h"

namespace {

constexpr int kBars = 120;

// A price pane with candles, an average and a last-price label; a volume pane with a line whose
// last point swings across it; and a box pane with a line whose whole history moves with each
// tick and a projection past the last bar.
class PartialDrawTest : public PlotFixture {
  protected:
    void SetUp() override {
        PlotFixture::SetUp();
        volumeAxis = plot.AddCustomAxis(Qt::Vertical);
        boxAxis = plot.AddCustomAxis(Qt::Vertical);
        plot.RightAxis()->SetEndPercent(65);
        volumeAxis->SetStartPercent(65);
        volumeAxis->SetEndPercent(85);
        boxAxis->SetStartPercent(85);
        boxAxis->SetEndPercent(100);
        boxAxis->SetMinMax(-3, 3);
        // Fitted to the bars in view (closes 140 .. 219), as the chart fits its price axis.
        plot.RightAxis()->SetMinMax(134.7, 225.3);
        plot.BottomAxis()->SetMinMax(kBars - 80, kBars + 12);

        candles = new TQVCandleSeries(plot);
        average = new TQVLineSeries(plot);
        average->SetColor(Qt::blue);
        volume = new TQVVolumeSeries(plot);
        volume->SetVerticalAxis(volumeAxis);
        cycle = new TQVLineSeries(plot);
        cycle->SetVerticalAxis(boxAxis);
        projection = new TQVLineSeries(plot);
        projection->SetVerticalAxis(boxAxis);
        projection->SetColor(Qt::red);
        oscillator = new TQVLineSeries(plot);
        oscillator->SetVerticalAxis(volumeAxis);
        oscillator->SetColor(Qt::darkGreen);

        FillBars(*candles, kBars);
        for (int i = 0; i < kBars; ++i) {
            volume->AddXY(i, 10 + i % 7);
            oscillator->AddXY(i, 10 + 4 * std::sin(i / 3.0));
        }
        WriteIndicators();
        // The last close labelled on the price axis, green when it rose, as the chart does.
        QObject::connect(&plot, &TQVPlot::BeforeDraw, &plot, [this] {
            const int last = candles->Count() - 1;
            TQVAxisLabel label;
            label.Value = candles->Y(last);
            label.Text = QString::number(label.Value, 'f', 2);
            label.Background = label.Value >= candles->Ohlc(last).Open ? Qt::darkGreen : Qt::red;
            label.TextColor = Qt::white;
            plot.RightAxis()->ClearCustomLabels();
            plot.RightAxis()->AddCustomLabel(label);
        });
        Settle();
        plot.ReplotNow();
    }

  public:
    using PlotFixture::FillBars;
    using PlotFixture::plot;

    // The average over 5 bars, a cycle over every close and its projection past the last bar.
    void WriteIndicators() {
        const int n = candles->Count();
        std::vector<double> x, sum, wave;
        double last = 0;
        for (int i = 0; i < n; ++i) {
            last = candles->Y(i);
            x.push_back(i);
            double total = 0;
            for (int k = std::max(0, i - 4); k <= i; ++k) {
                total += candles->Y(k);
            }
            sum.push_back(total / (i - std::max(0, i - 4) + 1));
        }
        // Every point of the average moves by far less than a pixel with each tick, as a
        // smoothing over the whole history does; one point near the end moves by `bump`.
        for (int i = 0; i < n; ++i) {
            // (a fixed jitter first, so that no value sits exactly between two pixel rows)
            sum[i] += 0.05 * std::sin(i * 0.37) + 1e-9 * std::sin(i * 1.7 + last);
        }
        sum[kBumped] += bump;
        average->AssignPoints(x, sum);
        const double phase = last / 7;
        for (int i = 0; i < n; ++i) {
            wave.push_back(2 * std::sin(i / 9.0 + phase));
        }
        cycle->AssignPoints(x, wave);
        std::vector<double> ahead{double(n - 1)}, values{wave.back()};
        for (int i = n; i < n + 10; ++i) {
            ahead.push_back(i);
            values.push_back(2 * std::sin(i / 9.0 + phase));
        }
        projection->AssignPoints(ahead, values);
    }

    // The last bar's price moves to close, inside the bar's high and low.
    void Tick(double close, double volumeValue, double oscillatorValue = 10) {
        const int last = candles->Count() - 1;
        TQVOhlc bar = candles->Ohlc(last);
        bar.Close = close;
        candles->SetOhlc(last, bar);
        volume->SetY(last, volumeValue);
        oscillator->SetY(last, oscillatorValue);
        WriteIndicators();
    }

    QImage Shown() { return plot.grab().toImage(); }

    // Whether the window shows what the plot's buffers hold: the paint events painted the
    // changed regions of the window, rectangle by rectangle.
    bool ShownOnScreen() {
        const QImage screen = plot.screen()->grabWindow(plot.winId()).toImage();
        return screen.convertToFormat(QImage::Format_RGB32) ==
               Shown().convertToFormat(QImage::Format_RGB32);
    }

    // The picture a full draw paints, with nothing changed.
    QImage FullyRedrawn() {
        const int partial = plot.PartialReplotCount();
        plot.SetChartMargins(plot.ChartMargins());
        Settle();
        EXPECT_EQ(plot.PartialReplotCount(), partial);
        return Shown();
    }

    TQVAxis* volumeAxis = nullptr;
    TQVAxis* boxAxis = nullptr;
    TQVCandleSeries* candles = nullptr;
    TQVLineSeries* average = nullptr;
    TQVVolumeSeries* volume = nullptr;
    TQVLineSeries* cycle = nullptr;
    TQVLineSeries* projection = nullptr;
    TQVLineSeries* oscillator = nullptr;
    double bump = 0;
    static constexpr int kBumped = kBars - 10;
};

TEST_F(PartialDrawTest, TicksInsideTheRangesDrawPartlyAndPaintWhatAFullDrawPaints) {
    // The last bar's high and low are close + 1 and close - 1; the view's range is wider.
    const double close = candles->Y(kBars - 1);
    // The average moves everywhere, by less than a pixel, and near the end by a pixel or two
    // every other tick: from there on its pane is drawn again, and the picture stays exact.
    const double pixel = 1 / std::abs(candles->YToPixel(0) - candles->YToPixel(1));
    QRandomGenerator random(7);
    // Rounds of six ticks in a row, compared after the last; then ticks compared one by one.
    for (const int ticksInARow : {6, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}) {
        const int replots = plot.ReplotCount();
        const int partial = plot.PartialReplotCount();
        for (int tick = 0; tick < ticksInARow; ++tick) {
            bump = bump != 0 ? 0 : (1 + random.generateDouble()) * pixel;
            // Both sides of the open (the label's colour) and of the last close.
            Tick(close - 0.9 + 1.8 * random.generateDouble(), 5 + 10 * random.generateDouble(),
                 6 + 8 * random.generateDouble());
            Settle();
        }
        EXPECT_EQ(plot.ReplotCount() - replots, ticksInARow);
        EXPECT_EQ(plot.PartialReplotCount() - partial, ticksInARow);
        EXPECT_TRUE(ShownOnScreen());
        const QImage partlyDrawn = Shown();
        ASSERT_TRUE(partlyDrawn == FullyRedrawn()) << "bump " << bump / pixel << " pixels";
    }
}

TEST_F(PartialDrawTest, AMovedValueRangePaintsItsPaneAgain) {
    // The box axis is fitted to new limits, as a box is to its reshaped curve: the box pane,
    // labels included, is painted again whole.
    const int partial = plot.PartialReplotCount();
    boxAxis->SetMinMax(-2.5, 3.5);
    Settle();
    EXPECT_EQ(plot.PartialReplotCount(), partial + 1);
    const QImage drawn = Shown();
    EXPECT_TRUE(drawn == FullyRedrawn());
}

TEST_F(PartialDrawTest, ADrawWithNothingToPaintStillRunsItsHandlers) {
    // A tick of the last bar's own price: nothing moves, yet the chart acts after every draw.
    QObject::disconnect(&plot, &TQVPlot::BeforeDraw, nullptr, nullptr);  // the label stays
    QSignalSpy plotDrawn(&plot, &TQVPlot::AfterDraw);
    QSignalSpy candlesDrawn(candles, &TQVSeries::AfterDraw);
    const int partial = plot.PartialReplotCount();
    const QImage before = Shown();
    plot.Repaint();
    Settle();
    EXPECT_EQ(plot.PartialReplotCount(), partial + 1);
    EXPECT_EQ(plotDrawn.count(), 1);
    EXPECT_EQ(candlesDrawn.count(), 1);
    EXPECT_TRUE(Shown() == before);
}

TEST_F(PartialDrawTest, ALabelSetAloneIsDrawnPartly) {
    const int partial = plot.PartialReplotCount();
    TQVAxisLabel label;
    label.Value = 12;
    label.Text = QStringLiteral("12.00");
    label.Background = Qt::blue;
    label.TextColor = Qt::white;
    volumeAxis->AddCustomLabel(label);
    Settle();
    EXPECT_EQ(plot.PartialReplotCount(), partial + 1);
    const QImage labelled = Shown();
    EXPECT_TRUE(labelled == FullyRedrawn());
    volumeAxis->ClearCustomLabels();
    Settle();
    EXPECT_EQ(plot.PartialReplotCount(), partial + 2);
    const QImage cleared = Shown();
    EXPECT_TRUE(cleared == FullyRedrawn());
}

TEST_F(PartialDrawTest, ATickRepaintsTheChangedStripsAlone) {
    // The region of the surface's paint events.
    struct PaintRegions : QObject {
        QRegion painted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                painted += static_cast<QPaintEvent*>(event)->region();
            }
            return QObject::eventFilter(watched, event);
        }
    } paints;
    Settle();  // the set-up's full draw is painted first
    Surface()->installEventFilter(&paints);
    const int partial = plot.PartialReplotCount();
    Tick(candles->Y(kBars - 1) + 0.5, 12);
    Settle();
    ASSERT_EQ(plot.PartialReplotCount(), partial + 1);
    qWarning() << "painted" << paints.painted;
    // The price and volume panes from the bars before the last on, the whole box pane (its line
    // moved everywhere), the price axis' labels; not the price history, where the average moved
    // by less than a pixel.
    const int left = plot.PlotArea().left() + 2;
    const int lastBar = static_cast<int>(candles->XToPixel(kBars - 1));
    const int history = static_cast<int>(candles->XToPixel(kBars - 4));
    const int priceRow = plot.RightAxis()->PaneRect().center().y();
    const int volumeRow = volumeAxis->PaneRect().center().y();
    const int boxRow = boxAxis->PaneRect().center().y();
    EXPECT_TRUE(paints.painted.contains(QPoint(lastBar, priceRow)));
    EXPECT_TRUE(paints.painted.contains(QPoint(lastBar, volumeRow)));
    EXPECT_TRUE(paints.painted.contains(QPoint(plot.width() - 2, priceRow)));
    EXPECT_TRUE(paints.painted.contains(QPoint(left, boxRow)));
    EXPECT_FALSE(paints.painted.contains(QPoint(history, priceRow)));
    EXPECT_FALSE(paints.painted.contains(QPoint(left, priceRow)));
    EXPECT_FALSE(paints.painted.contains(QPoint(left, volumeRow)));
}

TEST_F(PartialDrawTest, TheCrosshairAndAnAnnotationRedrawWhereTheyWereAndAre) {
    auto* crosshair = new TQVCursorTool(plot);
    auto* panel = new TQVAnnotation(plot);
    panel->SetText(QStringLiteral("Close: 219.00"));
    panel->SetBackground(Qt::yellow);
    crosshair->SetActive(true);
    panel->SetActive(true);
    Settle();  // the tools' layers get buffers of their own: one full draw
    const QRect area = plot.PlotArea();
    // Across the panes, to the edges of the plotting area and back.
    const QList<QPoint> points = {area.center(), area.topLeft(), area.bottomRight(),
                                  area.center() + QPoint(37, -90), area.center()};
    for (const QPoint& point : points) {
        const int replots = plot.ReplotCount();
        const int overlays = plot.OverlayReplotCount();
        crosshair->MoveTo(point);
        panel->SetPosition(point.x() / 2, point.y() / 3);
        Settle();
        ASSERT_EQ(plot.ReplotCount(), replots) << "the tools redraw alone";
        EXPECT_EQ(plot.OverlayReplotCount(), overlays + 1);
        EXPECT_TRUE(ShownOnScreen());
        const QImage moved = Shown();
        ASSERT_TRUE(moved == FullyRedrawn()) << point.x() << "," << point.y();
    }
    // Hidden, they leave nothing behind.
    crosshair->SetActive(false);
    panel->SetActive(false);
    Settle();
    const QImage hidden = Shown();
    EXPECT_TRUE(hidden == FullyRedrawn());
}

// Without a tool that follows the mouse, the annotations are painted with the series: one that
// changes between draws, or while a tick draws partly (a handler placing it after the series),
// is shown where and as it is now, wherever the tick's damage lies.
TEST_F(PartialDrawTest, AnnotationsWithoutAMouseToolShowWhatTheyAreNow) {
    auto* caption = new TQVAnnotation(plot);
    caption->SetText(QStringLiteral("Cycles"));
    caption->SetBackground(Qt::red);
    caption->SetActive(true);
    Settle();
    const QImage shown = Shown();
    ASSERT_TRUE(shown == FullyRedrawn());

    caption->SetText(QStringLiteral("Cycles-Trig"));
    Settle();
    const QImage retexted = Shown();
    EXPECT_TRUE(retexted == FullyRedrawn());

    // Placed far from the last bars each draw: top left, then lower, while the tick paints the
    // strips at the right.
    int top = 4;
    QObject::connect(&plot, &TQVPlot::AfterDraw, caption,
                     [&] { caption->SetPosition(plot.PlotArea().left() + 3, top); });
    for (int tick = 0; tick < 3; ++tick) {
        top += 40;
        const int partial = plot.PartialReplotCount();
        Tick(candles->Y(kBars - 1) + (tick % 2 == 0 ? 0.4 : -0.4), 12);
        Settle();
        EXPECT_GT(plot.PartialReplotCount(), partial) << tick;
        const QImage placed = Shown();
        EXPECT_TRUE(placed == FullyRedrawn()) << tick;
    }
}

// Whatever else changes draws the whole chart, once, as a full draw paints it.
TEST_F(PartialDrawTest, OtherChangesDrawInFull) {
    struct Case {
        std::string name;
        std::function<void(PartialDrawTest&)> change;
    };
    const std::vector<Case> cases = {
        {"new bar", [](PartialDrawTest& t) { t.FillBars(*t.candles, 1, kBars); }},
        {"resize", [](PartialDrawTest& t) { t.plot.resize(760, 580); }},
        {"style", [](PartialDrawTest& t) { t.candles->SetUpColor(Qt::darkCyan); }},
        {"view",
         [](PartialDrawTest& t) { t.plot.BottomAxis()->SetMinMax(kBars - 60, kBars + 12); }},
        {"hidden line", [](PartialDrawTest& t) { t.average->SetVisible(false); }},
        // The price pane is most of the chart: painting it whole costs less than clipping.
        {"price range", [](PartialDrawTest& t) { t.plot.RightAxis()->SetMinMax(100, 250); }},
    };
    for (const Case& c : cases) {
        const int replots = plot.ReplotCount();
        const int partial = plot.PartialReplotCount();
        c.change(*this);
        Settle();
        EXPECT_EQ(plot.ReplotCount() - replots, 1) << c.name;
        EXPECT_EQ(plot.PartialReplotCount(), partial) << c.name;
        const QImage drawn = Shown();
        EXPECT_TRUE(drawn == FullyRedrawn()) << c.name;
    }
}

// A full draw may start on a second image, cleared some time after the draw before: whether it
// draws at once or after that image was cleared, nothing of an earlier picture shows through.
TEST_F(PartialDrawTest, AFullDrawLeavesNothingOfEarlierPictures) {
    const auto pixelsOfTheAverage = [this] {
        const QImage image = Shown().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixel(x, y) == QColor(Qt::blue).rgb() ? 1 : 0;
            }
        }
        return count;
    };
    for (const int idleMs : {0, 50}) {
        average->SetVisible(true);
        Settle();
        QTest::qWait(50);
        candles->SetUpColor(idleMs == 0 ? Qt::darkCyan : Qt::darkGreen);  // a full draw
        Settle();
        ASSERT_GT(pixelsOfTheAverage(), 0) << idleMs;
        QTest::qWait(idleMs);
        average->SetVisible(false);
        Settle();
        EXPECT_EQ(pixelsOfTheAverage(), 0) << idleMs;
        EXPECT_TRUE(ShownOnScreen()) << idleMs;
        // A tick on the new picture paints where it changed only, as ever.
        const int partial = plot.PartialReplotCount();
        Tick(candles->Y(kBars - 1) + 0.5, 12);
        Settle();
        EXPECT_EQ(plot.PartialReplotCount(), partial + 1) << idleMs;
        const QImage drawn = Shown();
        EXPECT_TRUE(drawn == FullyRedrawn()) << idleMs;
    }
}

}  // namespace
