#pragma once

#include <QObject>
#include <QString>

#include "base/proxysettings.h"
#include "base/synchttpclient.h"
#include "data/feedservices.h"

struct TQVSharenetServices;

// Asks the line-feed service's web server which host to connect the feed to: an HTTP POST of
// the user's log-in to "/qs/ip.php", answered with the host on the first line. The lookup never
// fails towards its caller: a failed, refused, empty, over-long or timed-out answer leaves the
// fallback host, and the "SNIP" log entries tell which case occurred.
class TQVFeedAddressLookup : public QObject {
    Q_OBJECT
  public:
    explicit TQVFeedAddressLookup(const TQVProxySettings& proxy, TQVLogSink log = {},
                                  QObject* parent = nullptr);

    // webServer is "host" or "host:port". Returns the host to connect to.
    QString Lookup(const QString& webServer, const QString& user, const QString& password,
                   const QString& fallback);
    // The lookup for the service's web server, log-in and first feed host. The lookup object
    // lives on this call's stack: the wait processes events, and nothing of it may be freed by
    // someone else meanwhile.
    static QString LookupFor(const TQVSharenetServices& services);

    // How long a lookup may take before it is aborted (30 000 ms unless changed, for tests).
    static void SetTimeoutMs(int ms);

  private:
    void LogLookup(const QString& text) const;

    TQVSyncHttpClient lhttp;
    TQVLogSink log_;
};
