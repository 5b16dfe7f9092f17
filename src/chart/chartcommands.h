#pragma once

#include <QList>

#include "chart/chartpanes.h"
#include "data/barmodel.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;
class TQVColorBox;
class TQVCommandBar;
class TQVRangeSpinBox;
class TQVSymbolPicker;

// The command bars of a chart window and the items in them. The main window shows the bars'
// items in its own groups of the same names while the chart is the active one.
struct TQVChartCommands {
    // "Data": the symbol box, the data source menu, reload, export and close.
    TQVCommandBar* tbarData = nullptr;
    TQVSymbolPicker* cbSecurity = nullptr;
    QAction* btnDataSource = nullptr;
    // One button per kind of data source, exactly one down; only the feeds' are ever shown.
    QAction* btnSNFeed = nullptr;
    QAction* btnESignal = nullptr;
    QAction* btnMStock = nullptr;
    QAction* btnSNText = nullptr;
    QAction* btnSourceDefault = nullptr;
    // "Data Folder:": the folder a source of price files reads, shown for such sources only,
    // and the button that chooses another.
    QAction* itemDataPath = nullptr;
    QLineEdit* editDataPath = nullptr;
    QAction* btnDataPath = nullptr;
    QAction* btnDataRefresh = nullptr;
    QAction* btnDataExport = nullptr;
    QAction* btnClose = nullptr;

    // "Interval": one button per offered interval (exactly one down), the default-interval
    // button and the toggle that opens a new chart for the next chosen interval.
    TQVCommandBar* tbarInterval = nullptr;
    QActionGroup* intervalGroup = nullptr;
    QAction* intervalButtons[kIntervalCount] = {};
    QAction* btnIntervalDefault = nullptr;
    QAction* btnIntervalNew = nullptr;

    // "Chart Style": one button per price style (exactly one down, indexed by TQVPriceStyle)
    // and "Stairs", which is never enabled.
    TQVCommandBar* tbarStyle = nullptr;
    QActionGroup* styleGroup = nullptr;
    QAction* styleButtons[kPriceStyleCount] = {};
    QAction* btnStyleStairs = nullptr;

    // "Zoom" and "Scroll": the view's bar count and position, disabled until bars arrive.
    TQVCommandBar* tbarZoom = nullptr;
    QScrollBar* scrollPoints = nullptr;
    QLineEdit* editPoints = nullptr;
    QLabel* lblPoints = nullptr;
    TQVCommandBar* tbarScroll = nullptr;
    QDateTimeEdit* editDate = nullptr;
    QScrollBar* scrollDate = nullptr;

    // "Price Chart": colours, widths and visibility of the closing line, the candles, the
    // Fourier line and the volume bars.
    TQVCommandBar* tbarPriceEdit = nullptr;
    TQVColorBox* cbColorLine = nullptr;
    TQVRangeSpinBox* spinWidthLine = nullptr;
    TQVColorBox* cbColorCandleUp = nullptr;
    TQVColorBox* cbColorCandleDown = nullptr;
    TQVColorBox* cbColorFourier = nullptr;
    TQVRangeSpinBox* spinWidthFourier = nullptr;
    QAction* btnVisFourier = nullptr;
    TQVColorBox* cbColorVolume = nullptr;
    QAction* btnVisVolume = nullptr;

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

    // The source button of a kind of data source; nullptr for none.
    QAction* SourceButton(TQVDataSource source) const;

    // Builds the bars and their items, owned by owner.
    static TQVChartCommands Create(QWidget* owner);
    // Puts the tool switches and the back-test buttons on the "Chart Tools" bar, after the
    // indicators' sub-menu.
    void AddToolItems(QWidget* owner);
};
