/*
 * Serves one client of a comma-separated line protocol: lines are read and size-checked in
 * ReadLines, dispatched by their first field in HandleLine, and only a successful LOU log-in
 * unlocks subscribing and starts the ping and fault timers. The first subscription starts a 10 ms
 * stream tick, which spreads the configured rate of price messages over the subscriptions in turn,
 * each built by PriceLine from the market model at the current South African second. A separate
 * 200 ms tick sends the broken, padded, oversized or date-stamped lines the fault options ask for.
 * The per-subscription count, high and low are shared by both ticks.
 */
#include "feedsession.h"

#include <QDateTime>
#include <QTcpSocket>

#include <algorithm>
#include <cmath>

namespace qvsim {

namespace {

// Client lines longer than this, line end included, are thrown away unread.
constexpr qint64 kLongestClientLine = 4096;
constexpr int kStreamTickMs = 10;
constexpr int kFaultTickMs = 200;
// A line of a megabyte goes out every this many fault ticks (five seconds).
constexpr int kHugeLineRounds = 25;
constexpr qsizetype kHugeLineBytes = 1024 * 1024;

// The current wall-clock second, converted to South African time so that timestamps and trading
// hours match the model.
qint64 SastNowSecond() {
    return market::SastSecondFromUnixSeconds(QDateTime::currentSecsSinceEpoch());
}

// Formats hh:mm:ss with leading zeros, for example "09:05:07".
QByteArray TimeText(qint64 sastSecond) {
    const market::CivilTime civil = market::CivilFromSastSecond(sastSecond);
    return QStringLiteral("%1:%2:%3")
        .arg(civil.hour, 2, 10, QLatin1Char('0'))
        .arg(civil.minute, 2, 10, QLatin1Char('0'))
        .arg(civil.second, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray Number(double value, int decimals) {
    return QByteArray::number(value, 'f', decimals);
}

// "AGL.X" and "agl.x" both become "AGL" for the model lookup; the client's own spelling is kept
// for replies.
QString WithoutFeedSuffix(const QString& feedSymbol) {
    return feedSymbol.endsWith(QLatin1String(".X"), Qt::CaseInsensitive) ? feedSymbol.chopped(2)
                                                                         : feedSymbol;
}

}  // namespace

FeedSession::FeedSession(QTcpSocket* socket, const SimOptions& options,
                         const market::MarketModel& model, QString sessionId, QObject* parent)
    : QObject(parent),
      socket_(socket),
      options_(options),
      model_(model),
      sessionId_(std::move(sessionId)) {
    // Making the session the socket's parent ties the socket's lifetime to the session; socket_ is
    // a QPointer, so it reads as null once the socket is gone.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &FeedSession::ReadLines);
    connect(socket, &QTcpSocket::disconnected, this, &FeedSession::Closed);
    connect(&pingTimer_, &QTimer::timeout, this, &FeedSession::Ping);
    streamTimer_.setInterval(kStreamTickMs);
    connect(&streamTimer_, &QTimer::timeout, this, &FeedSession::StreamTick);
    faultTimer_.setInterval(kFaultTickMs);
    connect(&faultTimer_, &QTimer::timeout, this, &FeedSession::SendFaultLines);
}

QStringList FeedSession::Subscriptions() const {
    QStringList symbols;
    for (const Subscription& subscription : subscriptions_) {
        symbols.append(subscription.feedSymbol);
    }
    return symbols;
}

void FeedSession::SendLine(const QByteArray& line) {
    // Writes are skipped once the socket is gone or no longer connected, so late timer ticks after
    // a drop write nothing.
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write(line + '\n');
    }
}

// Stopping the timers first means no tick writes into a closing socket; Closed follows from the
// socket's disconnected signal.
void FeedSession::Drop() {
    pingTimer_.stop();
    streamTimer_.stop();
    faultTimer_.stop();
    if (socket_) {
        socket_->disconnectFromHost();
    }
}

void FeedSession::ReadLines() {
    while (socket_ && socket_->bytesAvailable() > 0) {
        // A partial line waits for more data unless it already exceeds the limit; then the buffer
        // is emptied and the rest of that line, up to its newline, is skipped on the next read.
        if (!socket_->canReadLine()) {
            if (socket_->bytesAvailable() > kLongestClientLine) {
                socket_->readAll();
                discardingLine_ = true;
            }
            return;
        }
        const QByteArray line = socket_->readLine();
        // Either the tail of a line that was already cut short or a complete line over the limit;
        // it is dropped and reading goes on with the next line.
        if (discardingLine_ || line.size() > kLongestClientLine) {
            discardingLine_ = false;
            continue;
        }
        // chopped(1) removes the "\n" that readLine keeps.
        HandleLine(QString::fromUtf8(line.chopped(1)));
    }
}

void FeedSession::HandleLine(const QString& line) {
    emit LineReceived(line);
    const QStringList fields = line.split(QLatin1Char(','));
    // split always gives at least one field, so front() is an empty string for an empty line.
    const QString& code = fields.front();
    if (code == QLatin1String("LOU")) {
        LogIn(fields);
    } else if (!loggedIn_) {
        return;
    } else if (code == QLatin1String("SGP") && fields.size() >= 4) {
        Subscribe(fields[3]);
    } else if (code == QLatin1String("UGP") && fields.size() >= 4) {
        Unsubscribe(fields[3]);
    } else if (code == QLatin1String("LOF")) {
        loggedIn_ = false;
        Drop();
    }
}

void FeedSession::LogIn(const QStringList& fields) {
    const QString user = fields.value(1);
    const QString password = fields.value(2);
    // A non-empty user and password are required; an empty configured user or password accepts any
    // value, and refuseLogin turns every attempt down.
    const bool accepted = !options_.faults.refuseLogin && !user.isEmpty() && !password.isEmpty() &&
                          (options_.user.isEmpty() || options_.user == user) &&
                          (options_.password.isEmpty() || options_.password == password);
    if (!accepted) {
        SendLine("LOD");
        return;
    }
    loggedIn_ = true;
    SendLine("LOA," + sessionId_.toUtf8());
    // Pings and fault lines begin only after log-in and are not started again on a second LOU.
    pingTimer_.start(options_.pingMs);
    faultTimer_.start();
    if (!options_.message.isEmpty()) {
        SendLine("MSG," + options_.message.toUtf8());
    }
    // The drop timer is parented to this session, so it does nothing if the session is deleted
    // first.
    if (options_.faults.dropAfterMs > 0) {
        QTimer::singleShot(options_.faults.dropAfterMs, this, &FeedSession::Drop);
    }
}

void FeedSession::Subscribe(const QString& feedSymbol) {
    // A repeated subscription to the same spelling is ignored; the symbols are compared as the
    // client sent them, so "AGL" and "AGL.X" count as two.
    for (const Subscription& subscription : subscriptions_) {
        if (subscription.feedSymbol == feedSymbol) {
            return;
        }
    }
    Subscription subscription;
    subscription.feedSymbol = feedSymbol;
    // An unknown symbol is kept with a null instrument: it is listed in Subscriptions() but never
    // streamed.
    subscription.instrument = model_.FindSymbol(WithoutFeedSuffix(feedSymbol).toStdString());
    subscriptions_.push_back(subscription);
    // The stream clock starts with the first subscription, so streamStartMs counts from there; a
    // finished stream is never restarted, and a rate of 0 sends no stream.
    if (!streamTimer_.isActive() && !streamFinished_ && options_.rate > 0) {
        streamClock_.start();
        streamTimer_.start();
    }
}

void FeedSession::Unsubscribe(const QString& feedSymbol) {
    std::erase_if(subscriptions_, [&feedSymbol](const Subscription& subscription) {
        return subscription.feedSymbol == feedSymbol;
    });
}

void FeedSession::Ping() {
    if (!options_.faults.noPing) {
        SendLine("PIN");
    }
}

QByteArray FeedSession::PriceLine(Subscription& subscription, qint64 sastSecond,
                                  const QByteArray& time, const QByteArray& padding) {
    const market::Instrument& instrument = *subscription.instrument;
    const int decimals = instrument.decimals;
    const double last = model_.PriceAtSecond(instrument, sastSecond);
    // With 2 decimals the tick is 0.01, so a last price of 12.34 is quoted with a bid of 12.33 and
    // an ask of 12.35.
    const double tick = 1.0 / std::pow(10.0, decimals);
    // Dividing by 86400 and multiplying by 1440 gives the minute at which the current South
    // African day began, so second 100000 maps to minute 1440.
    const double previousClose = model_.PriceAt(instrument, sastSecond / 86400 * 1440);
    // The first message for a subscription seeds the high and low with its own price.
    if (subscription.count++ == 0) {
        subscription.high = subscription.low = last;
    }
    subscription.high = std::max(subscription.high, last);
    subscription.low = std::min(subscription.low, last);
    // Volume stays between 1 and 97.
    const qint64 volume = 1 + (subscription.count * 7919 + sastSecond) % 97;
    // Every fifth message leaves high and low at 0, as the service does before the first trade.
    const bool noRange = subscription.count % 5 == 0;
    QByteArray change = Number(last - previousClose, decimals);
    if (!padding.isEmpty()) {
        change += padding;
    }
    // The field order is market, symbol, last, bid, ask, volume, per-symbol count, previous close,
    // high, low, change, time and a sequence number; the sequence is pricesSent_ + 1 because the
    // stream tick increments pricesSent_ only after the line is built.
    return "RGP," + QByteArray::fromStdString(instrument.market) + ',' +
           subscription.feedSymbol.toUtf8() + ',' + Number(last, decimals) + ',' +
           Number(last - tick, decimals) + ',' + Number(last + tick, decimals) + ',' +
           QByteArray::number(volume) + ',' + QByteArray::number(subscription.count) + ',' +
           Number(previousClose, decimals) + ',' +
           (noRange ? QByteArray("0") : Number(subscription.high, decimals)) + ',' +
           (noRange ? QByteArray("0") : Number(subscription.low, decimals)) + ',' + change + ',' +
           time + ',' + QByteArray::number(pricesSent_ + 1);
}

void FeedSession::StreamTick() {
    if (!socket_ || !loggedIn_) {
        return;
    }
    // Until streamStartMs has passed since the first subscription, nothing is due.
    const qint64 elapsed = streamClock_.elapsed() - options_.streamStartMs;
    if (elapsed < 0) {
        return;
    }
    const qint64 limitMs = static_cast<qint64>(options_.streamSeconds) * 1000;
    const qint64 until = limitMs > 0 ? std::min(elapsed, limitMs) : elapsed;
    // The total due so far is rate times elapsed time, minus what was already scheduled. At 500
    // per second, 25 ms makes 12 due; at 35 ms the total is 17, so 5 more go out.
    const qint64 due = static_cast<qint64>(options_.rate) * until / 1000 - streamScheduled_;
    // Messages counted here but not sent because nothing was trading are not carried over to later
    // ticks.
    streamScheduled_ += due;
    const qint64 now = SastNowSecond();
    const QByteArray time = TimeText(now);
    QByteArray batch;
    for (qint64 i = 0; i < due && !subscriptions_.empty(); ++i) {
        // Round robin over the subscriptions whose instruments are known and trading.
        Subscription* next = nullptr;
        // At most one full pass over the subscriptions; the shared cursor keeps moving on so that
        // the next message starts at the following subscription.
        for (size_t tries = 0; tries < subscriptions_.size() && !next; ++tries) {
            Subscription& candidate = subscriptions_[nextSubscription_++ % subscriptions_.size()];
            if (candidate.instrument &&
                (!options_.marketHours || model_.IsTrading(*candidate.instrument, now / 60))) {
                next = &candidate;
            }
        }
        if (!next) {
            break;
        }
        const QByteArray line = PriceLine(*next, now, time, {});
        batch += line + '\n';
        ++pricesSent_;
        emit PriceSent(line);
    }
    // The whole tick's messages go out in a single write.
    if (!batch.isEmpty()) {
        socket_->write(batch);
    }
    // Once the stream-seconds limit is reached, that tick sends the remainder up to the limit, and
    // then the stream stops for good.
    if (limitMs > 0 && elapsed >= limitMs) {
        streamTimer_.stop();
        streamFinished_ = true;
        emit StreamFinished(pricesSent_);
    }
}

void FeedSession::SendFaultLines() {
    const SimFaults& faults = options_.faults;
    // Fault prices use the first subscription that has a known instrument; without one, only the
    // lines that carry no symbol are sent.
    Subscription* target = nullptr;
    for (Subscription& subscription : subscriptions_) {
        if (subscription.instrument) {
            target = &subscription;
            break;
        }
    }
    const qint64 now = SastNowSecond();
    if (faults.malformedLines) {
        static const QByteArray kMalformed[] = {
            "",
            ",,,,",
            "RGP",
            "RGP,,,,,,,,,,,,,",
            "RGP,JSE",
            "NOT-A-CODE,1,2,3",
            QByteArray("\x01\x02\x7f\xff binary", 12),
            "PIN,unexpected,fields",
        };
        // Each round sends the next malformed line in turn, wrapping after the last.
        SendLine(kMalformed[faultRound_ % std::size(kMalformed)]);
        if (target) {
            // A price whose values do not convert.
            SendLine("RGP," + QByteArray::fromStdString(target->instrument->market) + ',' +
                     target->feedSymbol.toUtf8() + ",abc,1,1,xyz,1,1,0,0,1," + TimeText(now));
        }
    }
    if (target && faults.longLines) {
        // The 400-byte padding is appended to the change field, so this message counts as a real
        // price in the totals.
        const QByteArray line = PriceLine(*target, now, TimeText(now), QByteArray(400, 'P'));
        SendLine(line);
        ++pricesSent_;
        emit PriceSent(line);
    }
    // Round 0 and every 25th round after it: one megabyte line at start-up, then one every five
    // seconds.
    if (faults.hugeLines && faultRound_ % kHugeLineRounds == 0) {
        SendLine("RGP," + QByteArray(kHugeLineBytes, 'Z'));
    }
    if (target && faults.dateInTime) {
        const market::CivilTime civil = market::CivilFromSastSecond(now);
        const QByteArray date = QStringLiteral("%1/%2/%3")
                                    .arg(civil.year)
                                    .arg(civil.month, 2, 10, QLatin1Char('0'))
                                    .arg(civil.day, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        // Puts a year/month/day date in the time field; this line is not added to pricesSent_ and
        // does not raise PriceSent.
        SendLine(PriceLine(*target, now, date, {}));
    }
    ++faultRound_;
}

}  // namespace qvsim
