// Fault soak of the line feed: the simulator (run as its own process) streams three symbols
// and closes the session every 20 seconds, mixing malformed lines, price lines over 255 bytes
// and lines of a megabyte into the stream. The program's engine reconnects each time and has
// the charts (here: three handles at the data interface) reload. Each history loaded is
// compared with the market model's bars for the same span, exactly. Reports the reconnects,
// the comparisons, the prices applied, and the resident memory at start, peak and end. Run a
// Release build:
//
//   sharenet_faultsoak [--seconds 600] [--drop-ms 20000] [--rate 30]

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/engine.h"
#include "base/platform/platform.h"
#include "data/sharenet/interfacesnet.h"
#include "marketmodel.h"
#include "simulatorprocess.h"
#include "soaksupport.h"

namespace {

using namespace soak;

qint64 SastMinuteNow() {
    return market::SastMinuteFromUnixSeconds(QDateTime::currentSecsSinceEpoch());
}

constexpr int kBars = 300;

// One chart, held at the data interface.
struct Chart {
    Chart(const char* market, const char* symbol, TQVInterval interval, int minutes)
        : market(market), symbol(symbol), interval(interval), minutes(minutes) {}

    const char* market;
    const char* symbol;
    TQVInterval interval;
    int minutes;
    int handle = 0;
    CountingListener listener;
};

// The six read fields of a bar.
struct Values {
    double dateTime, open, high, low, close, volume;
    bool operator==(const Values&) const = default;
};

// The main window as far as the engine needs it: the feed light and the reload of the charts.
class SoakFrame : public TQVMainFrame {
  public:
    SoakFrame(std::vector<Chart>& charts, const market::MarketModel& model)
        : charts_(charts), model_(model) {}

    void SetFeedState(TQVDataSource, FeedState state) override {
        failedLights += state == FeedState::Failed ? 1 : 0;
    }
    void SetStatusText(const QString&) override {}
    void SetLoginVisible(TQVDataSource, bool) override {}
    void ReloadCharts(TQVDataSource) override {
        ++reloads;
        LoadAll();
    }

    void LoadAll() {
        auto* sn = qobject_cast<TQVInterfaceSNet*>(engine->SNInterface());
        for (Chart& chart : charts_) {
            if (!sn) {
                return;
            }
            sn->ReleaseFeed(chart.handle);
            const qint64 from = SastMinuteNow();
            chart.handle = sn->RequestHistory(QLatin1String(chart.market),
                                              QLatin1String(chart.symbol), chart.interval, kBars);
            const qint64 to = SastMinuteNow();
            sn->AttachDataSource(chart.handle, &chart.listener);
            std::vector<Values> loaded;
            for (int index = 1 - sn->GetNumBars(chart.handle); index <= 0; ++index) {
                PriceBar bar;
                sn->GetBar(chart.handle, index, bar);
                loaded.push_back(
                    {bar.DateTime, bar.Open, bar.High, bar.Low, bar.Close, bar.Volume});
            }
            ++compared;
            equal += loaded.size() == static_cast<size_t>(kBars) &&
                             (loaded == ModelBars(chart, from) || loaded == ModelBars(chart, to))
                         ? 1
                         : 0;
        }
    }

    TQVEngine* engine = nullptr;
    int reloads = 0;
    int compared = 0;
    int equal = 0;
    int failedLights = 0;

  private:
    // The model's bars up to a minute, in South African time, which is the process's time.
    std::vector<Values> ModelBars(const Chart& chart, qint64 endMinute) const {
        const market::Instrument& instrument = *model_.Find(chart.market, chart.symbol);
        std::vector<Values> bars;
        for (const market::Bar& bar : model_.History(instrument, market::BarKind::Minutes,
                                                     chart.minutes, kBars, endMinute)) {
            const market::CivilTime t = market::CivilFromSastMinute(bar.startMinute);
            bars.push_back({EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, 0), bar.open,
                            bar.high, bar.low, bar.close, bar.volume});
        }
        return bars;
    }

