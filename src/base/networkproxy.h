#pragma once

#include <QNetworkProxy>

#include "base/proxysettings.h"

// The proxies of the program's network clients, from the user's proxy settings. Only SOCKS 5
// exists here; a stored SOCKS level is not needed. User-code authentication is used when both
// the SOCKS user code and password are set.

// The HTTP clients: through the HTTP proxy when a proxy server is set, otherwise through SOCKS
// when a SOCKS server is set, otherwise directly.
QNetworkProxy HttpClientProxy(const TQVProxySettings& settings);

// The line-feed socket: through SOCKS when a SOCKS server is set, otherwise directly.
QNetworkProxy FeedSocketProxy(const TQVProxySettings& settings);
