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
    // "Chart Templates": the template list and its commands, disabled until bars arrive.
    TQVCommandBar* tbarTemplates = nullptr;
    QComboBox* cbTemplates = nullptr;
    QAction* btnTemplateRefresh = nullptr;
    QAction* btnTemplateDefault = nullptr;
    QAction* btnTemplateSave = nullptr;
    QAction* btnTemplateDelete = nullptr;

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

    // The items of a kind in the "Indicators" and the change menu; nullptr when not offered.
    QAction* AddItem(int code) const { return addItems.value(code); }
    QAction* ChangeItem(int code) const { return changeItems.value(code); }

    // Builds the bars and their items, owned by owner.
    static TQVChartCommands Create(QWidget* owner);
};
