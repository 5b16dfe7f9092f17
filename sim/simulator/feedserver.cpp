/*
 * Accepts TCP clients on a QTcpServer and wraps each one in a FeedSession owned by the server,
 * then gathers the sessions' state for callers. Session signals are relayed: received lines go
 * into one shared list, finished streams and price messages are re-emitted, and a closed session's
 * price count is added to a running total before the session is removed and deleted later. The
 * query and broadcast methods all go through Sessions(), which skips pointers already cleared.
 */
#include "feedserver.h"

#include <QTcpSocket>

namespace qvsim {

FeedServer::FeedServer(const SimOptions& options, const market::MarketModel& model, QObject* parent)
    : QObject(parent), options_(options), model_(model) {
    connect(&server_, &QTcpServer::newConnection, this, &FeedServer::Accept);
}

bool FeedServer::Listen(const QHostAddress& address, quint16 port, QString& error) {
    if (!server_.listen(address, port)) {
        error = QStringLiteral("feed port %1: %2").arg(port).arg(server_.errorString());
        return false;
    }
    return true;
}

void FeedServer::Accept() {
    // Drains every pending connection, since one newConnection signal may stand for more than one
    // client.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // With refuseSessions the socket is closed at once and deletes itself when it disconnects;
        // no session id is used up.
        if (options_.faults.refuseSessions) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            continue;
        }
        // Ids count from one and are padded to four digits, so the first session is SIM0001 and
        // the twelfth is SIM0012.
        const QString id = QStringLiteral("SIM%1").arg(++sessionsOpened_, 4, 10, QLatin1Char('0'));
        auto* session = new FeedSession(socket, options_, model_, id, this);
        sessions_.append(session);
        connect(session, &FeedSession::LineReceived, this,
                [this](const QString& line) { received_.append(line); });
        connect(session, &FeedSession::StreamFinished, this, &FeedServer::StreamFinished);
        connect(session, &FeedSession::PriceSent, this, &FeedServer::PriceSent);
        connect(session, &FeedSession::Closed, this, [this, session] {
            // The count is added before removal so that PricesSent() still includes this session;
            // deleteLater is used because the session is still emitting this signal.
            closedSessionPrices_ += session->PricesSent();
            sessions_.removeAll(session);
            session->deleteLater();
        });
    }
}

QList<FeedSession*> FeedServer::Sessions() const {
    QList<FeedSession*> open;
    for (const QPointer<FeedSession>& session : sessions_) {
        if (session) {
            open.append(session);
        }
    }
    return open;
}

int FeedServer::SessionCount() const {
    return static_cast<int>(Sessions().size());
}

QStringList FeedServer::Subscriptions() const {
    QStringList symbols;
    for (const FeedSession* session : Sessions()) {
        symbols += session->Subscriptions();
    }
    return symbols;
}

qint64 FeedServer::PricesSent() const {
    qint64 sent = closedSessionPrices_;
    for (const FeedSession* session : Sessions()) {
        sent += session->PricesSent();
    }
    return sent;
}

void FeedServer::DropAll() {
    for (FeedSession* session : Sessions()) {
        session->Drop();
    }
}

void FeedServer::SendToAll(const QByteArray& line) {
    for (FeedSession* session : Sessions()) {
        if (session->LoggedIn()) {
            session->SendLine(line);
        }
    }
}

}  // namespace qvsim
