#pragma once

#include <memory>
#include <vector>

#include "data/interfacedata.h"
#include "data/notifythrottle.h"

// The record of one history handle that a series data source has attached to.
struct TQVSecurityESignal {
    TQVSecurityESignal(int handle, quint32 rtdMs) : Handle(handle), Throttle(rtdMs) {}

    int Handle;
    TQVBarListener* DataSource = nullptr;
    // Bars-changed events for this handle closer together than RTD are dropped.
    TQVNotifyThrottle Throttle;
};

// The records of the live handles, in the order they were added.
class TQVSecuritiesESignal {
  public:
    // The first record of the handle, or nullptr.
    TQVSecurityESignal* Find(int handle) const;
    TQVSecurityESignal& Add(int handle, quint32 rtdMs);
    // Deletes the first record of the handle; false when there is none.
    bool Remove(int handle);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }

  private:
    std::vector<std::unique_ptr<TQVSecurityESignal>> items_;
};
