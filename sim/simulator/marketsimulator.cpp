/*
 * Builds the simulator from its options and starts it. Start binds the feed port, then the HTTP
 * port, then writes the symbol index, and stops at the first failure with its message in error.
 */
#include "marketsimulator.h"

#include "symbolindexfile.h"

namespace qvsim {

// Members initialise in declaration order, so options_ is moved in before model_ reads its seed
// and the servers take references to both.
MarketSimulator::MarketSimulator(SimOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      model_(options_.seed),
      feed_(options_, model_),
      web_(options_, model_) {}

bool MarketSimulator::Start(QString& error) {
    const QHostAddress address(options_.bindAddress);
    if (address.isNull()) {
        error = QStringLiteral("not an address: %1").arg(options_.bindAddress);
        return false;
    }
    if (!feed_.Listen(address, options_.feedPort, error) ||
        !web_.Listen(address, options_.httpPort, error)) {
        return false;
    }
    if (!options_.dataFolder.isEmpty() && !WriteSymbolIndex(model_, options_.dataFolder, error)) {
        error = QStringLiteral("SNIndex.xml: %1").arg(error);
        return false;
    }
    return true;
}

QString MarketSimulator::ReadyLine() const {
    return QStringLiteral("qvsim listening feed-port=%1 http-port=%2")
        .arg(FeedPort())
        .arg(HttpPort());
}

}  // namespace qvsim
