// Soak of the line feed: the simulator (run as its own process) streams price messages at a
// fixed rate to handles on as many symbols, with no throttle (RTD 0). Reports the messages
// applied against those sent, and the client's CPU time and peak memory. Run a Release build:
//
//   sharenet_soak [--rate 10000] [--seconds 60] [--handles 10]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

#include "base/platform/platform.h"
#include "data/sharenet/interfacesnet.h"
#include "simulatorprocess.h"
#include "soaksupport.h"

namespace {

using namespace soak;

const char* const kSymbols[][2] = {
    {"FOREX", "EURUSD"}, {"FOREX", "GBPUSD"}, {"FOREX", "USDJPY"}, {"FOREX", "AUDUSD"},
    {"FOREX", "USDCAD"}, {"FOREX", "USDCHF"}, {"FOREX", "USDZAR"}, {"FOREX", "EURGBP"},
    {"SPOT", "XAUUSD"},  {"JSE", "ALX"},      {"JSE", "KRT"},      {"SPOT", "XPTUSD"},
};

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int rate = Option(arguments, "--rate", 10000);
    const int seconds = Option(arguments, "--seconds", 60);
    const int handles =
        qBound(1, Option(arguments, "--handles", 10), static_cast<int>(std::size(kSymbols)));
    SilentBoxes boxes;
    Platform::Install(&boxes);

    // The stream starts a few seconds after the first subscription, once every handle is live.
    QProcess simulator;
    const std::optional<SimulatorPorts> ports =
        StartSimulator(simulator, {QStringLiteral("--rate"), QString::number(rate),
                                   QStringLiteral("--stream-start-ms"), QStringLiteral("5000"),
                                   QStringLiteral("--stream-seconds"), QString::number(seconds),
                                   QStringLiteral("--ping-ms"), QStringLiteral("3600000")});
    if (!ports) {
        return 1;
    }
    // The interface alone, pointed at the simulator, without the rest of the program.
    const TQVSharenetServices services =
        SimulatorServices(*ports, home.path(), QStringLiteral("soak"));

    // No pings come during the soak, so the keep-alive must not give up on the feed.
    TQVSNetFeed::SetKeepAliveInterval(24 * 3600 * 1000);
    auto* sn = new TQVInterfaceSNet(services, nullptr);
    if (!PumpUntil([sn] { return sn->IsEntitled(); }, 10000)) {
        std::fprintf(stderr, "not entitled\n");
        return 1;
    }
    std::vector<CountingListener> listeners(static_cast<size_t>(handles));
    for (int i = 0; i < handles; ++i) {
        const int handle = sn->RequestHistory(QLatin1String(kSymbols[i][0]),
                                              QLatin1String(kSymbols[i][1]), qviMin1, 500);
        sn->AttachDataSource(handle, &listeners[static_cast<size_t>(i)]);
    }
    const auto applied = [&listeners] {
        qint64 total = 0;
        for (const CountingListener& listener : listeners) {
            total += listener.changed;
        }
        return total;
    };

    PumpUntil([&applied] { return applied() > 0; }, 15000);
    const Usage start = CurrentUsage();
    const long residentAtStart = ResidentKilobytes();
    QElapsedTimer wall;
    wall.start();
    qint64 sent = -1;
    QByteArray output;
    PumpUntil(
        [&] {
            output += simulator.readAllStandardOutput();
            const QRegularExpressionMatch done =
                QRegularExpression(QStringLiteral("qvsim sent (\\d+) price messages"))
                    .match(QString::fromLatin1(output));
            if (done.hasMatch()) {
                sent = done.captured(1).toLongLong();
            }
            return sent >= 0;
        },
        static_cast<quint32>(seconds + 30) * 1000);
    PumpUntil([&] { return applied() >= sent; }, 10000);
    const double elapsed = wall.elapsed() / 1000.0;
    const Usage end = CurrentUsage();

    QTextStream out(stdout);
    out << "line-feed soak: " << rate << " price messages/s for " << seconds << " s to " << handles
        << " handles, RTD " << services.feed.rtdMs << "\n";
    out << "  sent by the simulator:   " << sent << "\n";
    out << "  applied by the client:   " << applied() << " (lost: " << sent - applied() << ")\n";
    for (int i = 0; i < handles; ++i) {
        out << "    " << kSymbols[i][1] << ": " << listeners[static_cast<size_t>(i)].changed
            << " applied, " << sn->GetNumBars(i + 1) << " bars\n";
    }
    out << "  client CPU:              "
        << QString::number(end.cpuSeconds - start.cpuSeconds, 'f', 1) << " s in "
        << QString::number(elapsed, 'f', 1) << " s ("
        << QString::number(100 * (end.cpuSeconds - start.cpuSeconds) / elapsed, 'f', 1)
        << "% of one core)\n";
    out << "  client memory:           resident " << residentAtStart / 1024 << " MiB at start, "
        << ResidentKilobytes() / 1024 << " MiB at end, peak " << end.peakKilobytes / 1024
        << " MiB\n";
    out.flush();

    delete sn;
    simulator.kill();
    simulator.waitForFinished(5000);
    Platform::Install(static_cast<MessageBoxes*>(nullptr));
    return sent > 0 && applied() == sent ? 0 : 2;
}
