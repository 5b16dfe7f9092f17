#pragma once

#include <QObject>
#include <QString>

#include "feedserver.h"
#include "marketmodel.h"
#include "simoptions.h"
#include "webserver.h"

namespace qvsim {

// The whole simulator: the market model, the line feed and the web server, on the options'
// address and ports. Tests run it in-process; the qvsim program wraps it.
class MarketSimulator : public QObject {
    Q_OBJECT
  public:
    explicit MarketSimulator(SimOptions options, QObject* parent = nullptr);

    // Listens on both ports and writes the symbol index when a data folder is set.
    bool Start(QString& error);

    quint16 FeedPort() const { return feed_.Port(); }
    quint16 HttpPort() const { return web_.Port(); }
    // The line the program prints once it listens, for scripts to read the ports from.
    QString ReadyLine() const;

    // The options stay live: faults and credentials changed here apply to what comes next.
    SimOptions& Options() { return options_; }
    SimFaults& Faults() { return options_.faults; }
    const market::MarketModel& Model() const { return model_; }
    FeedServer& Feed() { return feed_; }
    WebServer& Web() { return web_; }

  private:
    SimOptions options_;
    market::MarketModel model_;
    FeedServer feed_;
    WebServer web_;
};

}  // namespace qvsim
