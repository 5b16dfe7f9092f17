// The market simulator run as its own process on free loopback ports, for the programs that
// talk to it over real sockets; QVSIM_PATH names its executable.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "data/sharenet/snservices.h"

namespace soak {

struct SimulatorPorts {
    QString feed;
    QString http;
};

// Starts the simulator with the given options besides its ports; the ports it names in its
// first line, or nothing when it did not start.
inline std::optional<SimulatorPorts> StartSimulator(QProcess& simulator,
                                                    const QStringList& options) {
    simulator.start(QStringLiteral(QVSIM_PATH),
                    QStringList{QStringLiteral("--feed-port"), QStringLiteral("0"),
                                QStringLiteral("--http-port"), QStringLiteral("0")} +
                        options);
    if (!simulator.waitForReadyRead(10000)) {
        std::fprintf(stderr, "qvsim did not start\n");
        return std::nullopt;
    }
    const QRegularExpressionMatch ready =
        QRegularExpression(QStringLiteral("feed-port=(\\d+) http-port=(\\d+)"))
            .match(QString::fromLatin1(simulator.readLine()));
    return SimulatorPorts{ready.captured(1), ready.captured(2)};
}

// The line feed's services pointed at the simulator, with a data folder and a log-in.
inline TQVSharenetServices SimulatorServices(const SimulatorPorts& ports, const QString& dataPath,
                                             const QString& user) {
    TQVSharenetServices services;
    services.feed.dataPath = dataPath;
    services.webServer = QStringLiteral("127.0.0.1:") + ports.http;
    services.feedHost = QStringLiteral("127.0.0.1");
    services.feedPort = static_cast<quint16>(ports.feed.toUInt());
    services.user = user;
    services.password = user;
    return services;
}

}  // namespace soak
