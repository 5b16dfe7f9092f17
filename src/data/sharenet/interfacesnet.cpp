#include "data/sharenet/interfacesnet.h"

#include <exception>
#include <utility>

#include "base/platform/platform.h"
#include "data/sharenet/snfeed.h"

TQVInterfaceSNet::TQVInterfaceSNet(TQVSharenetServices services, QObject* owner)
    : TQVInterfaceData(FeedTraits(), owner),
      services_(std::move(services)),
      notifier_(services_.feed.rtdMs, [this](int handle) { TellBarsChanged(handle); }) {
    entitledCopy_ = false;
    LoadIndex();
    try {
        CreateFeed();
    } catch (const std::exception&) {
        Log(QStringLiteral("SNConnect"), QStringLiteral("Exception!"));
        Platform::Boxes().Show(MessageKind::Error,
                               QStringLiteral("Error Connecting with Sharenet!"));
    }
}

TQVInterfaceSNet::~TQVInterfaceSNet() {
    delete feed_;
}

const TQVFeedTraits& TQVInterfaceSNet::FeedTraits() {
    static const TQVFeedTraits traits{qvdsSNFeed, IntradayIntervals(),
                                      QStringLiteral("Sharenet Data Settings")};
    return traits;
}

void TQVInterfaceSNet::Log(const QString& title, const QString& text) const {
    services_.feed.Log(title, text);
}

bool TQVInterfaceSNet::CreateFeed(int lastHandle) {
    const QPointer<TQVInterfaceSNet> self(this);
    // Once this interface is gone (the feed switched off), its feed no longer speaks for the
    // data source: neither its light nor a reconnect.
    TQVSharenetServices services = services_;
    services.feed.setState = [self, setState = services_.feed.setState](FeedState state) {
        if (self && setState) {
            setState(state);
        }
    };
    services.reconnect = [self, reconnect = services_.reconnect] {
        if (self && reconnect) {
            reconnect();
        }
    };
    // Created without an owner: connecting processes events, and should this interface be
    // freed meanwhile, the new feed must not go with it half-made.
    auto* feed = new TQVSNetFeed(services, nullptr, lastHandle);
    if (!self) {
        delete feed;
        return false;
    }
    feed->setParent(this);
    connect(feed, &TQVSNetFeed::OnEntitledValid, this, &TQVInterfaceSNet::Entitlement);
    connect(feed, &TQVSNetFeed::OnBarsReceived, this, &TQVInterfaceSNet::FeedBarsReceived);
    connect(feed, &TQVSNetFeed::OnBarsChanged, this, &TQVInterfaceSNet::FeedBarsChanged);
    feed_ = feed;
    return true;
}

void TQVInterfaceSNet::Reconnect() {
    try {
        Log(QStringLiteral("SN Reconnect"), QStringLiteral("Close"));
        // The charts release their handles of the old feed when they reload; the new feed's
        // handles go on from there, so such a release never hits a handle of the new feed.
        const int lastHandle = feed_ ? feed_->LastHandle() : lastHandle_;
        lastHandle_ = lastHandle;
        delete feed_;  // unsubscribes, logs off and drops every record
        entitled_ = false;
        entitledCopy_ = false;
        if (CreateFeed(lastHandle)) {
            Log(QStringLiteral("SN Reconnect"), QStringLiteral("OK"));
        }
    } catch (const std::exception&) {
        Log(QStringLiteral("SN Reconnect"), QStringLiteral("Exception!"));
    }
}

void TQVInterfaceSNet::Entitlement() {
    entitled_ = feed_ && feed_->IsLoggedIn();
    entitledCopy_ = entitled_;
    if (!entitled_) {
        Platform::Boxes().Show(
            MessageKind::Information,
            QStringLiteral("Could not establish connection with Sharenet server!"));
    }
}

void TQVInterfaceSNet::FeedBarsReceived(TQVSNetFeed*, int handle) {
    if (TQVBarListener* source = feed_ ? feed_->DataSourceOf(handle) : nullptr) {
        source->BarsReceived(handle);
    }
}

void TQVInterfaceSNet::FeedBarsChanged(TQVSNetFeed*, int handle) {
    notifier_.Changed(handle);
}

void TQVInterfaceSNet::TellBarsChanged(int handle) {
    if (TQVBarListener* source = feed_ ? feed_->DataSourceOf(handle) : nullptr) {
        source->BarsChanged(handle);
    }
}

int TQVInterfaceSNet::RequestHistory(const QString& source, const QString& symbol,
                                     TQVInterval interval, int bars) {
    // This interface may be freed while the download waits: the failure is reported through a
    // copy of the log sink, touching nothing of the interface.
    const TQVFeedServices feed = services_.feed;
    try {
        if (!feed_) {
            return 0;
        }
        return feed_->RequestFeed(source.toUpper(), symbol.toUpper(), interval, bars);
    } catch (const std::exception& failure) {
        feed.Log(QStringLiteral("SNHistory"), QStringLiteral("RequestHistory Exception!"));
        feed.Log(QStringLiteral("SNHistory"), QString::fromStdString(failure.what()));
        Platform::Boxes().Show(MessageKind::Error,
                               QStringLiteral("Error retrieving data history from Sharenet!"));
        return 0;
    }
}

void TQVInterfaceSNet::ReleaseFeed(int handle) {
    notifier_.Forget(handle);
    if (feed_) {
        feed_->ReleaseHandle(handle);
    }
}

bool TQVInterfaceSNet::IsHistoryReady(int handle) {
    return feed_ && feed_->HistoryReady(handle);
}

int TQVInterfaceSNet::GetNumBars(int handle) {
    return feed_ ? feed_->NumBars(handle) : 0;
}

void TQVInterfaceSNet::GetBar(int handle, int index, PriceBar& bar) {
    bar = feed_ ? feed_->Bar(handle, index) : PriceBar{};
}

void TQVInterfaceSNet::LoadIndex() {
    TQVInterfaceData::LoadIndex();
    // Without a data folder there is no index.
    const QString& folder = services_.feed.dataPath;
    const QString path = folder.isEmpty() ? QString() : folder + QStringLiteral("/SNIndex.xml");
    try {
        LoadIndexFile(path);
    } catch (const std::exception& failure) {
        Log(QStringLiteral("SNIndex"), QString::fromStdString(failure.what()));
        throw;
    }
}

void TQVInterfaceSNet::AttachDataSource(int handle, TQVBarListener* source) {
    if (feed_) {
        feed_->AttachDataSource(handle, source);
    }
}
