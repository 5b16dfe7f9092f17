#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

#include "marketmodel.h"
#include "simoptions.h"

class QTcpSocket;

namespace qvsim {

// The server side of one line-feed connection: greeting and log-in, the keep-alive pings,
// subscriptions and the price stream, with the faults the options ask for. Every line is text
// ending in "\n".
class FeedSession : public QObject {
    Q_OBJECT
  public:
    FeedSession(QTcpSocket* socket, const SimOptions& options, const market::MarketModel& model,
                QString sessionId, QObject* parent = nullptr);

    bool LoggedIn() const { return loggedIn_; }
    // The symbols subscribed to, as the client sent them.
    QStringList Subscriptions() const;
    qint64 PricesSent() const { return pricesSent_; }

    // Writes a line (the "\n" is added).
    void SendLine(const QByteArray& line);
    // Closes the connection from the server's side.
    void Drop();

  signals:
    void LineReceived(const QString& line);
    // A price message went out (without its line end).
    void PriceSent(const QByteArray& line);
    void StreamFinished(qint64 pricesSent);
    void Closed();

  private:
    struct Subscription {
        QString feedSymbol;
        const market::Instrument* instrument = nullptr;
        double high = 0;
        double low = 0;
        qint64 count = 0;
    };

    void ReadLines();
    void HandleLine(const QString& line);
    void LogIn(const QStringList& fields);
    void Subscribe(const QString& feedSymbol);
    void Unsubscribe(const QString& feedSymbol);
    void Ping();
    void StreamTick();
    void SendFaultLines();
    QByteArray PriceLine(Subscription& subscription, qint64 sastSecond, const QByteArray& time,
                         const QByteArray& padding);

    QPointer<QTcpSocket> socket_;
    const SimOptions& options_;
    const market::MarketModel& model_;
    QString sessionId_;
    bool loggedIn_ = false;
    bool discardingLine_ = false;
    std::vector<Subscription> subscriptions_;
    size_t nextSubscription_ = 0;
    QTimer pingTimer_;
    QTimer streamTimer_;
    QTimer faultTimer_;
    QElapsedTimer streamClock_;
    qint64 streamScheduled_ = 0;
    qint64 pricesSent_ = 0;
    bool streamFinished_ = false;
    int faultRound_ = 0;
};

}  // namespace qvsim
