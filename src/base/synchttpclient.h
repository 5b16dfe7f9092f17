#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "base/proxysettings.h"

class QIODevice;
class QNetworkRequest;

struct TQVHttpResult {
    enum class Outcome {
        Ok,           // the answer arrived whole with a 2xx status
        HttpFailure,  // an error status, or the request was aborted or timed out
        Failure,      // the request failed below HTTP: no connection, a cut-off answer, ...
    };
    Outcome outcome = Outcome::Failure;
    int status = 0;  // the HTTP status; 0 when there was none
    QString reason;  // the reason phrase, or what ended the request
    QString error;   // the network failure in words (Failure only)

    bool Ok() const { return outcome == Outcome::Ok; }
};

// An HTTP client whose calls return when the answer is complete. While it waits it keeps
// processing events (sockets, timers, user input), so callers must expect re-entry; deleting
// the client while it waits ends the wait with a failure. Requests carry the program's user
// agent and accept header, follow at most five redirections and go through the proxy of the
// user's settings. Qt speaks HTTP/1.1; every request asks the server to close the connection
// afterwards, as an HTTP/1.0 client would.
class TQVSyncHttpClient : public QObject {
    Q_OBJECT
  public:
    explicit TQVSyncHttpClient(const TQVProxySettings& proxy, QObject* parent = nullptr);
    ~TQVSyncHttpClient() override;

    // The answer's body goes to sink, which must be open for writing.
    TQVHttpResult Get(const QUrl& url, QIODevice& sink);
    TQVHttpResult Post(const QUrl& url, const QByteArray& contentType, const QByteArray& body,
                       QIODevice& sink);
    // Ends the request in progress; its call returns an HttpFailure "Request aborted".
    void Abort();
    // Aborts a request that has not completed within ms milliseconds (0: no limit); its call
    // returns an HttpFailure "Request timed out".
    void SetTimeout(int ms) { timeoutMs_ = ms; }
    // Aborts a request whose answer grows beyond bytes (0: no limit); its call returns an
    // HttpFailure "Answer larger than <bytes> bytes". What arrived until then is in the sink.
    void SetBodyLimit(qint64 bytes) { bodyLimit_ = bytes; }
    bool Busy() const { return reply_ != nullptr; }

  signals:
    // Answer data arrived or request data went out.
    void DataActivity();

  private:
    enum class EndReason { None, Aborted, TimedOut, TooLarge };

    QNetworkRequest Request(const QUrl& url) const;
    TQVHttpResult Run(QNetworkReply* reply, QIODevice& sink);

    QNetworkAccessManager manager_;
    QByteArray proxyConnection_;
    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
    int timeoutMs_ = 0;
    qint64 bodyLimit_ = 0;
    EndReason endReason_ = EndReason::None;
};
