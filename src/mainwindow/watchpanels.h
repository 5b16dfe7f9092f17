#pragma once

class QMainWindow;
class QDockWidget;

// The "Watchlist" and "SuperScan" dock panels. They are part of the window but not in use: their
// grids show empty record sets and the main window keeps them hidden.
struct TQVWatchPanels {
    QDockWidget* watchlist = nullptr;
    QDockWidget* superScan = nullptr;

    static TQVWatchPanels Create(QMainWindow* window);
    void Hide();
};
