#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include "feedsession.h"

namespace qvsim {

// Listens for line-feed connections and runs one FeedSession per client. Keeps what tests and
// the soak benchmark want to know: every line received, the subscriptions, the prices sent.
class FeedServer : public QObject {
    Q_OBJECT
  public:
    FeedServer(const SimOptions& options, const market::MarketModel& model,
               QObject* parent = nullptr);

    bool Listen(const QHostAddress& address, quint16 port, QString& error);
    // New connections are refused until Listen is called again; open sessions carry on.
    void StopListening() { server_.close(); }
    quint16 Port() const { return server_.serverPort(); }

    // Every line received from any client, oldest first, without its line end.
    const QStringList& ReceivedLines() const { return received_; }
    int SessionCount() const;
    // The symbols subscribed to in all open sessions, as the clients sent them.
    QStringList Subscriptions() const;
    // Price messages sent to all sessions so far, including closed ones.
    qint64 PricesSent() const;

    // Sends a line to every logged-in session.
    void SendToAll(const QByteArray& line);
    // Closes every session from the server's side.
    void DropAll();
    // Sessions opened so far, including closed ones.
    int SessionsOpened() const { return sessionsOpened_; }

  signals:
    void StreamFinished(qint64 pricesSent);
    // A price message went out to some session (without its line end).
    void PriceSent(const QByteArray& line);

  private:
    void Accept();
    QList<FeedSession*> Sessions() const;

    const SimOptions& options_;
    const market::MarketModel& model_;
    QTcpServer server_;
    QList<QPointer<FeedSession>> sessions_;
    QStringList received_;
    int sessionsOpened_ = 0;
    qint64 closedSessionPrices_ = 0;
};

}  // namespace qvsim
