// The line feed's message handling on arbitrary lines, with live security records to apply
// prices and heartbeats to. An in-process simulator serves the histories; the feed itself is
// never connected, so every line reaches HandleMessage only from here.

#include <QApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/platform/platform.h"
#include "data/sharenet/snfeed.h"
#include "marketsimulator.h"

namespace {

class SilentBoxes : public MessageBoxes {
  public:
    MessageAnswer Show(MessageKind, const QString&, MessageButtons) override {
        return MessageAnswer::Ok;
    }
};

struct Harness {
    Harness() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        Platform::Install(&boxes);

        qvsim::SimOptions options;
        options.feedPort = 0;
        options.httpPort = 0;
        options.historyEndMinute = market::SastMinuteFromCivil(2012, 1, 23, 10, 30);
        simulator = std::make_unique<qvsim::MarketSimulator>(options);
        QString error;
        if (!simulator->Start(error)) {
            qFatal("simulator: %s", qPrintable(error));
        }
        // The web server answers; nothing listens on the feed port.
        TQVSharenetServices services;
        services.feed.dataPath = home.path();
        services.webServer = QStringLiteral("127.0.0.1:%1").arg(simulator->HttpPort());
        services.feedHost = QStringLiteral("127.0.0.1");
        services.feedPort = 1;
        services.user = QStringLiteral("user");
        services.password = QStringLiteral("pw");
        feed = new TQVSNetFeed(services, nullptr);
        for (const TQVInterval interval : {qviMin15, qviDaily, qviMonthly, qviBiMonthly}) {
            feed->RequestFeed(QStringLiteral("FOREX"), QStringLiteral("EURUSD"), interval, 50);
        }
        PumpUntil([] { return false; }, 1200);  // the records go live after a second
    }

    int argc = 1;
    char name[8] = "fuzzer";
    char* argv[2] = {name, nullptr};
    QTemporaryDir home;
    SilentBoxes boxes;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<qvsim::MarketSimulator> simulator;
    TQVSNetFeed* feed = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness* harness = new Harness;
    harness->feed->HandleMessage(
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QCoreApplication::processEvents();  // the boxes the message asked for
    return 0;
}
