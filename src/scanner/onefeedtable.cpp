/*
 * A feed table over one interface: a source is active, and has that interface, exactly when it is
 * the interface's own kind.
 */
#include "scanner/onefeedtable.h"

TQVOneFeedTable::TQVOneFeedTable(TQVInterfaceData& data) : data_(data), feeds_{data.Traits()} {}

TQVInterfaceData* TQVOneFeedTable::Interface(TQVDataSource source) const {
    return Active(source) ? &data_ : nullptr;
}

bool TQVOneFeedTable::Active(TQVDataSource source) const {
    return source == data_.DataSourceKind();
}
