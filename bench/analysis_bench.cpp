// The analysis functions and the standard indicators recomputed after a live change of the
// newest bar and after a new bar, and the cycle scan evaluated literally (one sin/cos pair per
// sample) beside the table-based one the functions use.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "analysis/cyclescanner.h"
#include "analysis/indicators/bollinger.h"
#include "analysis/indicators/cci.h"
#include "analysis/indicators/exponentialaverage.h"
#include "analysis/indicators/macd.h"
#include "analysis/indicators/movingaverage.h"
#include "analysis/indicators/rsi.h"
#include "analysis/indicators/stochastic.h"
#include "analysis/projectionbacktest.h"
#include "analysis/qvcollectinghost.h"
#include "analysis/qvcyclescan.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysis/qvfunctiontobos.h"
#include "analysis/qvfunctiontrendic.h"
#include "literal_cycles.h"
#include "livebars.h"

namespace {

using qv::bench::LiveBars;

std::vector<double> Detrended(const LiveBars& bars) {
    const std::vector<double> smooth = qv::ScanSmoothing(bars.close);
    std::vector<double> d(bars.close.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        d[i] = bars.close[i] - smooth[i];
    }
    return d;
}

// The cycle scan of detrended prices: the fit at every period, the peaks, their Bartels scores.
void BM_ScanLiteral(benchmark::State& state) {
    const std::vector<double> d = Detrended(LiveBars(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        qv::CycleList cycles = qv::PickPeaks(qv::literal::ScanAmplitudes(d));
        qv::literal::ScoreBartels(d, cycles);
        benchmark::DoNotOptimize(cycles.bartels.data());
    }
}

void BM_Scan(benchmark::State& state) {
    const std::vector<double> d = Detrended(LiveBars(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        qv::CycleList cycles = qv::PickPeaks(qv::ScanAmplitudes(d));
        qv::ScoreBartels(d, cycles);
        benchmark::DoNotOptimize(cycles.bartels.data());
    }
}

// A full pass of the smoothing: the cycle models' (4 harmonics) and the Cycles-Array smoothing
// line of 2000 bars and 80 projected (40 harmonics).
void BM_FourierSmooth(benchmark::State& state) {
    const LiveBars bars(static_cast<int>(state.range(0)));
    const auto keep = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const std::vector<double> smooth =
            qv::FourierSmooth(static_cast<int>(bars.close.size()), keep, bars.close);
        benchmark::DoNotOptimize(smooth.data());
    }
}
BENCHMARK(BM_FourierSmooth)->Args({2000, 4})->Args({2080, 40})->Unit(benchmark::kMicrosecond);

template <typename Function>
void Recompute(benchmark::State& state) {
    LiveBars bars(static_cast<int>(state.range(0)));
    qv::CollectingHost host;
    Function function(host);
    for (auto _ : state) {
        bars.Tick();
        host.ClearOutput();
        function.Recompute(bars.Source());
        benchmark::DoNotOptimize(host.y.data());
    }
}

void BM_CyclesTrig(benchmark::State& state) {
    Recompute<qv::TQVFunctionCyclesTrig>(state);
}
void BM_Trendic(benchmark::State& state) {
    Recompute<qv::TQVFunctionTrendic>(state);
}
void BM_TrueOBOS(benchmark::State& state) {
    Recompute<qv::TQVFunctionTOBOS>(state);
}

void BM_CyclesArray(benchmark::State& state) {
    LiveBars bars(static_cast<int>(state.range(0)));
    qv::CollectingHost host;
    qv::TQVFunctionCyclesArray array(host, host);
    for (auto _ : state) {
        bars.Tick();
        host.ClearOutput();
        array.Recompute(bars.Source());
        benchmark::DoNotOptimize(host.smoothY.data());
    }
}

// The four cycle functions of one chart, recomputed after each change of the bars.
template <typename Change>
void AllFour(benchmark::State& state, Change change) {
    LiveBars bars(static_cast<int>(state.range(0)));
    qv::CollectingHost trigHost, arrayHost, trendicHost, tobosHost;
    qv::TQVFunctionCyclesTrig trig(trigHost);
    qv::TQVFunctionCyclesArray array(arrayHost, arrayHost);
    qv::TQVFunctionTrendic trendic(trendicHost);
    qv::TQVFunctionTOBOS tobos(tobosHost);
    trendic.SetDefPeriod(36);
    for (auto _ : state) {
        change(bars);
        trigHost.ClearOutput();
        trig.Recompute(bars.Source());
        arrayHost.ClearOutput();
        array.Recompute(bars.Source());
        trendicHost.ClearOutput();
        trendic.Recompute(bars.Source());
        tobosHost.ClearOutput();
        tobos.Recompute(bars.Source());
        benchmark::DoNotOptimize(tobosHost.y.data());
    }
}

// What a live price (the newest close moves) costs a chart showing all four.
void BM_AllFour(benchmark::State& state) {
    AllFour(state, [](LiveBars& bars) { bars.Tick(); });
}
// What a new bar (the window slides one bar on) costs it.
void BM_AllFourNewBar(benchmark::State& state) {
    AllFour(state, [](LiveBars& bars) { bars.NewBar(); });
}

// The standard indicators of a chart at their default settings, on 2000 bars: a full
// computation (what a chart does on every change today) beside an update after a tick and after
// a new bar.
struct IndicatorKind {
    const char* name;
    std::function<std::unique_ptr<qv::IndicatorCalculator>()> make;
};

const std::vector<IndicatorKind>& IndicatorKinds() {
    static const std::vector<IndicatorKind> kinds = {
        {"moving average 18",
         [] { return std::make_unique<qv::MovingAverageCalculator>(18, qv::AverageKind::Simple); }},
        {"weighted average 18",
         [] {
             return std::make_unique<qv::MovingAverageCalculator>(18, qv::AverageKind::Weighted);
         }},
        {"exponential average 18",
         [] { return std::make_unique<qv::ExponentialAverageCalculator>(18); }},
        {"bollinger 20", [] { return std::make_unique<qv::BollingerCalculator>(20, false, 2); }},
        {"macd 26/12/9", [] { return std::make_unique<qv::MacdCalculator>(26, 12, 9); }},
        {"rsi 22", [] { return std::make_unique<qv::RsiCalculator>(22, qv::RsiStyle::Close); }},
        {"stochastic 11", [] { return std::make_unique<qv::StochasticCalculator>(11); }},
        {"cci 20", [] { return std::make_unique<qv::CciCalculator>(20, 0.015); }},
    };
    return kinds;
}

template <typename Change>
void Indicator(benchmark::State& state, bool update, Change change) {
    const IndicatorKind& kind = IndicatorKinds()[state.range(0)];
    state.SetLabel(kind.name);
    LiveBars bars(2000);
    const std::unique_ptr<qv::IndicatorCalculator> calculator = kind.make();
    calculator->Compute(bars.Bars());
    for (auto _ : state) {
        change(bars);
        if (update) {
            calculator->Update(bars.Bars());
        } else {
            calculator->Compute(bars.Bars());
        }
        benchmark::DoNotOptimize(calculator->Line(0).y.data());
    }
}

void BM_IndicatorFull(benchmark::State& state) {
    Indicator(state, false, [](LiveBars& bars) { bars.Tick(); });
}
void BM_IndicatorTick(benchmark::State& state) {
    Indicator(state, true, [](LiveBars& bars) { bars.Tick(); });
}
void BM_IndicatorNewBar(benchmark::State& state) {
    Indicator(state, true, [](LiveBars& bars) { bars.NewBar(); });
}
#define QV_INDICATORS ->DenseRange(0, 7)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_IndicatorFull) QV_INDICATORS;
BENCHMARK(BM_IndicatorTick) QV_INDICATORS;
BENCHMARK(BM_IndicatorNewBar) QV_INDICATORS;

// A back-test score of a symbol: 100 cut points of a 2 000-bar series, each a full run of the
// model on the bars up to the cut and a score over the 80 bars after it.
template <qv::CycleModel Model>
void BM_ScoreHundredCuts(benchmark::State& state) {
    const LiveBars bars(2000);
    qv::ProjectionSettings settings;
    settings.model = Model;
    for (auto _ : state) {
        const qv::ProjectionScores scores = qv::ScoreCuts(bars.close, 1820, 1919, settings);
        benchmark::DoNotOptimize(scores.summary.correlation);
    }
}
BENCHMARK(BM_ScoreHundredCuts<qv::CycleModel::Trig>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoreHundredCuts<qv::CycleModel::Array>)->Unit(benchmark::kMillisecond);

// The projection score of a Cycle Scanner row: the last 20 cut points of a 2 000-bar series, in
// the scanner's cycle modes.
void BM_ScanRowScore(benchmark::State& state) {
    const LiveBars bars(2000);
    qv::CycleScanner scanner(static_cast<qv::TQVCycles>(state.range(0)));
    qv::CycleScanRow row = scanner.Rank(bars.close);
    for (auto _ : state) {
        scanner.Score(bars.close, row);
        benchmark::DoNotOptimize(row.correlation);
    }
}
BENCHMARK(BM_ScanRowScore)->Arg(qv::qvcAll)->Arg(qv::qvcBartTrade)->Unit(benchmark::kMillisecond);

#define QV_BARS ->Arg(300)->Arg(900)->Arg(2000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_ScanLiteral) QV_BARS;
BENCHMARK(BM_Scan) QV_BARS;
BENCHMARK(BM_CyclesTrig) QV_BARS;
BENCHMARK(BM_CyclesArray) QV_BARS;
BENCHMARK(BM_Trendic) QV_BARS;
BENCHMARK(BM_TrueOBOS) QV_BARS;
BENCHMARK(BM_AllFour) QV_BARS;
BENCHMARK(BM_AllFourNewBar) QV_BARS;

}  // namespace

BENCHMARK_MAIN();
