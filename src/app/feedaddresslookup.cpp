/*
 * Looks up the feed host by posting the user's log-in to the web server and reading the host from
 * the first line of the reply. On any failure it keeps the caller's fallback. A single-shot timer
 * runs around the blocking Post and aborts the request if it runs past the timeout. That timeout
 * is one file-level value shared by every instance.
 */
#include "app/feedaddresslookup.h"

#include <QBuffer>
#include <QUrl>

#include "app/engine.h"
#include "app/version.h"

namespace {

// Shared by all lookups; a change applies to the lookups that start after it.
int g_timeoutMs = 30000;

void LogLookup(const QString& text) {
    QVLog(QStringLiteral("SNIP"), text);
}

}  // namespace

TQVFeedAddressLookup::TQVFeedAddressLookup(const TQVProxySettings& proxy, QObject* parent)
    : QObject(parent), lhttp(proxy) {
    tmrTimeout.setSingleShot(true);
    connect(&tmrTimeout, &QTimer::timeout, this, [this] {
        tmrTimeout.stop();
        // Ends the request still in progress once the timeout has passed.
        lhttp.Abort();
    });
}

void TQVFeedAddressLookup::SetTimeoutMs(int ms) {
    g_timeoutMs = ms;
}

int TQVFeedAddressLookup::TimeoutMs() {
    return g_timeoutMs;
}

QByteArray TQVFeedAddressLookup::FormBody(const QString& user, const QString& password) {
    // Each value is percent-encoded, so an '&' or '=' in the user name or password stays inside
    // its own field.
    return "p=QVL&v=" + QUrl::toPercentEncoding(Version::FileVersion()) +
           "&user=" + QUrl::toPercentEncoding(user) + "&pw=" + QUrl::toPercentEncoding(password);
}

QString TQVFeedAddressLookup::Lookup(const QString& webServer, const QString& user,
                                     const QString& password, const QString& fallback) {
    QString address = fallback;
    QByteArray answer;
    QBuffer sink(&answer);
    sink.open(QIODevice::WriteOnly);
    const QUrl url(QStringLiteral("http://") + webServer + QStringLiteral("/qs/ip.php"));

    tmrTimeout.start(g_timeoutMs);
    const TQVHttpResult result =
        lhttp.Post(url, "application/x-www-form-urlencoded", FormBody(user, password), sink);
    tmrTimeout.stop();

    // Status 0 means no HTTP answer arrived, so it counts as a failed connection too.
    if (result.outcome == TQVHttpResult::Outcome::Failure || result.status == 0) {
        LogLookup(QStringLiteral("Connection failed!"));
    } else if (result.status == 200) {
        LogLookup(QStringLiteral("OK"));
        QStringList lines = QString::fromUtf8(answer).split(QLatin1Char('\n'));
        if (answer.isEmpty()) {
            LogLookup(QStringLiteral("Empty response!"));
        } else {
            // Only the first line counts: for the reply "host\r\nmore" the carriage return is
            // stripped and "host" is used, while a blank first line keeps the fallback.
            const QString first = lines.front().endsWith(QLatin1Char('\r'))
                                      ? lines.front().chopped(1)
                                      : lines.front();
            if (!first.trimmed().isEmpty()) {
                address = first.trimmed();
            }
        }
    } else {
        LogLookup(QStringLiteral("Failed! Server response: %1 - %2")
                      .arg(result.status)
                      .arg(result.reason));
    }
    LogLookup(address);
    return address;
}
