// The crosshair's mouse move on a chart window's plot: 2 000 candles with volume and five
// indicator boxes (Cycles-Trig, Cycles-Array, Trendic, TrueOBOS, MACD) stacked as the window
// stacks them, the crosshair on the price series in its "Both" style, and the tool label
// rewritten on every move as the window writes it. A move may redraw only the overlay and
// annotation layers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/barstore.h"
#include "chart/chartpanes.h"
#include "chart/qvindicator.h"
#include "chart/qvindics.h"
#include "offscreenbenchmain.h"
#include "plot/formatfloat.h"
#include "plot/qvannotation.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvcursortool.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "plot/qvvolumeseries.h"

namespace {

// The history length; every pane's key axis shows its last 200 bars, 1800 to 1999.
constexpr int BarCount = 2000;

// Only Trendic and MACD get periods here; every other kind keeps TQVIndicator's defaults.
TQVIndicator Definition(std::uint8_t kind) {
    TQVIndicator def;
    def.Active = def.Visible = true;
    def.Width = 1;
    def.Function = kind;
    def.Color = 0x0000FF;
    if (kind == qvitTrendic) {
        def.Period = 36;
    } else if (kind == qvitMACD) {
        def.Period = 26;
        def.Small = 12;
        def.Signal = 9;
    }
    return def;
}

// plot is declared before the members built from it, so it exists when they are initialised in
// declaration order.
struct BoxedChart {
    TQVBarStore bars;
    TQVPlot plot;
    TQVChartSeries s = TQVChartSeries::Create(plot);
    TQVChartPanes panes{s};
    std::vector<TQVIndicator> definitions;
    TQVIndicBoxes boxes;
    TQVAnnotation* toolLabel = new TQVAnnotation(plot);
    TQVCursorTool* cursor = new TQVCursorTool(plot);

    BoxedChart() {
        plot.resize(1200, 900);
        // A fixed xorshift64 seed makes the walk the same on every run.
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        double price = 100;
        // The chart's series show its bar store; the crosshair's label is made when it moves.
        s.candle->SetView(&bars.PriceView());
        s.line->SetView(&bars.CloseView());
        s.volume->SetView(&bars.VolumeView());
        bars.BeginUpdate();
        for (int i = 0; i < BarCount; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            const double open = price;
            // The top 53 bits over 2^53 give a value in [0, 1); minus 0.5 that is a step in [-0.5,
            // 0.5), plus a swing of up to 0.3 from a sine of i / 15.
            price += static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5 +
                     0.3 * std::sin(i / 15.0);
            PriceBar bar;
            bar.DateTime = 45292 + 10.0 / 24 + i / 1440.0;  // one a minute from 1 January 2024
            bar.Open = open;
            // High and low lie 0.4 beyond the body.
            bar.High = std::max(open, price) + 0.4;
            bar.Low = std::min(open, price) - 0.4;
            bar.Close = price;
            bar.Volume = 1000 + static_cast<double>(state % 5000);
            bars.Append(i, bar);
        }
        bars.EndUpdate();
        s.candle->SetVisible(true);
        s.line->SetVisible(false);
        s.volume->SetVisible(true);

        definitions = {Definition(qvitCyclesTrig), Definition(qvitCyclesArray),
                       Definition(qvitTrendic), Definition(qvitTrueOBOS), Definition(qvitMACD)};
        QList<TQVPaneBox> paneBoxes;
        for (TQVIndicator& def : definitions) {
            TQVIndicBox& box = boxes.Add();
            box.SetChart(&plot);
            box.Build(def);
            // Each box computes from the candle series.
            box.Series()->SetSource(s.candle);
            paneBoxes.append(
                {box.VertAxis(), box.HorizAxis(), box.Series(), box.Label(), box.Visible()});
        }
        // The view state the margin and pane fits read, with the newest bar as the last one shown.
        TQVViewState view;
        view.priceStyle = qvpsCandleStick;
        view.candleActive = true;
        view.volumeVisible = true;
        view.lastShown = BarCount - 1;
        // The panes are laid out and every key axis set to the last 200 bars before margins and
        // value axes are fitted, so the fits see the bars in view.
        panes.LayoutPanes(paneBoxes, true);
        for (TQVAxis* axis : {plot.BottomAxis(), s.volumeTop}) {
            axis->SetMinMax(BarCount - 200, BarCount - 1);
        }
        for (const TQVPaneBox& box : paneBoxes) {
            box.horizAxis->SetMinMax(BarCount - 200, BarCount - 1);
        }
        panes.UpdateMargins(paneBoxes, view);
        panes.FitPricePane(view);
        panes.FitVolumePane(view);
        panes.FitBoxPanes(paneBoxes, view);

        toolLabel->SetActive(true);
        cursor->SetSeries(s.candle);
        cursor->SetStyle(TQVCursorStyle::Both);
        cursor->SetActive(true);
        // An index outside the candles gives an empty bar label; y is shown with four decimals and
        // the label is placed again after each change.
        QObject::connect(cursor, &TQVCursorTool::Moved, &plot, [this](double, double y, int i) {
            const QString label = i >= 0 && i < s.candle->Count() ? s.candle->Label(i) : QString();
            toolLabel->SetText(QStringLiteral("Crosshair - ") + label + QStringLiteral(" : ") +
                               FormatFloat(QStringLiteral("0.0000"), y));
            panes.PlaceLabels({}, toolLabel);
        });
        // The first full draw and its paint finish here, before anything is timed.
        plot.show();
        plot.ReplotNow();
        QCoreApplication::processEvents();
    }
};

void CrosshairMoveFiveBoxes(benchmark::State& state) {
    BoxedChart chart;
    // The child widget under the plot area's centre is the one that receives the mouse events.
    QWidget* surface = chart.plot.childAt(chart.plot.PlotAreaCentre());
    const QPoint centre = chart.plot.PlotAreaCentre();
    const int replotsBefore = chart.plot.ReplotCount();
    int step = 0;
    for (auto _ : state) {
        // x sweeps from 200 pixels left of centre to 199 right of it and wraps: step 0 gives
        // centre.x - 200, step 399 gives centre.x + 199, step 400 starts over; y stays 100 pixels
        // above centre.
        const QPointF point(centre.x() + (step++ % 400) - 200, centre.y() - 100);
        // No buttons are pressed, so the event is a plain hover carrying both local and global
        // positions.
        QMouseEvent move(QEvent::MouseMove, point, surface->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &move);
        QCoreApplication::processEvents();  // the layers' redraw and the widget's paint
    }
    // Any full replot during the moves marks the run as failed.
    if (chart.plot.ReplotCount() != replotsBefore) {
        state.SkipWithError("a crosshair move redrew the series");
    }
}
BENCHMARK(CrosshairMoveFiveBoxes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
