#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

#include "data/barmodel.h"
#include "data/sharenet/snprotocol.h"
#include "data/sharenet/snservices.h"
#include "data/sharenet/snsubscription.h"

class QTcpSocket;
class TQVBarListener;

// The client of the line-feed service: one TCP connection carrying comma-separated text lines.
// It looks up the feed host, connects, greets and logs in, answers the server's pings, keeps
// the subscriptions, turns price messages into update records for the security records, and
// raises OnBarsChanged for every handle whose bars changed.
//
// The connection is lost when the server closes it, when the socket fails, when no ping arrives
// for the keep-alive interval, or when a log-in is answered without a session. Each of these
// takes the same path, once: the feed's light turns Failed, the socket is dropped, and the feed
// asks its services for a reconnect, which replaces this feed by a new one. A feed is never
// reconnected itself.
class TQVSNetFeed : public QObject {
    Q_OBJECT
  public:
    // Logs in with the services' user and password. Its handles are numbered from lastHandle + 1,
    // so that a feed replacing another never reuses a handle the charts may still hold.
    TQVSNetFeed(const TQVSharenetServices& services, QObject* owner, int lastHandle = 0);
    ~TQVSNetFeed() override;

    void ConnectFeed();
    void CloseFeed();
    void HandleMessage(const QString& line);
    void DistributeRecord(const QString& market, const QString& symbol,
                          const TQVUpdateRecord& record);
    bool SendSubscribe(const QString& market, const QString& symbol);
    bool SendUnsubscribe(const QString& market, const QString& symbol);

    bool IsLoggedIn() const { return loggedIn_; }
    bool IsConnected() const { return connected_; }
    // The connection was lost (see above); the feed waits to be replaced.
    bool IsLost() const { return lost_; }
    int LastHandle() const { return handleCounter_; }
    const QString& SessionID() const { return sessionID_; }
    int SubscriptionCount() const { return static_cast<int>(subscriptions_.size()); }
    int HandleCount() const { return static_cast<int>(handles_.size()); }

    // The bookkeeping of history requests: handles, subscriptions and security records.
    int RequestFeed(const QString& market, const QString& symbol, TQVInterval interval, int bars);
    void ReleaseHandle(int handle);
    void AttachDataSource(int handle, TQVBarListener* dataSource);
    TQVBarListener* DataSourceOf(int handle) const;
    bool HistoryReady(int handle) const;
    int NumBars(int handle) const;
    PriceBar Bar(int handle, int index) const;

    // The keep-alive interval of feeds created from now on (60 000 ms unless changed, for tests).
    static void SetKeepAliveInterval(int ms);

    // Received lines longer than this are discarded whole, with one log entry each.
    static constexpr qsizetype kLongestLine = 64 * 1024;
    // The longest text of the service's messages shown in a box; the rest is cut off.
    static constexpr qsizetype kLongestMessage = 1000;

  signals:
    void OnEntitledValid();
    void OnBarsReceived(TQVSNetFeed* sender, int handle);
    void OnBarsChanged(TQVSNetFeed* sender, int handle);

  private:
    void SetConnected(bool value);
    bool Send(const QString& text);
    void ReadLines();
    void KeepAliveTimeout();
    void ConnectionLost();
    void LoggedIn(const QString& line);
    void HandlePrice(const QString& line);
    void SocketStateChanged(int state);
    void SocketError(int error);
    void Log(const QString& title, const QString& text, int level = 1) const;

    TQVHandleSNet* FindHandle(int handle) const;
    TQVSNetRTFeed* FindSubscription(const QString& market, const QString& symbol) const;
    void DeleteSubscription(TQVSNetRTFeed* subscription);
    void DeleteHandle(int handle);

    TQVSharenetServices services_;
    QTcpSocket* socket_ = nullptr;
    QTimer KeepAliveTimer;
    bool connected_ = false;
    bool loggedIn_ = false;
    bool lost_ = false;
    bool closing_ = false;
    bool discardingLine_ = false;
    QString sessionID_;
    int handleCounter_ = 0;
    int previousSocketState_ = 0;
    std::vector<std::unique_ptr<TQVSNetRTFeed>> subscriptions_;
    std::vector<std::unique_ptr<TQVHandleSNet>> handles_;
};
