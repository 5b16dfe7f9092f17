// A live chart window keeping up: a 2 000-bar chart with a Cycles-Trig, a Cycles-Array, a
// Trendic, a TrueOBOS and a MACD box and two overlays on an in-memory data service (and, for
// comparison, one with only indicators that update at the last point). Measured:
// the time from the service's BarsChanged (a change of the last bar, every tenth a new bar)
// through the series data source to the end of the chart's repaint, median and worst of 200
// live bars, and the CPU time a live bar costs with everything it sets off; the same
// chart only redrawn; and ten such charts open at once with 5 live bars per second each, as the
// share of one core the process uses and its resident memory. The baseline, measured first in
// the same run, is the same chart built directly on QCustomPlot and redrawn in full; the chart's
// figures are reported beside it as ratios (x_bare).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <qcustomplot.h>

#include "analysis/qvfunctioncycles.h"
#include "barechart.h"
#include "chart/chartenvironment.h"
#include "chart/charthost.h"
#include "chart/defaulttemplate.h"
#include "chart/indicatorkinds.h"
#include "chart/qvchart.h"
#include "chart/qvtemplate.h"
#include "data/interfacedata.h"
#include "offscreenbenchmain.h"
#include "plot/qvplot.h"
#include "widgets/chartwindowlist.h"
#include "widgets/commandbar.h"
#include "widgets/ribbon.h"

namespace {

constexpr int kBarCount = 2000;
constexpr int kLiveBars = 200;
constexpr int kNewBarEvery = 10;
constexpr int kCharts = 10;
constexpr int kLiveBarsPerSecond = 5;
constexpr int kSoakSeconds = 30;
constexpr double kFiveMinutes = 5.0 / (24 * 60);

// A data service holding synthetic 5-minute histories in memory, a different one for every
// request, served at once; Tick changes the last bar of each (or opens a new one) and tells its
// listener.
class MemoryFeed : public TQVInterfaceData {
  public:
    explicit MemoryFeed(QObject* owner)
        : TQVInterfaceData({qvdsESignal, IntradayIntervals(), QString()}, owner) {
        entitled_ = true;
        SetIndexEntries(
            {{QStringLiteral("FX"), QStringLiteral("BENCH"), QStringLiteral("Bench Currency")}});
    }

    int RequestHistory(const QString&, const QString&, TQVInterval, int) override {
        const int handle = nextHandle_++;
        std::vector<PriceBar>& bars = histories_[handle];
        double price = 1.1;
        const double wave = 30 + 5 * handle;
        for (int i = 0; i < kBarCount; ++i) {
            PriceBar bar;
            bar.DateTime = 45000 + i * kFiveMinutes;
            bar.Open = price;
            price *= 1 + 0.0004 * (Noise() - 0.5) + 0.0002 * std::sin(i / wave);
            bar.Close = price;
            const double open = bar.Open;  // the bar is packed: no references into it
            bar.High = std::max(open, price) * 1.0002;
            bar.Low = std::min(open, price) * 0.9998;
            bar.Volume = 1000 + 4000 * Noise();
            bars.push_back(bar);
        }
        return handle;
    }
    void ReleaseFeed(int handle) override {
        listeners_.erase(handle);
        histories_.erase(handle);
    }
    bool IsHistoryReady(int) override { return true; }
    int GetNumBars(int handle) override {
        const auto found = histories_.find(handle);
        return found == histories_.end() ? 0 : static_cast<int>(found->second.size());
    }
    void GetBar(int handle, int index, PriceBar& bar) override {
        bar = PriceBar{};
        const auto found = histories_.find(handle);
        if (found == histories_.end()) {
            return;
        }
        const std::vector<PriceBar>& bars = found->second;
        const int at = static_cast<int>(bars.size()) - 1 + index;
        if (at >= 0 && at < static_cast<int>(bars.size())) {
            bar = bars[static_cast<size_t>(at)];
        }
    }
    void LoadIndex() override {}
    void AttachDataSource(int handle, TQVBarListener* source) override {
        listeners_[handle] = source;
    }
    bool IsEntitled() const override { return true; }

