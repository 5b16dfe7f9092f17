/*
 * Look-ups and fallbacks over the abstract feed rows, each a linear scan of Feeds() in table
 * order; choosing a data folder goes through the platform picker and then SetDataFolder.
 */
#include "data/feedtable.h"

#include "base/platform/platform.h"

const TQVFeedTraits* TQVFeedTable::Traits(TQVDataSource source) const {
    for (const TQVFeedTraits& feed : Feeds()) {
        if (feed.source == source) {
            return &feed;
        }
    }
    return nullptr;
}

bool TQVFeedTable::AnyActive() const {
    for (const TQVFeedTraits& feed : Feeds()) {
        if (Active(feed.source)) {
            return true;
        }
    }
    return false;
}

TQVDataSource TQVFeedTable::SourceFallback(TQVDataSource preferred) const {
    // A source with no row is kept as asked, like an active one. Example: if the preferred feed is
    // off and only the second row is active, the second row's source is returned.
    if (!Traits(preferred) || Active(preferred)) {
        return preferred;
    }
    for (const TQVFeedTraits& feed : Feeds()) {
        if (Active(feed.source)) {
            return feed.source;
        }
    }
    return qvdsNone;
}

bool TQVFeedTable::ChooseDataFolder(TQVDataSource source) {
    const QString chosen = Platform::Picker().Pick(
        QStringLiteral("Choose the Data Folder of the ") + DataSourceName(source),
        DataFolder(source));
    // An empty pick counts as a cancel, and SetDataFolder is then not called.
    return !chosen.isEmpty() && SetDataFolder(source, chosen);
}
