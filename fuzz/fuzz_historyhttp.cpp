// The history download over HTTP, answered with arbitrary bodies: with or without a length,
// announced longer than sent (cut off), for intraday, daily, weekly and monthly requests. A tiny
// server on loopback gives each input as the answer; the line feed itself never connects.
//
// The first byte of an input chooses how it is served: bit 0 sends a Content-Length, bit 1
// announces twice the length sent, bits 2 and 3 choose the interval. The rest is the body.

#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/platform/platform.h"
#include "data/sharenet/interfacesnet.h"

namespace {

class SilentBoxes : public MessageBoxes {
  public:
    MessageAnswer Show(MessageKind, const QString&, MessageButtons) override {
        return MessageAnswer::Ok;
    }
};

constexpr int kBarsWanted = 40;

struct Answer {
    bool withLength = false;
    bool cutShort = false;
    QByteArray body;
};

struct Harness {
    Harness() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        Platform::Install(&boxes);
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { Serve(socket); });
            }
        });
        TQVSharenetServices services;
        services.feed.dataPath = home.path();
        services.webServer = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        services.feedHost = QStringLiteral("127.0.0.1");
        services.feedPort = 1;  // nothing listens: the feed stays unconnected
        services.user = QStringLiteral("user");
        services.password = QStringLiteral("pw");
        sn = new TQVInterfaceSNet(services, nullptr);
    }

    void Serve(QTcpSocket* socket) {
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        request.clear();
        QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n";
        if (answer.withLength) {
            const qsizetype announced = answer.body.size() * (answer.cutShort ? 2 : 1);
            head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
        }
        socket->write(head + "Connection: close\r\n\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    int argc = 1;
    char name[8] = "fuzzer";
    char* argv[2] = {name, nullptr};
    QTemporaryDir home;
    SilentBoxes boxes;
    std::unique_ptr<QApplication> app;
    QTcpServer server;
    QByteArray request;
    Answer answer;
    TQVInterfaceSNet* sn = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness* harness = new Harness;
    if (size == 0) {
        return 0;
    }
    const uint8_t flags = data[0];
    harness->answer.withLength = (flags & 1) != 0;
    harness->answer.cutShort = (flags & 2) != 0;
    harness->answer.body =
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const TQVInterval intervals[] = {qviMin15, qviDaily, qviWeekly, qviMonthly};
    const TQVInterval interval = intervals[(flags >> 2) & 3];

    TQVInterfaceSNet& sn = *harness->sn;
    const int handle =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("EURUSD"), interval, kBarsWanted);
    const int bars = sn.GetNumBars(handle);
    // A history is ready exactly when it holds bars, and never more than were asked for.
    if (sn.IsHistoryReady(handle) != (bars > 0) || bars > kBarsWanted) {
        __builtin_trap();
    }
    // A body cut off before its announced length is never taken.
    if (harness->answer.withLength && harness->answer.cutShort && bars > 0) {
        __builtin_trap();
    }
    sn.ReleaseFeed(handle);
    return 0;
}