    // A live price on every history: its last bar moves, or a new bar opens at the next
    // boundary.
    void Tick(bool newBar) {
        const auto listeners = listeners_;
        for (const auto& [handle, listener] : listeners) {
            std::vector<PriceBar>& bars = histories_[handle];
            PriceBar& last = bars.back();
            const double price = last.Close * (1 + 0.0003 * (Noise() - 0.5));
            if (newBar) {
                PriceBar bar;
                bar.DateTime = last.DateTime + kFiveMinutes;
                bar.Open = bar.High = bar.Low = bar.Close = price;
                bar.Volume = 10;
                bars.push_back(bar);
            } else {
                last.Close = price;
                const double high = last.High;
                const double low = last.Low;
                last.High = std::max(high, price);
                last.Low = std::min(low, price);
                last.Volume += 10;
            }
            listener->BarsChanged(handle);
        }
    }

  private:
    double Noise() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

    std::map<int, std::vector<PriceBar>> histories_;
    std::map<int, TQVBarListener*> listeners_;
    int nextHandle_ = 1;
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

class SilentBoxes : public MessageBoxes {
  public:
    MessageAnswer Show(MessageKind, const QString& text, MessageButtons) override {
        qWarning().noquote() << "Message box:" << text;
        return MessageAnswer::Ok;
    }
};

// The program around the charts: the memory feed as the only source, the bench template as the
// default, 2 000 bars loaded and shown (all of them unless the automatic zoom picks fewer).
class BenchEnvironment : public TQVChartEnvironment {
  public:
    BenchEnvironment(MemoryFeed& feed, QString templatePath, bool autoZoom)
        : feed_(feed),
          templatePath_(std::move(templatePath)),
          feeds_{feed.Traits()},
          autoZoom_(autoZoom) {}

    const std::vector<TQVFeedTraits>& Feeds() const override { return feeds_; }
    TQVInterfaceData* Interface(TQVDataSource source) const override {
        return source == qvdsESignal ? &feed_ : nullptr;
    }
    bool Active(TQVDataSource source) const override { return source == qvdsESignal; }
    void SetActive(TQVDataSource, bool) override {}
    QString DataFolder(TQVDataSource) const override { return {}; }
    bool SetDataFolder(TQVDataSource, const QString&) override { return false; }
    const QString& TemplatePath() const override { return templatePath_; }
    const QString& DefTemplate() const override { return defTemplate_; }
    void SetDefTemplate(const QString&) override {}
    TQVInterval DefInterval() const override { return qviMin5; }
    void SetDefInterval(TQVInterval) override {}
    TQVDataSource DefDataSource() const override { return qvdsESignal; }
    void SetDefDataSource(TQVDataSource) override {}
    bool AutoZoom() const override { return autoZoom_; }
    int DataDisplay() const override { return kBarCount; }
    int DataLoad() const override { return kBarCount; }
    void Log(const QString&, const QString&, int) override {}
    MessageBoxes& Boxes() override { return boxes_; }

  private:
    MemoryFeed& feed_;
    QString templatePath_;
    QString defTemplate_ = QStringLiteral("Bench.xml");
    std::vector<TQVFeedTraits> feeds_;
    bool autoZoom_;
    SilentBoxes boxes_;
};

// The frame: an MDI area that tiles the charts, with a ribbon and bars nobody looks at.
class BenchHost : public TQVChartHost {
  public:
    BenchHost() : ribbon_(new TQVRibbon(&window_)), list_(new TQVChartWindowList(&window_)) {
        window_.setCentralWidget(mdi_);
        window_.resize(1920, 1080);
        window_.show();
    }
    // The charts go before the ribbon they are merged into.
    ~BenchHost() override { qDeleteAll(mdi_->subWindowList()); }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    TQVRibbon& Ribbon() const override { return *ribbon_; }
    TQVBarManager& Bars() override { return bars_; }
    TQVChartWindowList& ChartList() const override { return *list_; }
    void PlaceNewChart(QMdiSubWindow&) const override {}
    void ChartDestroying(TfrmChart*) override {}
    void RequestLayout() override {}
    void SetStatusText(const QString&) override {}
    TfrmChart* ActiveChart() const override { return nullptr; }
    TfrmChart* OpenChart(TQVDataSource, const QString&, TQVInterval) override { return nullptr; }

