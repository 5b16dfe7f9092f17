/*
 * Neutral defaults for the data interface: history calls give no handle, no bars and an empty bar.
 * LoadIndex turns the loading mark on and SetIndexEntries turns it off around a subclass's
 * listing.
 */
#include "data/interfacedata.h"

#include <utility>

std::bitset<kIntervalCount> IntradayIntervals() {
    std::bitset<kIntervalCount> intervals;
    // Relies on the minute intervals lying contiguously from qviMin1 to qviMin300 in the enum;
    // both ends are set.
    for (int interval = qviMin1; interval <= qviMin300; ++interval) {
        intervals.set(interval);
    }
    return intervals;
}

TQVInterfaceData::TQVInterfaceData(TQVFeedTraits traits, QObject* owner)
    : QObject(owner), traits_(std::move(traits)) {}

TQVInterfaceData::~TQVInterfaceData() = default;

int TQVInterfaceData::RequestHistory(const QString&, const QString&, TQVInterval, int) {
    return 0;
}

void TQVInterfaceData::ReleaseFeed(int) {}

bool TQVInterfaceData::IsHistoryReady(int) {
    return false;
}

int TQVInterfaceData::GetNumBars(int) {
    return 0;
}

void TQVInterfaceData::GetBar(int, int, PriceBar& bar) {
    // Overwrites every field, so a caller never reads values left over from an earlier bar.
    bar = PriceBar{};
}

std::bitset<kIntervalCount> TQVInterfaceData::SymbolIntervals(const TQVSymbolEntry&) {
    return traits_.intervals;
}

std::unique_ptr<TQVHistoryReader> TQVInterfaceData::HistoryReader(const QString&, const QString&,
                                                                  TQVInterval, int) {
    return nullptr;
}

void TQVInterfaceData::SetIndexEntries(std::vector<TQVSymbolEntry> entries) {
    indexEntries_ = std::move(entries);
    indexLoading_ = false;
}

void TQVInterfaceData::LoadIndex() {
    indexLoading_ = true;
    indexEntries_.clear();
}
