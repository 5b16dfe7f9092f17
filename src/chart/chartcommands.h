#pragma once

#include <QHash>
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
class QMenu;
class QScrollBar;
class QWidget;
class QWidgetAction;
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

    // "Chart Templates": the template list and its commands, disabled until bars arrive.
    TQVCommandBar* tbarTemplates = nullptr;
    QComboBox* cbTemplates = nullptr;
    QAction* btnTemplateRefresh = nullptr;
    QAction* btnTemplateDefault = nullptr;
    QAction* btnTemplateSave = nullptr;
    QAction* btnTemplateDelete = nullptr;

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

    // Indicator management
    // "Chart Tools": the "Indicators" sub-menu, which adds an indicator of the item's kind (the
    // item's data is the kind's code), one item for each kind the table offers. The tools' and
    // the back test's controllers put their items after it.
    TQVCommandBar* tbarTools = nullptr;
    QAction* subIndicatorAdd = nullptr;
    QHash<int, QAction*> addItems;
    // The menu of a box's label: replaces the box's indicator by one of the item's kind.
    QMenu* popupIndicators = nullptr;
    QHash<int, QAction*> changeItems;

    // "Indicator": the chart's indicators (overlays, then boxes) and the editors every kind
    // shares; the kinds' own editors are in groups of their own (TQVKindEditorBars).
    TQVCommandBar* tbarIndicatorEdit = nullptr;
    QComboBox* cbIndics = nullptr;
    QWidgetAction* itemPeriodIndic = nullptr;  // shown for the kinds edited there
    QLabel* lblPeriodIndic = nullptr;          // "Period:", or "Cycles:" for Trendic
    TQVRangeSpinBox* spinPeriodIndic = nullptr;
    TQVColorBox* cbColorIndic = nullptr;
    TQVRangeSpinBox* spinWidthIndic = nullptr;
    QAction* btnVisIndic = nullptr;
    QAction* btnRemoveIndic = nullptr;
    QAction* btnVisAllIndics = nullptr;

    QList<TQVCommandBar*> Bars() const {
        return {tbarData,   tbarInterval,  tbarStyle, tbarTemplates,    tbarZoom,
                tbarScroll, tbarPriceEdit, tbarTools, tbarIndicatorEdit};
    }
    // The items of a kind in the "Indicators" and the change menu; nullptr when not offered.
    QAction* AddItem(int code) const { return addItems.value(code); }
    QAction* ChangeItem(int code) const { return changeItems.value(code); }
    // The source button of a kind of data source; nullptr for none.
    QAction* SourceButton(TQVDataSource source) const;

    // Builds the bars and their items, owned by owner.
    static TQVChartCommands Create(QWidget* owner);
};
