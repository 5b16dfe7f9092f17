#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "chart/qvindic.h"
#include "chart/qvindicbox.h"

// An owned list of indicator records, addressed by index. Add gives each record the next
// identifier (identifiers are never reused); Delete and Clear destroy records.
template <class Record>
class TQVIndicList {
  public:
    TQVIndicList() = default;
    TQVIndicList(const TQVIndicList&) = delete;
    TQVIndicList& operator=(const TQVIndicList&) = delete;
    ~TQVIndicList() { Clear(); }

    int Count() const { return static_cast<int>(items_.size()); }
    Record& Item(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    // Appends a new, unbuilt record and returns it.
    Record& Add() {
        items_.push_back(std::make_unique<Record>(nextId_++));
        return *items_.back();
    }
    // Destroys the record at index; nothing happens for an index out of range.
    void Delete(int index) {
        if (index < 0 || index >= Count()) {
            return;
        }
        // The record leaves the list before it is destroyed, so that the list never shows a
        // record half torn down.
        std::unique_ptr<Record> record = std::move(items_[static_cast<std::size_t>(index)]);
        items_.erase(items_.begin() + index);
    }
    // Destroys every record, the last first.
    void Clear() {
        while (!items_.empty()) {
            Delete(Count() - 1);
        }
    }
    // The index of record, or -1.
    int IndexOf(const TQVIndic* record) const {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].get() == record) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

  private:
    std::vector<std::unique_ptr<Record>> items_;
    int nextId_ = 0;
};

// The overlays of a chart.
class TQVIndics : public TQVIndicList<TQVIndic> {};
// The indicator boxes of a chart, top to bottom.
class TQVIndicBoxes : public TQVIndicList<TQVIndicBox> {};
