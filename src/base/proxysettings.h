#pragma once

#include <QString>

// Proxy and SOCKS settings of the user settings file, read once at start-up and applied by
// every network client when it is created. Values are kept as they were stored.
struct TQVProxySettings {
    QString ProxyServer;
    QString ProxyPort;
    QString ProxyConnection;
    QString ProxyUsername;
    QString ProxyPassword;
    QString SocksServer;
    QString SocksPort;
    QString SocksLevel;
    QString SocksUsercode;
    QString SocksPassword;
};
