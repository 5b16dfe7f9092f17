#pragma once

#include <memory>
#include <vector>

#include "data/interfacedata.h"

// The record of one history handle that a series data source has attached to.
struct TQVSecurityESignal {
    explicit TQVSecurityESignal(int handle) : Handle(handle) {}

    int Handle;
    TQVBarListener* DataSource = nullptr;
};

// The records of the live handles, in the order they were added.
class TQVSecuritiesESignal {
  public:
    // The first record of the handle, or nullptr.
    TQVSecurityESignal* Find(int handle) const;
    TQVSecurityESignal& Add(int handle);
    // Deletes the first record of the handle; false when there is none.
    bool Remove(int handle);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }

  private:
    std::vector<std::unique_ptr<TQVSecurityESignal>> items_;
};
