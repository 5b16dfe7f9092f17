// The line feed's connection and wire protocol.

#include "data/sharenet/snfeed.h"

#include <QDateTime>
#include <QPointer>
#include <QTcpSocket>

#include "base/networkproxy.h"
#include "base/platform/platform.h"
#include "data/sharenet/feedaddresslookup.h"
#include "data/sharenet/feednotices.h"
#include "data/sharenet/snbarupdate.h"
#include "data/sharenet/snfeedtime.h"

namespace {

int g_keepAliveMs = 60000;
// What the socket holds before the feed reads it: a line without end is discarded once more
// than kLongestLine of it has arrived, so the buffer never needs to be larger.
constexpr qint64 kReadBufferBytes = 4 * TQVSNetFeed::kLongestLine;

QString ErrCode(const QString& event, int code) {
    return QStringLiteral("%1 (ErrCode=%2)").arg(event).arg(code);
}

}  // namespace

void TQVSNetFeed::SetKeepAliveInterval(int ms) {
    g_keepAliveMs = ms;
}

TQVSNetFeed::TQVSNetFeed(const TQVSharenetServices& services, QObject* owner, int lastHandle)
    : QObject(owner), services_(services), handleCounter_(lastHandle) {
    KeepAliveTimer.setInterval(g_keepAliveMs);
    connect(&KeepAliveTimer, &QTimer::timeout, this, &TQVSNetFeed::KeepAliveTimeout);
    // The socket is not a child of the feed: the feed may be freed while one of the socket's
    // own signals is being delivered, so the destructor hands the socket to deleteLater.
    socket_ = new QTcpSocket();
    socket_->setProxy(FeedSocketProxy(services_.proxy));
    socket_->setReadBufferSize(kReadBufferBytes);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        SetConnected(true);
        Log(QStringLiteral("SNFeed Event"), ErrCode(QStringLiteral("SessionConnected"), 0));
        if (Send(QStringLiteral("@!>"))) {
            Send(QStringLiteral("LOU,%1,%2,5.00").arg(services_.user, services_.password));
            Log(QStringLiteral("SNFeed Message Sent"),
                QStringLiteral("LOU,%1,%2,5.00")
                    .arg(services_.user, QString(services_.password.size(), QLatin1Char('*'))));
        }
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        if (closing_) {
            return;
        }
        Log(QStringLiteral("SNFeed Event"), ErrCode(QStringLiteral("SessionClosed"), 0));
        ConnectionLost();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &TQVSNetFeed::ReadLines);
    connect(socket_, &QTcpSocket::stateChanged, this,
            [this](QAbstractSocket::SocketState state) { SocketStateChanged(state); });
    connect(socket_, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { SocketError(error); });
    try {
        ConnectFeed();
    } catch (...) {
        Log(QStringLiteral("SNFeed"), QStringLiteral("Socket Exception"));
    }
}

TQVSNetFeed::~TQVSNetFeed() {
    closing_ = true;
    KeepAliveTimer.stop();
    subscriptions_.clear();  // each one unsubscribes while the socket is still open
    handles_.clear();
    CloseFeed();
    socket_->disconnect(this);
    socket_->deleteLater();
}

void TQVSNetFeed::ConnectFeed() {
    // The lookup processes events while it waits for the web server, and this feed may be
    // freed meanwhile: it works on a copy of the services.
    const TQVSharenetServices services = services_;
    const QPointer<TQVSNetFeed> alive(this);
    try {
        const QString address = TQVFeedAddressLookup::LookupFor(services);
        if (!alive) {
            return;
        }
        Log(QStringLiteral("SNFeed"),
            QStringLiteral("Connecting Socket (") + address + QLatin1Char(')'));
        socket_->connectToHost(address, services.feedPort);
    } catch (...) {
        services.feed.Log(QStringLiteral("SNFeed"), QStringLiteral("Connect Exception"));
        throw;
    }
}

