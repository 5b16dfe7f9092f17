/*
 * Turns the stored proxy settings into Qt proxy objects. The HTTP clients fall back to SOCKS, and
 * SOCKS falls back to a direct connection.
 */
#include "base/networkproxy.h"

namespace {

// Trims the text, then returns fallback unless it is an unsigned number from 1 to 65535. For
// example, "" or "0" gives fallback, and " 3128 " gives 3128.
quint16 PortOr(const QString& text, quint16 fallback) {
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok);
    return ok && port > 0 && port < 65536 ? static_cast<quint16>(port) : fallback;
}

}  // namespace

QNetworkProxy FeedSocketProxy(const TQVProxySettings& settings) {
    if (settings.SocksServer.trimmed().isEmpty()) {
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    QNetworkProxy proxy(QNetworkProxy::Socks5Proxy, settings.SocksServer.trimmed(),
                        PortOr(settings.SocksPort, 1080));
    // Credentials are set only as a pair; with either one missing, the proxy is used without
    // authentication.
    if (!settings.SocksUsercode.isEmpty() && !settings.SocksPassword.isEmpty()) {
        proxy.setUser(settings.SocksUsercode);
        proxy.setPassword(settings.SocksPassword);
    }
    return proxy;
}

QNetworkProxy HttpClientProxy(const TQVProxySettings& settings) {
    if (settings.ProxyServer.trimmed().isEmpty()) {
        return FeedSocketProxy(settings);
    }
    // The HTTP proxy's user name and password are passed as stored, even when empty.
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, settings.ProxyServer.trimmed(),
                        PortOr(settings.ProxyPort, 8080), settings.ProxyUsername,
                        settings.ProxyPassword);
    return proxy;
}
