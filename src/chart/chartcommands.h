#pragma once

#include <QList>

#include "data/barmodel.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;
class TQVCommandBar;

// The command bars of a chart window and the items in them. The main window shows the bars'
// items in its own groups of the same names while the chart is the active one.
struct TQVChartCommands {
    // "Data": the symbol box, the data source menu, reload and close.
    TQVCommandBar* tbarData = nullptr;
    QComboBox* cbSecurity = nullptr;
    QAction* btnDataSource = nullptr;
    // One button per kind of data source, exactly one down; only the feeds' are ever shown.
    QAction* btnSNFeed = nullptr;
    QAction* btnESignal = nullptr;
    QAction* btnMStock = nullptr;
    QAction* btnSNText = nullptr;
    QAction* btnSourceDefault = nullptr;
    QAction* btnDataRefresh = nullptr;
    QAction* btnClose = nullptr;

    // "Interval": one button per offered interval (exactly one down), the default-interval
    // button and the toggle that opens a new chart for the next chosen interval.
    TQVCommandBar* tbarInterval = nullptr;
    QActionGroup* intervalGroup = nullptr;
    QAction* intervalButtons[kIntervalCount] = {};
    QAction* btnIntervalDefault = nullptr;
    QAction* btnIntervalNew = nullptr;

    // "Zoom" and "Scroll": the view's bar count and position, disabled until bars arrive.
    TQVCommandBar* tbarZoom = nullptr;
    QScrollBar* scrollPoints = nullptr;
    QLineEdit* editPoints = nullptr;
    QLabel* lblPoints = nullptr;
    TQVCommandBar* tbarScroll = nullptr;
    QDateTimeEdit* editDate = nullptr;
    QScrollBar* scrollDate = nullptr;

    QList<TQVCommandBar*> Bars() const { return {tbarData, tbarInterval, tbarZoom, tbarScroll}; }
    // The source button of a kind of data source; nullptr for none.
    QAction* SourceButton(TQVDataSource source) const;

    // Builds the bars and their items, owned by owner.
    static TQVChartCommands Create(QWidget* owner);
};
