/*
 * Runs the market simulator and reports where its feed and web server listen.
 */
#include "loopbacksimulator.h"

qvsim::SimOptions LoopbackSimulator::QuietOptions() {
    qvsim::SimOptions options;
    // Port 0 lets the system choose free ports.
    options.feedPort = 0;
    options.httpPort = 0;
    options.rate = 0;
    options.pingMs = 600000;
    return options;
}

// error_ is declared before started_, so it exists before Start writes into it.
LoopbackSimulator::LoopbackSimulator(qvsim::SimOptions options)
    : sim_(std::move(options)), started_(sim_.Start(error_)) {}

QString LoopbackSimulator::VendorLines(const QString& fallbackHost) const {
    return QStringLiteral("[Sharenet]\nFeedHost1=%1\nFeedPort=%2\nWebServer=127.0.0.1:%3\n")
        .arg(fallbackHost)
        .arg(sim_.FeedPort())
        .arg(sim_.HttpPort());
}
