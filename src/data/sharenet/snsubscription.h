#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "data/sharenet/snsecurity.h"

class TQVBarListener;
class TQVSNetFeed;

// One market and symbol streamed by the line feed, with the security records (one per history
// request) that its prices are applied to. Market and symbol stay empty until the first history
// loads; setting the symbol then subscribes, and freeing the record unsubscribes. Until then
// the record is known by the market and symbol it was created for, so that further requests
// for the same symbol join it rather than open a second subscription.
class TQVSNetRTFeed {
  public:
    TQVSNetRTFeed(TQVSNetFeed* feed, QString requestedMarket, QString requestedSymbol)
        : feed_(feed),
          requestedMarket_(std::move(requestedMarket)),
          requestedSymbol_(std::move(requestedSymbol)) {}
    ~TQVSNetRTFeed();
    TQVSNetRTFeed(const TQVSNetRTFeed&) = delete;
    TQVSNetRTFeed& operator=(const TQVSNetRTFeed&) = delete;

    const QString& Market() const { return market_; }
    const QString& Symbol() const { return symbol_; }
    const QString& RequestedMarket() const { return requestedMarket_; }
    const QString& RequestedSymbol() const { return requestedSymbol_; }
    void SetMarket(const QString& market) { market_ = market; }
    // A changed symbol unsubscribes the old one (when subscribed) and subscribes the new one.
    void SetSymbol(const QString& symbol);
    // Subscribes once market and symbol are known, unless that has been done; a subscription
    // made before the log-in was accepted is made when it is.
    void Subscribe();
    bool Subscribed() const { return subscribed_; }

    // The security records, shared so that a download in progress keeps its record alive
    // while the record is removed from here.
    std::vector<std::shared_ptr<TQVSecuritySNet>>& Securities() { return securities_; }
    void RemoveSecurity(const TQVSecuritySNet* security);

  private:
    TQVSNetFeed* feed_;
    QString requestedMarket_;
    QString requestedSymbol_;
    std::vector<std::shared_ptr<TQVSecuritySNet>> securities_;
    QString market_;
    QString symbol_;
    bool subscribed_ = false;
};

// One feed handle: the series data source it notifies, and its subscription and security.
struct TQVHandleSNet {
    int handle = 0;
    TQVBarListener* dataSource = nullptr;
    TQVSNetRTFeed* subscription = nullptr;
    std::shared_ptr<TQVSecuritySNet> security;
};
