#pragma once

#include <vector>

#include "data/feedtable.h"

// A feed table of one data interface, always on: what the command-line scan and the scanner's
// benchmark scan through.
class TQVOneFeedTable : public TQVFeedTable {
  public:
    explicit TQVOneFeedTable(TQVInterfaceData& data);

    const std::vector<TQVFeedTraits>& Feeds() const override { return feeds_; }
    TQVInterfaceData* Interface(TQVDataSource source) const override;
    bool Active(TQVDataSource source) const override;
    void SetActive(TQVDataSource, bool) override {}
    QString DataFolder(TQVDataSource) const override { return {}; }
    bool SetDataFolder(TQVDataSource, const QString&) override { return false; }

  private:
    TQVInterfaceData& data_;
    std::vector<TQVFeedTraits> feeds_;
};