    std::vector<Chart>& charts_;
    const market::MarketModel& model_;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Bars of the model read as local bars in South African time.
    qputenv("TZ", "Africa/Johannesburg");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int seconds = Option(arguments, "--seconds", 600);
    const int dropMs = Option(arguments, "--drop-ms", 20000);
    const int rate = Option(arguments, "--rate", 30);
    SilentBoxes boxes;
    Platform::Install(&boxes);

    QProcess simulator;
    const std::optional<SimulatorPorts> ports = StartSimulator(
        simulator, {QStringLiteral("--rate"), QString::number(rate), QStringLiteral("--ping-ms"),
                    QStringLiteral("5000"), QStringLiteral("--drop-after-ms"),
                    QString::number(dropMs), QStringLiteral("--malformed-lines"),
                    QStringLiteral("--long-lines"), QStringLiteral("--huge-lines")});
    if (!ports) {
        return 1;
    }

    // The engine with its data folder pointing the line feed at the simulator.
    const QString dataPath = home.path() + QStringLiteral("/Quovale Software/Quovale FX");
    QDir().mkpath(dataPath);
    QFile vendor(dataPath + QStringLiteral("/vendor.ini"));
    if (!vendor.open(QIODevice::WriteOnly)) {
        return 1;
    }
    vendor.write(
        QStringLiteral("[Sharenet]\nFeedHost1=127.0.0.1\nFeedPort=%1\nWebServer=127.0.0.1:%2\n")
            .arg(ports->feed, ports->http)
            .toUtf8());
    vendor.close();
    const market::MarketModel model(1);
    std::vector<Chart> charts;
    charts.emplace_back("FOREX", "EURUSD", qviMin1, 1);
    charts.emplace_back("FOREX", "USDJPY", qviMin5, 5);
    charts.emplace_back("SPOT", "XAUUSD", qviMin15, 15);
    SoakFrame frame(charts, model);
    auto engine = std::make_unique<TQVEngine>();
    frame.engine = engine.get();
    engine->SetMainFrame(&frame);
    engine->SetSNUsername(QStringLiteral("soak"));
    engine->SetSNPassword(QStringLiteral("soak"));
    engine->SetSNActive(true);
    if (!engine->SNInterface() || !engine->SNInterface()->IsEntitled()) {
        std::fprintf(stderr, "not entitled\n");
        return 1;
    }
    frame.LoadAll();

    const long residentAtStart = ResidentKilobytes();
    long residentPeak = residentAtStart;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&residentPeak] {
        residentPeak = std::max(residentPeak, ResidentKilobytes());
    });
    sampler.start(1000);
    QElapsedTimer wall;
    wall.start();
    // The reconnect loop runs inside this wait, which it leaves only when a reconnect is done.
    PumpUntil([&wall, seconds] { return wall.elapsed() >= qint64{seconds} * 1000; },
              static_cast<quint32>(seconds) * 1000);
    const long residentAtEnd = ResidentKilobytes();
    residentPeak = std::max(residentPeak, residentAtEnd);

    qint64 applied = 0;
    for (const Chart& chart : charts) {
        applied += chart.listener.changed;
    }
    const int expectedDrops = static_cast<int>(qint64{seconds} * 1000 / dropMs);
    QTextStream out(stdout);
    out << "line-feed fault soak: " << seconds << " s, 3 symbols, " << rate
        << " prices/s, session closed every " << dropMs / 1000
        << " s, malformed, 400-byte and 1 MiB lines mixed in\n";
    out << "  reconnects:              " << frame.reloads
        << " (sessions closed by the server: about " << expectedDrops
        << "; Failed lights: " << frame.failedLights << ")\n";
    out << "  histories compared:      " << frame.compared
        << ", equal to the market model: " << frame.equal << "\n";
    out << "  live bar changes:        " << applied << "\n";
    out << "  client resident memory:  " << residentAtStart / 1024 << " MiB at start, peak "
        << residentPeak / 1024 << " MiB, " << residentAtEnd / 1024 << " MiB at end\n";
    out.flush();

    engine.reset();
    simulator.kill();
    simulator.waitForFinished(5000);
    Platform::Install(static_cast<MessageBoxes*>(nullptr));
    return frame.compared > 0 && frame.equal == frame.compared ? 0 : 2;
}