    TfrmChart* Open(TQVChartEnvironment& env, QSize size) {
        auto* chart = new TfrmChart(*this, env);
        mdi_->addSubWindow(chart);
        chart->resize(size);
        chart->show();
        chart->SelectSource(qvdsESignal);
        chart->SelectInterval(qviMin5);
        chart->EnterSymbol(QStringLiteral("BENCH"));
        return chart;
    }
    void Tile() { mdi_->tileSubWindows(); }

  private:
    QMainWindow window_;
    QMdiArea* mdi_ = new QMdiArea;
    TQVRibbon* ribbon_;
    TQVChartWindowList* list_;
    TQVBarManager bars_;
};

void AddIndicator(TQVTemplate& layout, IndicatorType code) {
    TQVIndicator& def = layout.Indicators.Add();
    def.Active = true;
    SetKindDefaults(def, code);
}

// What the bench chart shows besides candles and volume: the Fourier line, the five boxes and
// two overlays; or only indicators that update at the last point (two overlays, a MACD and an
// RSI box), with no Fourier line.
enum class BenchIndicators { FiveBoxes, LastPointOnly };

int BoxCount(BenchIndicators indicators) {
    return indicators == BenchIndicators::FiveBoxes ? 5 : 2;
}

void WriteBenchTemplate(const QString& templatePath, BenchIndicators indicators) {
    QDir().mkpath(templatePath);
    TQVTemplate layout = DefaultTemplate(templatePath);
    layout.Indicators.Clear();
    if (indicators == BenchIndicators::FiveBoxes) {
        for (const IndicatorType code :
             {qvitCyclesTrig, qvitCyclesArray, qvitTrendic, qvitTrueOBOS, qvitMACD}) {
            AddIndicator(layout, code);
        }
    } else {
        layout.FourierVisible = false;
        AddIndicator(layout, qvitMACD);
        AddIndicator(layout, qvitRSI);
    }
    AddIndicator(layout, qvitMovingAverage);
    AddIndicator(layout, qvitBollinger);
    layout.SaveTemplate(QStringLiteral("Bench"));
}

// Runs the event loop until done() holds or timeoutMs pass, spinning: the time to a repaint is
// measured without the scheduler's delay in waking a waiting thread.
template <class Done>
bool PumpUntil(Done done, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs the event loop for ms, idle between events.
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the chart finish what a live bar left it (its 10 ms timer and the draw that follows),
// spinning, so that the next live bar finds the processor as busy as a live chart keeps it.
void Settle(TfrmChart& chart) {
    PumpUntil([&chart] { return chart.History().PendingEvent() == TQVPendingEvent::None; });
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 30) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Counts the paint events of a widget; a count read after the event loop has returned includes
// a paint that has been handled.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return false;
    }
    int count = 0;
};

bool Ready(TfrmChart& chart, int boxes = 5) {
    return !chart.History().IsBusy() && chart.History().PendingEvent() == TQVPendingEvent::None &&
           !chart.History().RebuildIndicators() && chart.Model().Boxes().Count() == boxes;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The bare QCustomPlot's full redraw, median in ms, by zoom (autozoom argument); 0 until
// measured.
std::map<std::int64_t, double> bareRedrawMs;

void ReportAgainstBare(benchmark::State& state, double medianMs) {
    const double bare = bareRedrawMs[state.range(0)];
    if (bare > 0) {
        state.counters["x_bare"] = medianMs / bare;
    }
}

// A live-chart benchmark at the automatic zoom (1) and with every bar shown (0), over
// kLiveBars live bars, timed by hand.
void AtBothZooms(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("autozoom")
        ->Arg(1)
        ->Arg(0)
        ->Iterations(kLiveBars)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

struct Fixture {
    QTemporaryDir folder;
    MemoryFeed feed{nullptr};
    std::unique_ptr<BenchEnvironment> env;
    std::unique_ptr<BenchHost> host;
    int boxes;

    // autoZoom: the program's default view (the automatic zoom), else every bar shown.
    explicit Fixture(bool autoZoom, BenchIndicators indicators = BenchIndicators::FiveBoxes)
        : boxes(BoxCount(indicators)) {
        const QString templates = folder.path() + QStringLiteral("/Templates");
        WriteBenchTemplate(templates, indicators);
        env = std::make_unique<BenchEnvironment>(feed, templates, autoZoom);
        host = std::make_unique<BenchHost>();
    }
};

// Opens the bench chart, waits for it to load and draws it; nullptr (the benchmark skipped) when
// it does not load.
TfrmChart* OpenDrawn(Fixture& fixture, benchmark::State& state) {
    TfrmChart* chart = fixture.host->Open(*fixture.env, {1200, 800});
    if (!PumpUntil([chart, &fixture] { return Ready(*chart, fixture.boxes); }, 60000)) {
        state.SkipWithError("the chart did not load");
        return nullptr;
    }
    chart->Chart().ReplotNow();
    Settle(*chart);
    return chart;
}

// The baseline: the same chart, loaded in a window, rebuilt on a bare QCustomPlot of the same
// size and redrawn in full until painted.
void BM_BareRedraw(benchmark::State& state) {
    Fixture fixture(state.range(0) != 0);
    TfrmChart* chart = OpenDrawn(fixture, state);
    if (chart == nullptr) {
        return;
    }
    const std::unique_ptr<QCustomPlot> bare = BuildBareChart(*chart, chart->Chart().size());
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bare->replot(QCustomPlot::rpImmediateRefresh);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
    state.counters["median_ms"] = bareRedrawMs[state.range(0)] = Median(times);
}
BENCHMARK(BM_BareRedraw)->Apply(AtBothZooms);

void LiveBarToRepaint(benchmark::State& state, BenchIndicators indicators) {
    Fixture fixture(state.range(0) != 0, indicators);
    TfrmChart* chart = OpenDrawn(fixture, state);
    if (chart == nullptr) {
        return;
    }
    // The repaint ends when the chart has drawn and its drawing has been painted on the window.
    int draws = 0;
    QObject::connect(&chart->Chart(), &TQVPlot::AfterDraw, [&draws] { ++draws; });
    PaintCounter paints(chart->Chart().childAt(chart->Chart().PlotArea().center()));

    std::vector<double> changes;
    std::vector<double> newBars;
    int tick = 0;
    const int partial = chart->Chart().PartialReplotCount();
    for (auto _ : state) {
        const bool newBar = ++tick % kNewBarEvery == 0;
        const int before = draws;
        const int paintsBefore = paints.count;
        QElapsedTimer timer;
        timer.start();
        fixture.feed.Tick(newBar);
        PumpUntil([&] { return draws > before && paints.count > paintsBefore; });
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        (newBar ? newBars : changes).push_back(ms);
        state.PauseTiming();
        Settle(*chart);
        state.ResumeTiming();
    }
    std::vector<double> all = changes;
    all.insert(all.end(), newBars.begin(), newBars.end());
    state.counters["median_ms"] = Median(all);
    state.counters["worst_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
    state.counters["median_change_ms"] = Median(changes);
    state.counters["median_new_bar_ms"] = Median(newBars);
    state.counters["bars"] = chart->View().PriceSeries()->Count();
    state.counters["partial_draws_per_bar"] =
        static_cast<double>(chart->Chart().PartialReplotCount() - partial) / std::max(tick, 1);
    if (indicators == BenchIndicators::FiveBoxes) {
        ReportAgainstBare(state, Median(all));  // the baseline is the five-box chart
    }
}

void BM_LiveBarToRepaint(benchmark::State& state) {
    LiveBarToRepaint(state, BenchIndicators::FiveBoxes);
}
BENCHMARK(BM_LiveBarToRepaint)->Apply(AtBothZooms);

// The same without the cycle analysis: every indicator changes at the last point alone, so a
// price that stays inside the ranges is drawn partly.
void BM_LiveBarToRepaintLastPointIndicators(benchmark::State& state) {
    LiveBarToRepaint(state, BenchIndicators::LastPointOnly);
}
BENCHMARK(BM_LiveBarToRepaintLastPointIndicators)->Apply(AtBothZooms);

// The CPU time of the process per live bar, with everything the bar sets off (the data source,
// the indicators, the draw and paint, the timers and any further draw), the chart idle between
// live bars.
void BM_LiveBarCpu(benchmark::State& state) {
    Fixture fixture(state.range(0) != 0);
    TfrmChart* chart = OpenDrawn(fixture, state);
    if (chart == nullptr) {
        return;
    }
    std::vector<double> cpu;
    int tick = 0;
    const int replots = chart->Chart().ReplotCount();
    const int partial = chart->Chart().PartialReplotCount();
    for (auto _ : state) {
        const double before = CpuSeconds();
        fixture.feed.Tick(++tick % kNewBarEvery == 0);
        Idle(60);
        const double ms = (CpuSeconds() - before) * 1000;
        state.SetIterationTime(ms / 1000);
        cpu.push_back(ms);
    }
    state.counters["median_cpu_ms"] = Median(cpu);
    state.counters["draws_per_bar"] =
        static_cast<double>(chart->Chart().ReplotCount() - replots) / std::max(tick, 1);
    state.counters["partial_draws_per_bar"] =
        static_cast<double>(chart->Chart().PartialReplotCount() - partial) / std::max(tick, 1);
    ReportAgainstBare(state, Median(cpu));
}
BENCHMARK(BM_LiveBarCpu)->Apply(AtBothZooms);

// For comparison: the same chart drawn again with nothing changed (no recomputation).
void BM_RedrawOnly(benchmark::State& state) {
    Fixture fixture(state.range(0) != 0);
    TfrmChart* chart = OpenDrawn(fixture, state);
    if (chart == nullptr) {
        return;
    }
    PaintCounter paints(chart->Chart().childAt(chart->Chart().PlotArea().center()));
    std::vector<double> times;
    for (auto _ : state) {
        const int paintsBefore = paints.count;
        QElapsedTimer timer;
        timer.start();
        chart->Chart().ReplotNow();
        PumpUntil([&] { return paints.count > paintsBefore; });
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
    state.counters["median_ms"] = Median(times);
    ReportAgainstBare(state, Median(times));
}
BENCHMARK(BM_RedrawOnly)->Apply(AtBothZooms);

// Resident memory in megabytes, from /proc/self/status.
double ResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return 0;
}

void BM_TenLiveCharts(benchmark::State& state) {
    Fixture fixture(true);
    QList<TfrmChart*> charts;
    for (int i = 0; i < kCharts; ++i) {
        charts.append(fixture.host->Open(*fixture.env, {1200, 800}));
    }
    fixture.host->Tile();
    if (!PumpUntil(
            [&charts] {
                return std::all_of(charts.begin(), charts.end(),
                                   [](TfrmChart* c) { return Ready(*c); });
            },
            120000)) {
        state.SkipWithError("the charts did not load");
        return;
    }
    for (TfrmChart* chart : charts) {
        Settle(*chart);
    }
    const double idleRss = ResidentMegabytes();

    for (auto _ : state) {
        // One feed serves every chart its own history: 5 live prices a second reach each.
        int tick = 0;
        QTimer prices;
        prices.setInterval(1000 / kLiveBarsPerSecond);
        QObject::connect(&prices, &QTimer::timeout,
                         [&] { fixture.feed.Tick(++tick % (kLiveBarsPerSecond * 60) == 0); });
        const double cpuBefore = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        prices.start();
        QEventLoop loop;
        QTimer::singleShot(kSoakSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        prices.stop();
        const double seconds = static_cast<double>(wall.elapsed()) / 1000;
        state.counters["cpu_percent"] = 100 * (CpuSeconds() - cpuBefore) / seconds;
        state.counters["live_bars_per_chart"] = tick;
    }
    state.counters["rss_idle_mb"] = idleRss;
    state.counters["rss_mb"] = ResidentMegabytes();
}
BENCHMARK(BM_TenLiveCharts)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
