#pragma once

#include <QList>

#include "chart/chartpanes.h"
#include "data/barmodel.h"

class QAction;
class QComboBox;
class QWidget;
class TQVColorBox;
class TQVCommandBar;
class TQVRangeSpinBox;

// The command bars of a chart window and the items in them. The main window shows the bars'
// items in its own groups of the same names while the chart is the active one.
struct TQVChartCommands {
    // "Chart Tools": the controllers' items, the "Indicators" sub-menu first.
    TQVCommandBar* tbarTools = nullptr;

    // Chart tools and back test
    // "Chart Tools" (after the "Indicators" sub-menu): the tool switches, then the back-test
    // buttons (disabled until a back test can start).
    QAction* btnToolTrendLine = nullptr;
    QAction* btnToolCursor = nullptr;
    QAction* btnToolDataPanel = nullptr;
    QAction* btnToolMagnify = nullptr;
    QAction* btnBackTestStart = nullptr;
    QAction* btnBackTestStep = nullptr;
    QAction* btnBackTestPlay = nullptr;
    QAction* btnBackTestStop = nullptr;
    // "Trend Line": the pane of the line being drawn, adding and removing, and the selected
    // line's colour and width.
    TQVCommandBar* tbarTrendLine = nullptr;
    QComboBox* cbAxisTrendLine = nullptr;
    QAction* btnAddTrendLine = nullptr;
    QAction* btnRemoveTrendLine = nullptr;
    TQVColorBox* cbColorTrendLine = nullptr;
    TQVRangeSpinBox* spinWidthTrendLine = nullptr;
    // "Crosshair Cursor": the crosshair's pane, pen, style and whether it follows the mouse.
    TQVCommandBar* tbarCrosshair = nullptr;
    QComboBox* cbAxisCrosshair = nullptr;
    QAction* btnCrosshairHide = nullptr;
    TQVColorBox* cbColorCrosshair = nullptr;
    TQVRangeSpinBox* spinWidthCrosshair = nullptr;
    QComboBox* cbCrosshairStyle = nullptr;
    QAction* btnCrosshairMouse = nullptr;
    // "Magnifier": no items.
    TQVCommandBar* tbarMagnifier = nullptr;

    // Builds the bars and their items, owned by owner.
    static TQVChartCommands Create(QWidget* owner);
    // Puts the tool switches and the back-test buttons on the "Chart Tools" bar, after the
    // indicators' sub-menu.
    void AddToolItems(QWidget* owner);
};
