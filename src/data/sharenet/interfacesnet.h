#pragma once

#include <QPointer>
#include <QString>

#include "data/interfacedata.h"
#include "data/notifycoalescer.h"
#include "data/sharenet/snfeed.h"
#include "data/sharenet/snservices.h"

// The data interface of the line-feed service. It owns one feed, answers the six operations
// from the feed's handle records, turns the feed's log-in into the entitlement and passes bar
// notifications on to the series data sources, each handle's at most once per RTD ms. Reconnect
// replaces the feed by a new one, whose handles carry on from the old feed's, so that no handle
// names two histories.
class TQVInterfaceSNet : public TQVInterfaceData {
    Q_OBJECT
  public:
    // Loads "SNIndex.xml" from the data folder and creates the feed, which connects and logs in
    // with the services' user name and password. An index file that cannot be parsed throws
    // std::runtime_error (after a log entry): the interface is then not created.
    TQVInterfaceSNet(TQVSharenetServices services, QObject* owner);
    ~TQVInterfaceSNet() override;

    // The line feed serves the intraday intervals and logs in with a user name and password.
    static const TQVFeedTraits& FeedTraits();

    int RequestHistory(const QString& source, const QString& symbol, TQVInterval interval,
                       int bars) override;
    void ReleaseFeed(int handle) override;
    bool IsHistoryReady(int handle) override;
    int GetNumBars(int handle) override;
    void GetBar(int handle, int index, PriceBar& bar) override;
    void LoadIndex() override;
    void AttachDataSource(int handle, TQVBarListener* source) override;
    bool IsEntitled() const override { return entitledCopy_; }

    void Reconnect() override;

    // The current feed; nullptr when it could not be created.
    TQVSNetFeed* Feed() const { return feed_; }

  private:
    // Creates a feed whose handles follow lastHandle and installs the handlers; false when this
    // interface was freed while the feed connected.
    bool CreateFeed(int lastHandle = 0);
    void Entitlement();
    void FeedBarsReceived(TQVSNetFeed* sender, int handle);
    void FeedBarsChanged(TQVSNetFeed* sender, int handle);
    void TellBarsChanged(int handle);

    void Log(const QString& title, const QString& text) const;

    TQVSharenetServices services_;
    QPointer<TQVSNetFeed> feed_;
    TQVNotifyCoalescer notifier_;
    // The last handle of the feeds so far (for a feed that could not be created).
    int lastHandle_ = 0;
    bool entitledCopy_ = false;
};
