#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

#include "chart/kindeditorbars.h"
#include "chart/qvindicator.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QWidget;
class QWidgetAction;
class TfrmChart;
class TQVChartEnvironment;
class TQVChartHost;
class TQVColorBox;
class TQVCommandBar;
class TQVIndic;
class TQVIndicBox;
class TQVIndicatorEditors;
class TQVIndicatorKind;
class TQVRangeSpinBox;
class TQVSeries;

// The indicator commands of a chart window.
struct TQVIndicatorCommands {
    // The "Indicators" sub-menu, the first item on the "Chart Tools" bar: adds an indicator of
    // the item's kind (the item's data is the kind's code), one item for each kind the table
    // offers.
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

    // Builds the menus and the bar, owned by owner; the "Indicators" sub-menu goes on tools.
    static TQVIndicatorCommands Create(TQVCommandBar* tools, QWidget* owner);
};

// The indicators of a chart window: building a record from a definition, adding and changing
// indicators, the indicator list and its selection, the editor groups shown for the selected
// kind, clicks on box labels and overlay lines, and the window's quick links. The records are
// the chart model's; the definitions they were built from live here until they are cleared.
class TQVIndicatorsController : public QObject {
    Q_OBJECT
  public:
    // Makes the commands, the "Indicators" sub-menu on the window's "Chart Tools" bar first.
    // Chart, host and environment outlive the controller.
    TQVIndicatorsController(TfrmChart& chart, TQVChartHost& host, TQVChartEnvironment& env);
    ~TQVIndicatorsController() override;

    const TQVIndicatorCommands& Commands() const { return cmd_; }
    // The editors of the kinds that have groups of their own.
    const TQVKindEditorBars& KindEditors() const;

    // A box or an overlay built from def on the chart, its line fed by the candles. def must
    // outlive the record.
    TQVIndicBox& AddBoxRecord(TQVIndicator& def);
    TQVIndic& AddOverlayRecord(TQVIndicator& def);
    // Removes every indicator and its definition.
    void Clear();
    // Clears the indicators and draws those of definitions; the records whose hidden entry is
    // true start hidden.
    void Draw(const TQVIndicators& definitions, const std::vector<bool>& hidden);
    // Adds an indicator of a kind (an IndicatorType code) with the kind's defaults and selects it.
    void AddIndicator(int code);
    // Replaces the indicator of the box at ChangeTarget by one of a kind, with its defaults.
    void ChangeIndicator(int code);
    // The box whose label was clicked last; -1 for none.
    int ChangeTarget() const { return changeTarget_; }
    // Removes the selected record.
    void RemoveSelected();

    // Lists the overlays and then the boxes in cbIndics and selects entry index (none when the
    // list is empty), which runs SelectIndicator.
    void RebuildIndicatorList(int index);
    // Shows the editors of the list's selected record.
    void SelectIndicator();
    void UpdateIndicatorEditors();
    // Selects the list entry whose text is title; false when there is none.
    bool SelectEntryTitled(const QString& title);
    // The selected record: Indics()[SelectedIndex()] or Boxes()[SelectedIndex()]; -1 for none.
    bool SelectedIsOverlay() const { return selectedIsOverlay_; }
    int SelectedIndex() const { return selectedIndex_; }
    // The selected record, or nullptr; with kind, only a record of that kind.
    TQVIndic* SelectedRecord() const;
    TQVIndic* SelectedRecord(const TQVIndicatorKind& kind) const;
    // The list entry of the selected record; -1 for none.
    int SelectedEntry() const;
    // A click on an overlay line selected it (the background click that follows reads it).
    bool OverlayClicked() const { return overlayClicked_; }
    // Whether the click was on an overlay line, which it then forgets.
    bool TakeOverlayClick();

    // Shows or hides one of the frame's indicator groups for this chart; Activated shows them
    // again as this chart left them.
    void ShowIndicatorGroup(const QString& name, bool shown);
    // The window became the active chart: the quick links, and the indicator groups as this
    // chart left them.
    void Activated();
    // Takes the window's links out of the frame's quick-access bar (Activated puts them there).
    void RemoveQuickLinks();
    // The "Indicators" sub-menu is enabled once bars arrive.
    void EnableCommands(bool enabled);

  private:
    void Connect();
    void BoxLabelClicked(TQVIndicBox* box);
    void OverlayLineClicked(const TQVSeries* line);
    void RestoreIndicatorGroups();
    void AddQuickLinks();

    TfrmChart& chart_;
    TQVChartHost& host_;
    TQVChartEnvironment& env_;
    TQVIndicatorCommands cmd_;
    TQVIndicators definitions_;
    int changeTarget_ = -1;
    // The selection, and the frame groups this chart shows.
    bool selectedIsOverlay_ = false;
    int selectedIndex_ = -1;
    bool overlayClicked_ = false;
    QHash<QString, bool> indicatorGroups_;
    QList<QPointer<QAction>> quickLinks_;
    std::unique_ptr<TQVIndicatorEditors> editors_;
};
