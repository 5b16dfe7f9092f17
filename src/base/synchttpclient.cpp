/*
 * Runs one HTTP request at a time and holds the caller by pumping the event loop until the reply
 * finishes. Get and Post build a request with fixed headers and hand the reply to Run. Run streams
 * the body into the sink as it arrives, enforces the body limit and classifies the outcome. The
 * deadline timer and Abort each record a reason in endReason_ before aborting the reply, and Run
 * uses that reason to word the result. reply_ doubles as the busy flag.
 */
#include "base/synchttpclient.h"

#include <QIODevice>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <limits>

#include "base/networkproxy.h"
#include "base/platform/platform.h"

namespace {

const QByteArray kUserAgent = "Mozilla/4.0 (compatible; ICS)";
const QByteArray kAccept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
constexpr int kMostRedirects = 5;

}  // namespace

TQVSyncHttpClient::TQVSyncHttpClient(const TQVProxySettings& proxy, QObject* parent)
    : QObject(parent) {
    const QNetworkProxy networkProxy = HttpClientProxy(proxy);
    manager_.setProxy(networkProxy);
    if (networkProxy.type() == QNetworkProxy::HttpProxy) {
        // The Proxy-Connection header is kept only for an HTTP proxy; with SOCKS or no proxy it
        // stays empty and Request leaves it out.
        proxyConnection_ = proxy.ProxyConnection.toLatin1();
    }
    deadline_.setSingleShot(true);
    // The timeout only aborts; the pump in Run then sees the reply finish and reports the reason
    // recorded here.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (reply_) {
            endReason_ = EndReason::TimedOut;
            reply_->abort();
        }
    });
}

TQVSyncHttpClient::~TQVSyncHttpClient() {
    if (reply_) {
        // Disconnecting before the abort keeps the reply's final signals from reaching the drain
        // lambda of a Run still on the stack.
        reply_->disconnect(this);
        reply_->abort();
    }
}

QNetworkRequest TQVSyncHttpClient::Request(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
    request.setRawHeader("Accept", kAccept);
    request.setRawHeader("Connection", "close");
    if (!proxyConnection_.isEmpty()) {
        request.setRawHeader("Proxy-Connection", proxyConnection_);
    }
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // Redirects from HTTPS to HTTP are refused, and a sixth redirection fails the request.
    request.setMaximumRedirectsAllowed(kMostRedirects);
    return request;
}

TQVHttpResult TQVSyncHttpClient::Get(const QUrl& url, QIODevice& sink) {
    // Busy holds while any call waits in Run, so a request made from an event handled during that
    // wait is refused here.
    if (Busy()) {
        return {TQVHttpResult::Outcome::Failure, 0, {}, QStringLiteral("HTTP client busy")};
    }
    return Run(manager_.get(Request(url)), sink);
}

TQVHttpResult TQVSyncHttpClient::Post(const QUrl& url, const QByteArray& contentType,
                                      const QByteArray& body, QIODevice& sink) {
    if (Busy()) {
        return {TQVHttpResult::Outcome::Failure, 0, {}, QStringLiteral("HTTP client busy")};
    }
    QNetworkRequest request = Request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return Run(manager_.post(request, body), sink);
}

void TQVSyncHttpClient::Abort() {
    if (reply_) {
        endReason_ = EndReason::Aborted;
        reply_->abort();
    }
}

TQVHttpResult TQVSyncHttpClient::Run(QNetworkReply* reply, QIODevice& sink) {
    reply_ = reply;
    endReason_ = EndReason::None;
    bool sinkFailed = false;
    qint64 received = 0;
    const auto drain = [this, reply, &sink, &sinkFailed, &received] {
        if (endReason_ == EndReason::TooLarge || !reply->isOpen()) {
            return;  // an aborted reply holds nothing more
        }
        // Read no further than the limit allows, so an answer without end never piles up.
        const qint64 room = bodyLimit_ > 0 ? bodyLimit_ + 1 - received : reply->bytesAvailable();
        const QByteArray data = reply->read(qMax<qint64>(0, room));
        received += data.size();
        if (bodyLimit_ > 0 && received > bodyLimit_) {
            endReason_ = EndReason::TooLarge;
            reply->abort();
            return;
        }
        if (!data.isEmpty() && sink.write(data) != data.size()) {
            // A failed write is only recorded, and reading continues so the reply can finish;
            // network errors and error statuses take precedence over this failure in the result.
            sinkFailed = true;
        }
    };
    connect(reply, &QNetworkReply::readyRead, this, [this, drain] {
        drain();
        emit DataActivity();
    });
    connect(reply, &QNetworkReply::uploadProgress, this, &TQVSyncHttpClient::DataActivity);
    if (timeoutMs_ > 0) {
        deadline_.start(timeoutMs_);
    }

    // The reply is a child of the manager: when this client is deleted during the wait, the
    // guards below see it and nothing of the client is touched any more.
    const QPointer<TQVSyncHttpClient> self(this);
    const QPointer<QNetworkReply> guard(reply);
    // No timeout is given here: the deadline and Abort end the wait by aborting the reply, which
    // then counts as finished.
    PumpUntil([&guard] { return !guard || guard->isFinished(); },
              std::numeric_limits<quint32>::max());
    if (!self || !guard) {
        return {TQVHttpResult::Outcome::Failure, 0, {}, QStringLiteral("HTTP client destroyed")};
    }
    deadline_.stop();
    // A last drain picks up data that arrived after the final readyRead was handled.
    drain();
    reply->disconnect(this);
    reply_ = nullptr;
    // deleteLater defers the deletion to the event loop, so the reply's attributes can still be
    // read below.
    reply->deleteLater();

    TQVHttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // The checks run in a fixed order. An end this client caused comes first. A status of 300 or
    // more is an HttpFailure that keeps its code and phrase. Only after that do network errors and
    // a status below 200 count as Failure. Example: a 404 gives HttpFailure with status 404; a
    // refused connection gives Failure with status 0.
    if (endReason_ != EndReason::None) {
        result.outcome = TQVHttpResult::Outcome::HttpFailure;
        result.status = 0;
        result.reason = endReason_ == EndReason::Aborted ? QStringLiteral("Request aborted")
                        : endReason_ == EndReason::TimedOut
                            ? QStringLiteral("Request timed out")
                            : QStringLiteral("Answer larger than %1 bytes").arg(bodyLimit_);
    } else if (result.status >= 300) {
        result.outcome = TQVHttpResult::Outcome::HttpFailure;
    } else if (reply->error() != QNetworkReply::NoError || result.status < 200) {
        result.outcome = TQVHttpResult::Outcome::Failure;
        result.error = reply->errorString();
    } else if (sinkFailed) {
        result.outcome = TQVHttpResult::Outcome::Failure;
        result.error = QStringLiteral("the answer could not be stored: ") + sink.errorString();
    } else {
        result.outcome = TQVHttpResult::Outcome::Ok;
    }
    return result;
}
