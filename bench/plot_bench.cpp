// Drawing speed of the chart adapter: a full draw of a 2000-bar candle chart with volume and
// three function series, the same draw after a live change of the last bar (recomputations
// included), and one crosshair move (overlay layer only).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <cstdint>

#include "analysis/indicators/bollinger.h"
#include "analysis/indicators/movingaverage.h"
#include "analysis/qvfunctionfourier.h"
#include "offscreenbenchmain.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvcursortool.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvplot.h"
#include "plot/qvvolumeseries.h"

namespace {

// Bars sit at x from 0 to 1999, one per unit; the bottom and volume axes below are sized from this
// count.
constexpr int BarCount = 2000;

// The chart of a price window: candles and the closing line on the price pane with a Fourier
// line, a moving average and Bollinger bands, the volume pane below.
struct Chart {
    TQVPlot plot;
    TQVCandleSeries* candles = new TQVCandleSeries(plot);
    TQVLineSeries* close = new TQVLineSeries(plot);
    TQVVolumeSeries* volume = new TQVVolumeSeries(plot);
    QList<TQVFunctionSeries*> functions;

    Chart() {
        plot.resize(1200, 800);
        // The Fourier line gets its own vertical axis, and the volume pane gets a horizontal and a
        // vertical one, so neither is drawn on the price scale.
        TQVAxis* fourierAxis = plot.AddCustomAxis(Qt::Vertical);
        TQVAxis* volumeTop = plot.AddCustomAxis(Qt::Horizontal);
        TQVAxis* volumeAxis = plot.AddCustomAxis(Qt::Vertical);
        // All four calls use the same 93 percent, so the price pane ends where the volume pane
        // begins.
        plot.RightAxis()->SetEndPercent(93);
        fourierAxis->SetEndPercent(93);
        volumeAxis->SetStartPercent(93);
        volumeTop->SetPositionPercent(93);
        volume->SetHorizontalAxis(volumeTop);
        volume->SetVerticalAxis(volumeAxis);
        // The hidden closing line still feeds the Fourier function below.
        close->SetVisible(false);

        // Xorshift never leaves zero, so the seed must be nonzero; a fixed seed gives the same
        // 2000 bars in every run.
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        double price = 100;
        for (TQVSeries* series : {static_cast<TQVSeries*>(candles), static_cast<TQVSeries*>(close),
                                  static_cast<TQVSeries*>(volume)}) {
            series->BeginUpdate();
        }
        for (int i = 0; i < BarCount; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            const double open = price;
            // The top 53 bits over 9007199254740992 give a fraction in [0, 1), so the step is
            // uniform in [-0.5, 0.5) plus a swing of ±0.3; at i = 0 the sine term is 0.
            price += static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5 +
                     0.3 * std::sin(i / 15.0);
            // The day is i / 60 and the minute i % 60, unpadded: i = 125 gives day 2, minute 5.
            const QString label = QStringLiteral("2024/01/%1 10:%2").arg(i / 60).arg(i % 60);
            // High and low reach 0.4 beyond the larger and smaller of open and close, so every
            // wick encloses its body.
            candles->AddOhlc(
                i, {open, std::max(open, price) + 0.4, std::min(open, price) - 0.4, price}, label);
            close->AddXY(i, price, label);
            // Volumes fall in [1000, 5999], inside the 0 to 6000 range set on the volume axis
            // below.
            volume->AddXY(i, 1000 + static_cast<double>(state % 5000), label);
        }
        for (TQVSeries* series : {static_cast<TQVSeries*>(candles), static_cast<TQVSeries*>(close),
                                  static_cast<TQVSeries*>(volume)}) {
            series->EndUpdate();
        }

        auto* fourier = new TQVFunctionSeries(plot);
        fourier->SetVerticalAxis(fourierAxis);
        fourier->SetSource(close);
        fourier->SetAnalysis<qv::TQVFunctionFourier>();
        auto* average = new TQVFunctionSeries(plot);
        average->SetSource(candles);
        // A 20-bar simple moving average of the candle series' X and Y values.
        average->SetComputation([](const TQVSeries& source, TQVFunctionSeries& output) {
            const qv::IndicatorLine line =
                qv::MovingAverage(source.XValues(), source.YValues(), 20, qv::AverageKind::Simple);
            output.AssignPoints(line.x, line.y);
        });
        auto* bands = new TQVFunctionSeries(plot);
        bands->SetSource(candles);
        // The upper band goes to the series itself and the lower band to its LowerBand companion,
        // which is named in the list passed here.
        bands->SetComputation(
            [](const TQVSeries& source, TQVFunctionSeries& output) {
                const qv::BollingerLines lines =
                    qv::Bollinger(source.XValues(), source.YValues(), 20, false, 2);
                output.AssignPoints(lines.upper.x, lines.upper.y);
                output.Companion(TQVCompanion::LowerBand)
                    ->AssignPoints(lines.lower.x, lines.lower.y);
            },
            {TQVCompanion::LowerBand});
        functions = {fourier, average, bands};

        // Both horizontal axes get the same range and offsets, so each volume bar lines up under
        // its candle.
        for (TQVAxis* axis : {plot.BottomAxis(), volumeTop}) {
            axis->SetMinMax(0, BarCount - 1);
            axis->SetMinimumOffset(3);
            axis->SetMaximumOffset(63);
        }
        plot.show();
        plot.ReplotNow();
        QCoreApplication::processEvents();
        // The price range is read only after a first draw has run; lo and hi bound every bar, and
        // the price and Fourier axes share them.
        const auto [lo, hi] = *candles->ValueRange(0, BarCount - 1);
        plot.RightAxis()->SetMinMax(lo, hi);
        fourierAxis->SetMinMax(lo, hi);
        volumeAxis->SetMinMax(0, 6000);
        plot.ReplotNow();
        QCoreApplication::processEvents();
    }
};

void FullReplot(benchmark::State& state) {
    Chart chart;
    // Each pass times a whole redraw plus the widget's paint, with no data changed.
    for (auto _ : state) {
        chart.plot.ReplotNow();
        QCoreApplication::processEvents();  // the widget's paint
    }
}
BENCHMARK(FullReplot)->Unit(benchmark::kMillisecond);

void ReplotAfterLastBarChange(benchmark::State& state) {
    Chart chart;
    const int last = chart.candles->Count() - 1;
    // The bar is a copy; its close rises 0.01 each pass, so every pass is a real change.
    TQVOhlc bar = chart.candles->Ohlc(last);
    for (auto _ : state) {
        bar.Close += 0.01;
        chart.candles->BeginUpdate();
        chart.close->BeginUpdate();
        // Candles and closing line change together, because the average and bands read the candles
        // while the Fourier line reads the close.
        chart.candles->SetOhlc(last, bar);
        chart.close->SetY(last, bar.Close);
        chart.candles->EndUpdate();
        chart.close->EndUpdate();
        chart.plot.ReplotNow();  // recomputes the three functions, then draws
        QCoreApplication::processEvents();
    }
}
BENCHMARK(ReplotAfterLastBarChange)->Unit(benchmark::kMillisecond);

void CrosshairMove(benchmark::State& state) {
    Chart chart;
    auto* cursor = new TQVCursorTool(chart.plot);
    cursor->SetSeries(chart.candles);
    cursor->SetActive(true);
    QCoreApplication::processEvents();  // the overlay gets a buffer of its own: one full draw
    QCoreApplication::processEvents();
    // The child widget at the plot's centre receives the mouse moves.
    QWidget* surface = chart.plot.childAt(chart.plot.rect().center());
    const QPoint centre = chart.plot.PlotAreaCentre();
    const int replotsBefore = chart.plot.ReplotCount();
    int step = 0;
    for (auto _ : state) {
        // x sweeps from centre − 100 to centre + 99 and repeats every 200 steps; step 150 gives
        // centre + 50.
        const QPointF point(centre.x() + (step++ % 200) - 100, centre.y());
        QMouseEvent move(QEvent::MouseMove, point, surface->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &move);
        QCoreApplication::processEvents();  // the widget's paint
    }
    // A move must repaint only the overlay, so any replot during the loop marks the run as failed.
    if (chart.plot.ReplotCount() != replotsBefore) {
        state.SkipWithError("a crosshair move redrew the series");
    }
}
BENCHMARK(CrosshairMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
