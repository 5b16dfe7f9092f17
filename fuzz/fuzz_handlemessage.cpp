// The line feed's message handling on arbitrary lines, with live security records to apply
// prices and heartbeats to. An in-process simulator serves the histories; the feed itself is
// never connected, so every line reaches HandleMessage only from here.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/engine.h"
#include "base/datapath.h"
#include "base/platform/platform.h"
#include "base/version.h"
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
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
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
        const QString dataPath =
            ProgramDataPath(QLatin1String(Version::kProductName) + Version::EditionSuffix());
        QDir().mkpath(dataPath);
        QFile vendor(dataPath + QStringLiteral("/vendor.ini"));
        vendor.open(QIODevice::WriteOnly);
        // The web server answers; nothing listens on the feed port.
        vendor.write(QStringLiteral("[Sharenet]\nFeedHost1=127.0.0.1\nFeedPort=1\n"
                                    "WebServer=127.0.0.1:%1\n")
                         .arg(simulator->HttpPort())
                         .toUtf8());
        vendor.close();
        engine = std::make_unique<TQVEngine>();
        feed = new TQVSNetFeed(engine.get(), QStringLiteral("pw"), QStringLiteral("user"));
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
    std::unique_ptr<TQVEngine> engine;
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
