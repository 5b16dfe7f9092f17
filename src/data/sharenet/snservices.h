#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

#include "base/proxysettings.h"
#include "data/feedservices.h"

// What the line-feed service's interface, feed and history downloads work with: the vendor's
// hosts, the user's log-in and proxies, and whom to ask for a reconnect.
struct TQVSharenetServices {
    TQVFeedServices feed;
    TQVProxySettings proxy;
    QString webServer;  // "host" or "host:port": the address lookup and the history download
    QString feedHost;   // where the feed connects when the address lookup names no host
    quint16 feedPort = 8085;
    QString user;
    QString password;
    // Called by the feed, from inside its own handlers, when its connection is lost (closed by
    // the server, a socket error, no ping in time, a log-in without a session). The reconnect
    // replaces the feed by a new one, so it must run later, from the event loop.
    std::function<void()> reconnect;
};
