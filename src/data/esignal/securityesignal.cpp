/*
 * Keeps the handle records as unique pointers in a vector, so a record's address stays valid while
 * other records are added or removed. Lookups search linearly from the oldest record.
 */
#include "data/esignal/securityesignal.h"

#include <algorithm>

TQVSecurityESignal* TQVSecuritiesESignal::Find(int handle) const {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [handle](const auto& item) { return item->Handle == handle; });
    return found == items_.end() ? nullptr : found->get();
}

// Does not check for duplicates; a second record for a handle is hidden behind the first by Find
// and Remove.
TQVSecurityESignal& TQVSecuritiesESignal::Add(int handle) {
    items_.push_back(std::make_unique<TQVSecurityESignal>(handle));
    return *items_.back();
}

bool TQVSecuritiesESignal::Remove(int handle) {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [handle](const auto& item) { return item->Handle == handle; });
    if (found == items_.end()) {
        return false;
    }
    items_.erase(found);
    return true;
}