void TQVSNetFeed::CloseFeed() {
    closing_ = true;  // the session's end is this feed's own doing, not a lost connection
    if (connected_) {
        if (!sessionID_.isEmpty()) {
            const QString logOff = QStringLiteral("LOF,") + sessionID_;
            Send(logOff);
            Log(QStringLiteral("SNFeed Message Sent"), logOff);
        }
        connected_ = false;
    }
    // Unread input would make the close a reset that can take the last lines sent with it.
    if (socket_->isOpen()) {
        socket_->readAll();
    }
    socket_->flush();
    socket_->disconnectFromHost();
    Log(QStringLiteral("SNFeed"), QStringLiteral("Closing Socket"));
}

void TQVSNetFeed::SetConnected(bool value) {
    if (value == connected_) {
        return;
    }
    connected_ = value;
    services_.feed.SetState(value ? FeedState::Ready : FeedState::Failed);
}

bool TQVSNetFeed::Send(const QString& text) {
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        return false;
    }
    return socket_->write(text.toUtf8() + '\n') > 0;
}

void TQVSNetFeed::SocketStateChanged(int state) {
    if (previousSocketState_ == QAbstractSocket::HostLookupState &&
        state == QAbstractSocket::ConnectingState) {
        Log(QStringLiteral("SNFeed Event"), ErrCode(QStringLiteral("DNSLookup"), 0));
        services_.feed.SetState(FeedState::Activity);
    }
    previousSocketState_ = state;
}

void TQVSNetFeed::SocketError(int error) {
    if (error == QAbstractSocket::RemoteHostClosedError || closing_) {
        return;  // reported as the session's end
    }
    if (error == QAbstractSocket::HostNotFoundError) {
        Log(QStringLiteral("SNFeed Event"), ErrCode(QStringLiteral("DNSLookup"), error));
    }
    Log(QStringLiteral("SNFeed Event"), QStringLiteral("SocketError"));
    ConnectionLost();
}

void TQVSNetFeed::ConnectionLost() {
    if (lost_ || closing_) {
        return;
    }
    lost_ = true;
    KeepAliveTimer.stop();
    connected_ = false;
    loggedIn_ = false;
    services_.feed.SetState(FeedState::Failed);
    // Whatever the server still sends on this session belongs to handles that are about to go.
    socket_->abort();
    if (services_.reconnect) {
        // The reconnect replaces this feed; it runs from the event loop.
        services_.reconnect();
    }
}

void TQVSNetFeed::ReadLines() {
    if (lost_) {
        return;  // the socket was dropped with what it held
    }
    services_.feed.SetState(FeedState::Activity);
    const QPointer<TQVSNetFeed> alive(this);
    while (alive && !lost_ && socket_->canReadLine()) {
        QByteArray line = socket_->readLine();
        if (discardingLine_ || line.size() > kLongestLine + 1) {
            if (!discardingLine_) {
                Log(QStringLiteral("SNFeed"),
                    QStringLiteral("Line of %1 bytes discarded").arg(line.size()));
            }
            discardingLine_ = false;
            continue;
        }
        line.chop(1);  // the "\n"; a "\r" before it stays
        HandleMessage(QString::fromUtf8(line));
    }
    if (alive && !lost_ && !socket_->canReadLine() && socket_->bytesAvailable() > kLongestLine) {
        // A line without end in sight: drop what has come so far and the rest up to its end.
        if (!discardingLine_) {
            Log(QStringLiteral("SNFeed"),
                QStringLiteral("Line of more than %1 bytes discarded").arg(kLongestLine));
        }
        socket_->readAll();
        discardingLine_ = true;
    }
}

void TQVSNetFeed::HandleMessage(const QString& line) {
    Log(QStringLiteral("SNFeed Message Received"), line, 4);
    const QString code = FieldOf(line, 1);
    if (code == QLatin1String("RGP")) {
        HandlePrice(line);
    } else if (code == QLatin1String("PIN")) {
        KeepAliveTimer.stop();
        Send(QStringLiteral("POK,") + sessionID_);
        KeepAliveTimer.start();
        DistributeRecord({}, {}, HeartbeatRecord(Platform::Clock().NowUtc().toLocalTime()));
    } else if (code == QLatin1String("LOA")) {
        LoggedIn(line);
    } else if (code == QLatin1String("LOD")) {
        Log(QStringLiteral("SNFeed Message"), QStringLiteral("LOD"));
        loggedIn_ = false;
        // The password is masked: the box may be seen by others, or in a screenshot.
        FeedNotices::Post(
            QStringLiteral("Sharenet Data Feed Login Denied! [%1:%2]")
                .arg(services_.user, QString(services_.password.size(), QLatin1Char('*'))));
    } else if (code == QLatin1String("MSG")) {
        // The text is the rest of the line, commas included, up to a length a box can show.
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        QString text = comma < 0 ? QString() : line.mid(comma + 1);
        if (text.size() > kLongestMessage) {
            text = text.left(kLongestMessage) + QStringLiteral(" [...]");
        }
        text.prepend(QStringLiteral("Sharenet Message: "));
        Log(QStringLiteral("SNFeed Message"), QStringLiteral("MSG=") + text);
        FeedNotices::Post(text);
    }
}

