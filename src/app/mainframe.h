#pragma once

#include <QString>

#include <cstdint>

// How the main window arranges its chart windows; stored as the user's layout default.
enum class LayoutMode : uint8_t { Standard, AutoMax, AutoTile };

// State of a feed's status indicator in the main window.
enum class FeedState { Off, Ready, Activity, Failed };

// What the engine and the data interfaces ask of the main window. The main window registers
// itself once it exists; until then (and in tests without one) the calls go nowhere.
class TQVMainFrame {
  public:
    virtual ~TQVMainFrame() = default;
    virtual void SetSNState(FeedState state) = 0;
    virtual void SetESState(FeedState state) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetSharenetSettingsVisible(bool visible) = 0;
    virtual void ReloadSharenetCharts() = 0;
};

TQVMainFrame* QVMainFrame();
void SetQVMainFrame(TQVMainFrame* frame);

// Null-safe forwarding for callers that do not care whether a main window exists.
namespace MainFrame {
void SetSNState(FeedState state);
void SetESState(FeedState state);
void SetStatusText(const QString& text);
}  // namespace MainFrame
