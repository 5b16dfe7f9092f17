// The line feed's bookkeeping of history requests: a handle per request, a security record per
// handle, and a subscription per market and symbol shared by the records of that symbol.

#include <QPointer>

#include <algorithm>

#include "data/sharenet/snfeed.h"

int TQVSNetFeed::RequestFeed(const QString& market, const QString& symbol, TQVInterval interval,
                             int bars) {
    QChar kind;
    int minutes = 0;
    TQVSecuritySNet::IntervalOf(interval, kind, minutes);

    TQVSNetRTFeed* subscription = FindSubscription(market, symbol);
    if (!subscription) {
        subscriptions_.push_back(std::make_unique<TQVSNetRTFeed>(this, market, symbol));
        subscription = subscriptions_.back().get();
    }
    const int handle = ++handleCounter_;
    const auto security = std::make_shared<TQVSecuritySNet>(handle, services_);
    subscription->Securities().push_back(security);
    handles_.push_back(
        std::make_unique<TQVHandleSNet>(TQVHandleSNet{handle, nullptr, subscription, security}));

    security->SetBarsWanted(bars);
    security->SetInterval(kind, minutes);
    security->SetMarket(market);
    const QPointer<TQVSNetFeed> alive(this);
    try {
        security->SetSymbol(symbol);  // downloads; events are processed meanwhile
    } catch (...) {
        if (alive) {
            ReleaseHandle(handle);  // nobody will ever release a handle that was not returned
        }
        throw;
    }
    // The feed may have been replaced, or the handle released, during the download.
    const TQVHandleSNet* record = alive ? FindHandle(handle) : nullptr;
    if (!record) {
        return 0;
    }
    if (security->HistoryOK()) {
        if (record->subscription->Symbol().isEmpty()) {
            record->subscription->SetMarket(market);
            record->subscription->SetSymbol(symbol);
        }
        security->StartLive();
    }
    return handle;
}

void TQVSNetFeed::ReleaseHandle(int handle) {
    TQVHandleSNet* record = FindHandle(handle);
    if (!record || !record->security) {
        return;
    }
    const std::shared_ptr<TQVSecuritySNet> security = record->security;
    TQVSNetRTFeed* subscription = record->subscription;
    security->Abort();
    subscription->RemoveSecurity(security.get());
    record->security.reset();
    // Found by the record itself, so that a subscription whose history never loaded (and so
    // never got its market and symbol) goes too.
    if (subscription->Securities().empty()) {
        DeleteSubscription(subscription);
    }
    record->subscription = nullptr;
    DeleteHandle(handle);
}

void TQVSNetFeed::AttachDataSource(int handle, TQVBarListener* dataSource) {
    if (TQVHandleSNet* record = FindHandle(handle)) {
        record->dataSource = dataSource;
    }
}

TQVBarListener* TQVSNetFeed::DataSourceOf(int handle) const {
    const TQVHandleSNet* record = FindHandle(handle);
    return record ? record->dataSource : nullptr;
}

bool TQVSNetFeed::HistoryReady(int handle) const {
    const TQVHandleSNet* record = FindHandle(handle);
    return record && record->security && record->security->HistoryOK();
}

int TQVSNetFeed::NumBars(int handle) const {
    const TQVHandleSNet* record = FindHandle(handle);
    return record && record->security ? record->security->Count() : 0;
}

PriceBar TQVSNetFeed::Bar(int handle, int index) const {
    const TQVHandleSNet* record = FindHandle(handle);
    return record && record->security ? record->security->BarAt(index) : PriceBar{};
}

TQVHandleSNet* TQVSNetFeed::FindHandle(int handle) const {
    for (const auto& record : handles_) {
        if (record->handle == handle) {
            return record.get();
        }
    }
    return nullptr;
}

TQVSNetRTFeed* TQVSNetFeed::FindSubscription(const QString& market, const QString& symbol) const {
    // Live subscriptions by their market and symbol; then one still waiting for its first
    // history, by what it was requested for.
    for (const auto& subscription : subscriptions_) {
        if (subscription->Market() == market && subscription->Symbol() == symbol) {
            return subscription.get();
        }
    }
    for (const auto& subscription : subscriptions_) {
        if (subscription->Symbol().isEmpty() && subscription->RequestedMarket() == market &&
            subscription->RequestedSymbol() == symbol) {
            return subscription.get();
        }
    }
    return nullptr;
}

void TQVSNetFeed::DeleteSubscription(TQVSNetRTFeed* subscription) {
    const auto found = std::find_if(
        subscriptions_.begin(), subscriptions_.end(),
        [subscription](const auto& candidate) { return candidate.get() == subscription; });
    if (found != subscriptions_.end()) {
        // Taken out of the list before it is freed: its destructor sends UGP.
        std::unique_ptr<TQVSNetRTFeed> freed = std::move(*found);
        subscriptions_.erase(found);
    }
}

void TQVSNetFeed::DeleteHandle(int handle) {
    std::erase_if(handles_, [handle](const auto& record) { return record->handle == handle; });
}
