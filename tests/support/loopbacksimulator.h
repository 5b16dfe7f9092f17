#pragma once

#include <QString>

#include "marketsimulator.h"

// The market simulator in-process on free loopback ports, so the real clients talk to it over
// real sockets. By default it is quiet: no price stream and no pings unless a test asks.
class LoopbackSimulator {
  public:
    static qvsim::SimOptions QuietOptions();

    explicit LoopbackSimulator(qvsim::SimOptions options = QuietOptions());

    bool Started() const { return started_; }
    const QString& Error() const { return error_; }
    qvsim::MarketSimulator& Sim() { return sim_; }

    // vendor.ini lines that point the line feed and its web server at the simulator, with
    // fallbackHost as the vendor's first feed host.
    QString VendorLines(const QString& fallbackHost = QStringLiteral("127.0.0.1")) const;

  private:
    qvsim::MarketSimulator sim_;
    QString error_;
    bool started_;
};
