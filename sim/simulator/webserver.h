#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrlQuery>

#include "marketmodel.h"
#include "simoptions.h"

class QTcpSocket;

namespace qvsim {

struct HttpRequestRecord {
    QByteArray method;
    QByteArray target;  // as in the request line: a path, or an absolute URL through a proxy
    QString path;
    QUrlQuery query;
    QByteArray version;                    // "HTTP/1.0" or "HTTP/1.1"
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

// A small HTTP/1.0 server for the feed-address lookup (POST /qs/ip.php) and the history
// download (GET /qs/intra_v2.php). It is written on a plain TCP server rather than taken from
// a library because the fault injection needs the raw response in hand: truncated bodies,
// delayed answers, any status. Every answer closes the connection. Requests whose target is an
// absolute URL are answered as well, so the server also stands in for an HTTP proxy.
class WebServer : public QObject {
    Q_OBJECT
  public:
    WebServer(const SimOptions& options, const market::MarketModel& model,
              QObject* parent = nullptr);

    bool Listen(const QHostAddress& address, quint16 port, QString& error);
    quint16 Port() const { return server_.serverPort(); }
    const QList<HttpRequestRecord>& Requests() const { return requests_; }

  private:
    void Accept();
    void Read(QTcpSocket* socket);
    bool Parse(const QByteArray& head, HttpRequestRecord& request) const;
    void Answer(QTcpSocket* socket, const HttpRequestRecord& request);
    // How an answer is cut short: not at all, half its announced length, or half of it sent
    // without a length.
    enum class Cut { None, Announced, Unannounced };
    void Respond(QTcpSocket* socket, int status, const QByteArray& body, Cut cut = Cut::None);
    qint64 HistoryEnd() const;

    const SimOptions& options_;
    const market::MarketModel& model_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<HttpRequestRecord> requests_;
};

}  // namespace qvsim
