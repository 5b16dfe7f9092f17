/*
 * Tests how HttpClientProxy and FeedSocketProxy turn TQVProxySettings into a QNetworkProxy. With
 * nothing set, both connect directly. HTTP clients take the HTTP proxy ahead of SOCKS, while the
 * feed socket ignores it, and either falls back to SOCKS 5. Settings builds each input with fixed
 * HTTP proxy credentials and SOCKS level 5, so the cases vary only servers, ports and SOCKS
 * credentials.
 */
#include <gtest/gtest.h>

#include "base/networkproxy.h"

namespace {

TQVProxySettings Settings(const char* proxyServer, const char* proxyPort, const char* socksServer,
                          const char* socksPort, const char* usercode, const char* password) {
    TQVProxySettings settings;
    settings.ProxyServer = QString::fromLatin1(proxyServer);
    settings.ProxyPort = QString::fromLatin1(proxyPort);
    settings.ProxyUsername = QStringLiteral("puser");
    settings.ProxyPassword = QStringLiteral("ppass");
    settings.SocksServer = QString::fromLatin1(socksServer);
    settings.SocksPort = QString::fromLatin1(socksPort);
    settings.SocksLevel = QStringLiteral("5");
    settings.SocksUsercode = QString::fromLatin1(usercode);
    settings.SocksPassword = QString::fromLatin1(password);
    return settings;
}

TEST(NetworkProxy, NothingSetMeansDirectConnections) {
    const TQVProxySettings none;
    EXPECT_EQ(HttpClientProxy(none).type(), QNetworkProxy::NoProxy);
    EXPECT_EQ(FeedSocketProxy(none).type(), QNetworkProxy::NoProxy);
}

TEST(NetworkProxy, HttpClientsPreferTheHttpProxy) {
    const QNetworkProxy proxy =
        HttpClientProxy(Settings("proxy.lan", "3128", "socks.lan", "1081", "u", "p"));
    EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.hostName(), QStringLiteral("proxy.lan"));
    EXPECT_EQ(proxy.port(), 3128);
    EXPECT_EQ(proxy.user(), QStringLiteral("puser"));
    EXPECT_EQ(proxy.password(), QStringLiteral("ppass"));
    // With an empty port text, the HTTP proxy gets port 8080.
    EXPECT_EQ(HttpClientProxy(Settings("proxy.lan", "", "", "", "", "")).port(), 8080);
    // The feed socket does not use the HTTP proxy.
    EXPECT_EQ(FeedSocketProxy(Settings("proxy.lan", "3128", "", "", "", "")).type(),
              QNetworkProxy::NoProxy);
}

TEST(NetworkProxy, SocksCarriesTheUserCodeOnlyWithAPassword) {
    struct Case {
        const char* usercode;
        const char* password;
        const char* user;
    };
    // Each case gives the user code, the password and the user the proxy must carry: the user code
    // is kept only when both it and the password are non-empty.
    for (const Case& c : {Case{"u", "p", "u"}, Case{"u", "", ""}, Case{"", "p", ""}}) {
        const TQVProxySettings settings =
            Settings("", "", "socks.lan", "bad", c.usercode, c.password);
        // With no HTTP proxy server, HTTP clients fall back to the SOCKS proxy too, so both
        // builders must produce the same proxy.
        for (const QNetworkProxy& proxy : {FeedSocketProxy(settings), HttpClientProxy(settings)}) {
            EXPECT_EQ(proxy.type(), QNetworkProxy::Socks5Proxy);
            EXPECT_EQ(proxy.hostName(), QStringLiteral("socks.lan"));
            EXPECT_EQ(proxy.port(), 1080);
            EXPECT_EQ(proxy.user(), QString::fromLatin1(c.user));
        }
    }
}

}  // namespace
