// The engine's lookup of the line feed's host, done before every feed connection.

#include "app/engine.h"
#include "app/feedaddresslookup.h"

QString TQVEngine::LookupFeedAddress() {
    // The lookup object lives on this stack frame, not under the engine: the wait processes
    // events, and nothing of it may be freed by someone else meanwhile.
    TQVFeedAddressLookup lookup(ProxySettings());
    return lookup.Lookup(Vendor().WebServer, SNUsername(), SNPassword(), Vendor().FeedHost1);
}
