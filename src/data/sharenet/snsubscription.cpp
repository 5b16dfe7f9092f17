/*
 * Manages one streamed market and symbol: SetSymbol and Subscribe send requests through the feed,
 * with subscribed_ recording whether a subscription was accepted. The destructor aborts each
 * attached security's download and then unsubscribes from a feed that is still connected.
 */
#include "data/sharenet/snsubscription.h"

#include "data/sharenet/snfeed.h"

TQVSNetRTFeed::~TQVSNetRTFeed() {
    for (const auto& security : securities_) {
        security->Abort();
    }
    if (subscribed_ && feed_ && feed_->IsConnected()) {
        feed_->SendUnsubscribe(market_, symbol_);
    }
}

void TQVSNetRTFeed::SetSymbol(const QString& symbol) {
    if (symbol == symbol_) {
        return;
    }
    if (subscribed_ && feed_) {
        feed_->SendUnsubscribe(market_, symbol_);
        subscribed_ = false;
    }
    symbol_ = symbol;
    Subscribe();
}

void TQVSNetRTFeed::Subscribe() {
    if (!subscribed_ && feed_ && !market_.isEmpty() && !symbol_.isEmpty()) {
        // subscribed_ takes the send's result, so a refused subscription is tried again on the
        // next call.
        subscribed_ = feed_->SendSubscribe(market_, symbol_);
    }
}

void TQVSNetRTFeed::RemoveSecurity(const TQVSecuritySNet* security) {
    std::erase_if(securities_, [security](const std::shared_ptr<TQVSecuritySNet>& candidate) {
        return candidate.get() == security;
    });
}
