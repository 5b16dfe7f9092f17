#include "data/sharenet/interfacesnet.h"

#include <exception>

#include "app/engine.h"
#include "base/platform/platform.h"
#include "data/sharenet/snfeed.h"

TQVInterfaceSNet::TQVInterfaceSNet(QObject* owner) : TQVInterfaceData(qvdsSNFeed, owner) {
    entitledCopy_ = false;
    LoadIndex();
    if (QVEngine()) {
        user_ = QVEngine()->SNUsername();
        password_ = QVEngine()->SNPassword();
    }
    try {
        CreateFeed();
    } catch (const std::exception&) {
        QVLog(QStringLiteral("SNConnect"), QStringLiteral("Exception!"));
        Platform::Boxes().Show(MessageKind::Error,
                               QStringLiteral("Error Connecting with Sharenet!"));
    }
}

TQVInterfaceSNet::~TQVInterfaceSNet() {
    delete feed_;
}

bool TQVInterfaceSNet::CreateFeed() {
    const QPointer<TQVInterfaceSNet> self(this);
    // Created without an owner: connecting processes events, and should this interface be
    // freed meanwhile, the new feed must not go with it half-made.
    auto* feed = new TQVSNetFeed(nullptr, password_, user_);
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
        QVLog(QStringLiteral("SN Reconnect"), QStringLiteral("Close"));
        delete feed_;  // unsubscribes, logs off and drops every record
        entitled_ = false;
        entitledCopy_ = false;
        if (CreateFeed()) {
            QVLog(QStringLiteral("SN Reconnect"), QStringLiteral("OK"));
        }
    } catch (const std::exception&) {
        QVLog(QStringLiteral("SN Reconnect"), QStringLiteral("Exception!"));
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
    if (TQVBarListener* source = feed_ ? feed_->DataSourceOf(handle) : nullptr) {
        source->BarsChanged(handle);
    }
}

int TQVInterfaceSNet::RequestHistory(const QString& source, const QString& symbol,
                                     TQVInterval interval, int bars) {
    try {
        if (!feed_) {
            return 0;
        }
        return feed_->RequestFeed(source.toUpper(), symbol.toUpper(), interval, bars);
    } catch (const std::exception& failure) {
        // This interface may have been freed while the download waited: touch nothing of it.
        QVLog(QStringLiteral("SNHistory"), QStringLiteral("RequestHistory Exception!"));
        QVLog(QStringLiteral("SNHistory"), QString::fromStdString(failure.what()));
        Platform::Boxes().Show(MessageKind::Error,
                               QStringLiteral("Error retrieving data history from Sharenet!"));
        return 0;
    }
}

void TQVInterfaceSNet::ReleaseFeed(int handle) {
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
    // Without an engine there is no data folder, and so no index.
    const QString path =
        QVEngine() ? QVEngine()->DataPath() + QStringLiteral("/SNIndex.xml") : QString();
    try {
        LoadIndexFile(path);
    } catch (const std::exception& failure) {
        QVLog(QStringLiteral("SNIndex"), QString::fromStdString(failure.what()));
        throw;
    }
}

void TQVInterfaceSNet::AttachDataSource(int handle, TQVBarListener* source) {
    if (feed_) {
        feed_->AttachDataSource(handle, source);
    }
}
