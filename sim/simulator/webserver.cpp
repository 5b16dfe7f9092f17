/*
 * Serves the simulator's HTTP side over raw TCP sockets. Accept registers each connection with an
 * empty buffer in pending_. Read gathers bytes until the head and the announced body are complete;
 * Parse splits the head, the request is recorded and Answer picks the response that Respond writes
 * before closing. Taking a socket out of pending_ marks it answered, and the live fault options
 * shape each answer's status, body, length and delay.
 */
#include "webserver.h"

#include <QDateTime>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include "historycsv.h"

namespace qvsim {

namespace {

// A head not ended within 16 KiB, or a body announced over 64 KiB, is answered with 400.
constexpr qsizetype kLongestHead = 16 * 1024;
constexpr qsizetype kLongestBody = 64 * 1024;
constexpr qsizetype kFillerBytes = 1024 * 1024;

// A megabyte of filler lines after the first line of an answer, which the clients read only
// for what comes before or after it.
QByteArray Oversized(const QByteArray& body) {
    // Without a newline indexOf gives -1, so firstEnd is 0 and the filler goes before the whole
    // body.
    const qsizetype firstEnd = body.indexOf('\n') + 1;
    QByteArray filler;
    filler.reserve(kFillerBytes + 80);
    // Each filler line is 80 bytes, so 13108 lines give 1048640 bytes, just over a megabyte; the
    // reserve covers that last line's overshoot.
    while (filler.size() < kFillerBytes) {
        filler += QByteArray(78, 'F') + "\r\n";
    }
    return body.left(firstEnd) + filler + body.mid(firstEnd);
}

QByteArray ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

}  // namespace

WebServer::WebServer(const SimOptions& options, const market::MarketModel& model, QObject* parent)
    : QObject(parent), options_(options), model_(model) {
    connect(&server_, &QTcpServer::newConnection, this, &WebServer::Accept);
}

bool WebServer::Listen(const QHostAddress& address, quint16 port, QString& error) {
    if (!server_.listen(address, port)) {
        error = QStringLiteral("HTTP port %1: %2").arg(port).arg(server_.errorString());
        return false;
    }
    return true;
}

void WebServer::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Parented to the server, so sockets still open are destroyed with it; a disconnect drops
        // the buffer and deletes the socket later.
        socket->setParent(this);
        pending_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

void WebServer::Read(QTcpSocket* socket) {
    auto found = pending_.find(socket);
    if (found == pending_.end()) {
        // Bytes arriving after the answer are read and dropped so they do not pile up in the
        // socket.
        socket->readAll();  // already answered
        return;
    }
    QByteArray& buffer = found.value();
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer.size() > kLongestHead) {
            pending_.erase(found);
            Respond(socket, 400, {});
        }
        return;
    }
    HttpRequestRecord request;
    if (!Parse(buffer.left(headEnd), request)) {
        pending_.erase(found);
        Respond(socket, 400, {});
        return;
    }
    // A missing Content-Length means no body, and a non-numeric one converts to 0.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (length < 0 || length > kLongestBody) {
        pending_.erase(found);
        Respond(socket, 400, {});
        return;
    }
    // The body starts 4 bytes after headEnd, past the blank line; for example headEnd 100 and
    // length 10 need 114 buffered bytes.
    if (buffer.size() < headEnd + 4 + length) {
        return;  // the body is still coming
    }
    request.body = buffer.mid(headEnd + 4, length);
    pending_.erase(found);
    // Recorded before any delay, so Requests() lists a request even while its slow answer waits.
    requests_.append(request);
    if (options_.faults.slowMs > 0) {
        // The QPointer turns null if a disconnect deletes the socket during the delay, and then no
        // answer is attempted.
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(options_.faults.slowMs, this, [this, guarded, request] {
            if (guarded) {
                Answer(guarded, request);
            }
        });
    } else {
        Answer(socket, request);
    }
}

bool WebServer::Parse(const QByteArray& head, HttpRequestRecord& request) const {
    const QList<QByteArray> lines = head.split('\n');
    // The request line must split into exactly three parts on spaces; trimmed drops the CR left by
    // splitting on LF.
    const QList<QByteArray> parts = lines.front().trimmed().split(' ');
    if (parts.size() != 3) {
        return false;
    }
    request.method = parts[0];
    request.target = parts[1];
    request.version = parts[2];
    const QUrl url = QUrl::fromEncoded(request.target);
    request.path = url.path();
    request.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines without a name before the colon are skipped; a repeated header keeps its last
        // value.
        if (colon > 0) {
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
        }
    }
    return true;
}

qint64 WebServer::HistoryEnd() const {
    return options_.historyEndMinute >= 0
               ? options_.historyEndMinute
               : market::SastMinuteFromUnixSeconds(QDateTime::currentSecsSinceEpoch());
}

void WebServer::Answer(QTcpSocket* socket, const HttpRequestRecord& request) {
    const SimFaults& faults = options_.faults;
    if (request.method == "POST" && request.path == QLatin1String("/qs/ip.php")) {
        if (faults.lookupStatus > 0) {
            Respond(socket, faults.lookupStatus, ReasonPhrase(faults.lookupStatus) + "\r\n");
        } else if (faults.lookupEmpty) {
            Respond(socket, 200, {});
        } else {
            const QByteArray answer = options_.feedHost.toUtf8() + "\r\n";
            Respond(socket, 200, faults.oversize ? Oversized(answer) : answer);
        }
        return;
    }
    if (request.method == "GET" && request.path == QLatin1String("/qs/intra_v2.php")) {
        if (faults.historyStatus > 0) {
            Respond(socket, faults.historyStatus, ReasonPhrase(faults.historyStatus) + "\r\n");
            return;
        }
        const auto value = [&request](const char* key) {
            return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
        };
        const HistoryRequest history{value("SYMBOL"), value("EXCH"), value("tick").toInt(),
                                     value("bars").toInt() + faults.extraBars, HistoryEnd()};
        const QByteArray csv = HistoryCsv(model_, history, faults.badCsv);
        const Cut cut = faults.truncateCsv ? Cut::Announced
                        : faults.cutCsv    ? Cut::Unannounced
                                           : Cut::None;
        // Filler is added before the cut, so a cut answer sends half of the padded body.
        Respond(socket, 200, faults.oversize ? Oversized(csv) : csv, cut);
        return;
    }
    Respond(socket, 404, ReasonPhrase(404) + "\r\n");
}

void WebServer::Respond(QTcpSocket* socket, int status, const QByteArray& body, Cut cut) {
    // An HTTP/1.0 answer may leave out its length and end where the connection closes.
    const QByteArray length = cut == Cut::Unannounced
                                  ? QByteArray()
                                  : "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    const QByteArray head = "HTTP/1.0 " + QByteArray::number(status) + ' ' + ReasonPhrase(status) +
                            "\r\nContent-Type: text/plain\r\n" + length +
                            "Connection: close\r\n\r\n";
    // Halving rounds down: a 101-byte body sends 50 bytes, while an Announced cut still declares
    // 101.
    socket->write(head + (cut == Cut::None ? body : body.left(body.size() / 2)));
    socket->disconnectFromHost();
}

}  // namespace qvsim
