// Full recomputation of the analysis functions after a live change of the last bar, and the cycle
// scan evaluated literally (one sin/cos pair per sample) beside the table-based one the functions
// use.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "analysis/projectionbacktest.h"
#include "analysis/qvcollectinghost.h"
#include "analysis/qvcyclescan.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysis/qvfunctiontobos.h"
#include "analysis/qvfunctiontrendic.h"
#include "literal_cycles.h"

namespace {

// A price series with a random walk and two cycles, the same on every run.
struct Bars {
    std::vector<double> x, close;
    explicit Bars(int n) : x(n), close(n) {
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        double price = 100;
        for (int i = 0; i < n; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            price += static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
            x[i] = i;
            close[i] = price + 2 * std::sin(2 * std::numbers::pi * i / 23) +
                       3 * std::sin(2 * std::numbers::pi * i / 61);
        }
    }
    qv::SourceValues Source() const { return {x, close}; }
    // A live price: the last close moves a little, so no result of the previous pass stands.
    void Tick() {
        up_ = !up_;
        close.back() += up_ ? 0.01 : -0.01;
    }

  private:
    bool up_ = false;
};

std::vector<double> Detrended(const Bars& bars) {
    const std::vector<double> smooth = qv::ScanSmoothing(bars.close);
    std::vector<double> d(bars.close.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        d[i] = bars.close[i] - smooth[i];
    }
    return d;
}

void BM_CyclesBaseLiteral(benchmark::State& state) {
    const Bars bars(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::vector<double> d = Detrended(bars);
        qv::CycleList cycles = qv::PickPeaks(qv::literal::ScanAmplitudes(d));
        qv::literal::ScoreBartels(d, cycles);
        benchmark::DoNotOptimize(cycles.bartels.data());
    }
}

void BM_CyclesBaseFast(benchmark::State& state) {
    const Bars bars(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::vector<double> d = Detrended(bars);
        qv::CycleList cycles = qv::PickPeaks(qv::ScanAmplitudes(d));
        qv::ScoreBartels(d, cycles);
        benchmark::DoNotOptimize(cycles.bartels.data());
    }
}

template <typename Function>
void Recompute(benchmark::State& state) {
    Bars bars(static_cast<int>(state.range(0)));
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
    Bars bars(static_cast<int>(state.range(0)));
    qv::CollectingHost host;
    qv::TQVFunctionCyclesArray array(host, host);
    for (auto _ : state) {
        bars.Tick();
        host.ClearOutput();
        array.Recompute(bars.Source());
        benchmark::DoNotOptimize(host.smoothY.data());
    }
}

// What one new bar costs a chart showing all four.
void BM_AllFour(benchmark::State& state) {
    Bars bars(static_cast<int>(state.range(0)));
    qv::CollectingHost trigHost, arrayHost, trendicHost, tobosHost;
    qv::TQVFunctionCyclesTrig trig(trigHost);
    qv::TQVFunctionCyclesArray array(arrayHost, arrayHost);
    qv::TQVFunctionTrendic trendic(trendicHost);
    qv::TQVFunctionTOBOS tobos(tobosHost);
    trendic.SetDefPeriod(36);
    for (auto _ : state) {
        bars.Tick();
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

// A back-test score of a symbol: 100 cut points of a 2 000-bar series, each a full run of the
// model on the bars up to the cut and a score over the 80 bars after it.
template <qv::CycleModel Model>
void BM_ScoreHundredCuts(benchmark::State& state) {
    const Bars bars(2000);
    qv::ProjectionSettings settings;
    settings.model = Model;
    for (auto _ : state) {
        const qv::ProjectionScores scores = qv::ScoreCuts(bars.close, 1820, 1919, settings);
        benchmark::DoNotOptimize(scores.summary.correlation);
    }
}
BENCHMARK(BM_ScoreHundredCuts<qv::CycleModel::Trig>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoreHundredCuts<qv::CycleModel::Array>)->Unit(benchmark::kMillisecond);

#define QV_BARS ->Arg(300)->Arg(900)->Arg(2000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_CyclesBaseLiteral) QV_BARS;
BENCHMARK(BM_CyclesBaseFast) QV_BARS;
BENCHMARK(BM_CyclesTrig) QV_BARS;
BENCHMARK(BM_CyclesArray) QV_BARS;
BENCHMARK(BM_Trendic) QV_BARS;
BENCHMARK(BM_TrueOBOS) QV_BARS;
BENCHMARK(BM_AllFour) QV_BARS;

}  // namespace

BENCHMARK_MAIN();