void TQVSNetFeed::LoggedIn(const QString& line) {
    Log(QStringLiteral("SNFeed Message"), QStringLiteral("LOA"));
    // Without a session no later message can name it: the log-in has failed.
    const QString session = line.contains(QLatin1Char(',')) ? FieldOf(line, 2) : QString();
    if (session.isEmpty()) {
        Log(QStringLiteral("SNFeed Message"),
            QStringLiteral("LOA without a session: log-in failed"));
        ConnectionLost();
        return;
    }
    loggedIn_ = true;
    sessionID_ = session;
    KeepAliveTimer.start();
    // Charts that asked for their history before the log-in was accepted are subscribed now.
    for (const auto& subscription : subscriptions_) {
        subscription->Subscribe();
    }
    emit OnEntitledValid();
}

void TQVSNetFeed::HandlePrice(const QString& line) {
    // Every price reaches the bars; how often a chart is told is the interface's business.
    const std::optional<TQVPriceMessage> message = PriceMessageFromLine(line, SouthAfricanNow());
    if (message) {
        DistributeRecord(message->market, message->symbol, message->record);
    }
}

void TQVSNetFeed::DistributeRecord(const QString& market, const QString& symbol,
                                   const TQVUpdateRecord& record) {
    // A copy: a notified data source may request or release handles meanwhile.
    std::vector<std::shared_ptr<TQVSecuritySNet>> targets;
    if (!market.isEmpty() && !symbol.isEmpty()) {
        TQVSNetRTFeed* subscription = FindSubscription(market.toUpper(), symbol.toUpper());
        if (!subscription) {
            return;
        }
        targets = subscription->Securities();
    } else {
        for (const auto& subscription : subscriptions_) {
            targets.insert(targets.end(), subscription->Securities().begin(),
                           subscription->Securities().end());
        }
    }
    // Read once for all the records it goes to.
    const TQVParsedUpdate update(record);
    const QPointer<TQVSNetFeed> alive(this);
    for (const auto& security : targets) {
        if (security->HistoryOK() && security->ApplyUpdate(update)) {
            emit OnBarsChanged(this, security->Handle());
            if (!alive) {
                return;
            }
        }
    }
}

bool TQVSNetFeed::SendSubscribe(const QString& market, const QString& symbol) {
    // Before the log-in there is no session to subscribe in; LOA subscribes what waits.
    if (!connected_ || !loggedIn_) {
        return false;
    }
    const QString text =
        QStringLiteral("SGP,%1,JSE,%2").arg(sessionID_, FeedSymbol(market, symbol.toUpper()));
    Log(QStringLiteral("SNFeed Message Sent"), text, 4);
    return Send(text);
}

bool TQVSNetFeed::SendUnsubscribe(const QString& market, const QString& symbol) {
    if (!connected_) {
        return false;
    }
    const QString text =
        QStringLiteral("UGP,%1,JSE,%2").arg(sessionID_, FeedSymbol(market, symbol.toUpper()));
    Log(QStringLiteral("SNFeed Message Sent"), text, 1);
    return Send(text);
}

void TQVSNetFeed::KeepAliveTimeout() {
    KeepAliveTimer.stop();
    Log(QStringLiteral("SNFeed Event"), QStringLiteral("Connection Timeout"));
    ConnectionLost();
}

void TQVSNetFeed::Log(const QString& title, const QString& text, int level) const {
    services_.feed.Log(title, text, level);
}
