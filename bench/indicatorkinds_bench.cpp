// The standard indicators following a live chart: the seven of them (moving average, exponential
// moving average, Bollinger bands, MACD, RSI, Stochastic, CCI) bound through the kinds table to
// lines of one plot, over a 2 000-bar candle series. Measured: one live change and the
// recomputation of every line, without drawing. A live change rewrites the last bar, or adds a
// new bar and drops the oldest so the count stays: never (ticks only), every tenth change, or
// every change.
#include <benchmark/benchmark.h>

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart/indicatorkinds.h"
#include "offscreenbenchmain.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvplot.h"

namespace {

constexpr int kBarCount = 2000;

class LiveIndicators {
  public:
    explicit LiveIndicators(int newBarEvery) : newBarEvery_(newBarEvery) {
        candles_->BeginUpdate();
        for (int i = 0; i < kBarCount; ++i) {
            AddBar();
        }
        candles_->EndUpdate();
        for (const int code : {qvitMovingAverage, qvitExpMovingAverage, qvitBollinger, qvitMACD,
                               qvitRSI, qvitStochastic, qvitCCI}) {
            TQVIndicator settings;
            SetKindDefaults(settings, code);
            auto* line = new TQVFunctionSeries(plot_);
            TQVIndicatorKinds::Of(static_cast<std::uint8_t>(code)).Bind(*line, settings);
            line->SetSource(candles_);
            line->RecomputeNow();
            lines_.append(line);
        }
    }

    // One live change and the recomputations it asks for.
    void Tick() {
        candles_->BeginUpdate();
        ++ticks_;
        if (newBarEvery_ > 0 && ticks_ % newBarEvery_ == 0) {
            AddBar();
            candles_->DeleteFirst(1);
        } else {
            const int last = candles_->Count() - 1;
            TQVOhlc bar = candles_->Ohlc(last);
            bar.Close += 0.01 * std::sin(ticks_ + 0.5);
            bar.High = std::max(bar.High, bar.Close);
            bar.Low = std::min(bar.Low, bar.Close);
            candles_->SetOhlc(last, bar);
        }
        candles_->EndUpdate();
        for (TQVFunctionSeries* line : lines_) {
            line->RecomputeNow();
        }
    }

  private:
    void AddBar() {
        const double open = price_;
        price_ += 0.3 * std::sin(next_ / 15.0) + 0.2 * std::cos(next_ / 3.7);
        candles_->AddOhlc(
            next_, {open, std::max(open, price_) + 0.4, std::min(open, price_) - 0.4, price_});
        ++next_;
    }

    TQVPlot plot_;
    TQVCandleSeries* candles_ = new TQVCandleSeries(plot_);
    QList<TQVFunctionSeries*> lines_;
    int newBarEvery_;
    double price_ = 100;
    int next_ = 0;
    int ticks_ = 0;
};

void BM_StandardIndicatorsLiveChange(benchmark::State& state) {
    LiveIndicators chart(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        chart.Tick();
    }
}
BENCHMARK(BM_StandardIndicatorsLiveChange)
    ->ArgName("newBarEvery")
    ->Arg(0)
    ->Arg(10)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
