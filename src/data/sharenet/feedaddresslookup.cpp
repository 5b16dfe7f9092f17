/*
 * Posts the log-in as a form to the web server's ip.php page through a blocking HTTP client and
 * takes the first answer line as the feed host. The fallback is kept when the lookup fails, and
 * each outcome and the chosen host go to the log under SNIP.
 */
#include "data/sharenet/feedaddresslookup.h"

#include <QBuffer>
#include <QUrl>

#include <utility>

#include "base/version.h"
#include "data/sharenet/snservices.h"

namespace {

// Shared by every lookup and read only in the constructor, so SetTimeoutMs affects lookups built
// after it.
int g_timeoutMs = 30000;
// The answer names one host; anything much longer is not an answer to this question.
constexpr qint64 kLongestAnswer = 4096;

// The form body: every value URL-encoded, so that "&", "=", "+" or spaces in a user name or
// password cannot break or add fields.
QByteArray FormBody(const QString& user, const QString& password) {
    // A fixed field comes first, then the program's file version, the user name and the password.
    return "p=QVL&v=" + QUrl::toPercentEncoding(Version::FileVersion()) +
           "&user=" + QUrl::toPercentEncoding(user) + "&pw=" + QUrl::toPercentEncoding(password);
}

}  // namespace

TQVFeedAddressLookup::TQVFeedAddressLookup(const TQVProxySettings& proxy, TQVLogSink log,
                                           QObject* parent)
    : QObject(parent), lhttp(proxy), log_(std::move(log)) {
    lhttp.SetTimeout(g_timeoutMs);
    lhttp.SetBodyLimit(kLongestAnswer);
}

QString TQVFeedAddressLookup::LookupFor(const TQVSharenetServices& services) {
    TQVFeedAddressLookup lookup(services.proxy, services.feed.log);
    return lookup.Lookup(services.webServer, services.user, services.password, services.feedHost);
}

void TQVFeedAddressLookup::LogLookup(const QString& text) const {
    if (log_) {
        log_(QStringLiteral("SNIP"), text, 1);
    }
}

void TQVFeedAddressLookup::SetTimeoutMs(int ms) {
    g_timeoutMs = ms;
}

QString TQVFeedAddressLookup::Lookup(const QString& webServer, const QString& user,
                                     const QString& password, const QString& fallback) {
    QString address = fallback;
    QByteArray answer;
    QBuffer sink(&answer);
    sink.open(QIODevice::WriteOnly);
    const QUrl url(QStringLiteral("http://") + webServer + QStringLiteral("/qs/ip.php"));
    const TQVHttpResult result =
        lhttp.Post(url, "application/x-www-form-urlencoded", FormBody(user, password), sink);

    // A status of 0 counts as a failed connection even when the outcome is not Failure.
    if (result.outcome == TQVHttpResult::Outcome::Failure || result.status == 0) {
        LogLookup(QStringLiteral("Connection failed!"));
    } else if (result.status == 200) {
        LogLookup(QStringLiteral("OK"));
        // Only the trimmed text before the first newline is used. For example, "\nhost" gives an
        // empty first line, and the fallback stays.
        const QString first = QString::fromUtf8(answer).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (answer.isEmpty()) {
            LogLookup(QStringLiteral("Empty response!"));
        } else if (!first.isEmpty()) {
            address = first;
        }
    } else {
        LogLookup(QStringLiteral("Failed! Server response: %1 - %2")
                      .arg(result.status)
                      .arg(result.reason));
    }
    // Logged in every case, so the last SNIP entry is the host actually returned.
    LogLookup(address);
    return address;
}
