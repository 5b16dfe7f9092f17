#pragma once

#include <QObject>
#include <QString>

#include "base/proxysettings.h"
#include "base/synchttpclient.h"

// Asks the line-feed service's web server which host to connect the feed to: an HTTP POST of
// the user's log-in to "/qs/ip.php", answered with the host on the first line. The lookup never
// fails towards its caller: a failed, refused, empty or timed-out answer leaves the fallback
// host, and the "SNIP" log entries tell which case occurred.
class TQVFeedAddressLookup : public QObject {
    Q_OBJECT
  public:
    explicit TQVFeedAddressLookup(const TQVProxySettings& proxy, QObject* parent = nullptr);

    // webServer is "host" or "host:port". Returns the host to connect to.
    QString Lookup(const QString& webServer, const QString& user, const QString& password,
                   const QString& fallback);

    // How long a lookup may take before it is aborted (30 000 ms unless changed, for tests).
    static void SetTimeoutMs(int ms);

  private:
    TQVSyncHttpClient lhttp;
};
