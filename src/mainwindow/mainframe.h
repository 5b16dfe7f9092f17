#pragma once

#include <QString>

#include <cstdint>

#include "data/barmodel.h"
#include "data/feedstate.h"

// How the main window arranges its chart windows; stored as the user's layout default.
enum class LayoutMode : uint8_t { Standard, AutoMax, AutoTile };

// What the engine asks of the main window, which registers itself with the engine once it
// exists (TQVMainEnvironment::SetMainFrame); until then the engine's calls go nowhere.
class TQVMainFrame {
  public:
    virtual ~TQVMainFrame() = default;
    // The status light of a data source.
    virtual void SetFeedState(TQVDataSource source, FeedState state) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // The group holding the user name and password a data source logs in with.
    virtual void SetLoginVisible(TQVDataSource source, bool visible) = 0;
    // Reloads the charts of a data source one after the other, pausing after each.
    virtual void ReloadCharts(TQVDataSource source) = 0;
};
