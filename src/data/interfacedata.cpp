#include "data/interfacedata.h"

TQVInterfaceData::TQVInterfaceData(TQVDataSource kind, QObject* owner)
    : QObject(owner), kind_(kind) {}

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
    bar = PriceBar{};
}

void TQVInterfaceData::LoadIndex() {
    indexLoading_ = true;
    indexEntries_.clear();
}
