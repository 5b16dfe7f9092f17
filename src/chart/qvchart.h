#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <bitset>
#include <memory>
#include <optional>
#include <utility>

#include "chart/chartcommands.h"
#include "chart/chartenvironment.h"
#include "chart/charthost.h"
#include "chart/chartmodel.h"
#include "chart/chartpanes.h"
#include "chart/chartstate.h"
#include "chart/kindeditorbars.h"
#include "chart/qvindicator.h"
#include "chart/qvindics.h"
#include "chart/qvtemplate.h"
#include "data/barmodel.h"

class QAction;
class TQVBackTestController;
class TQVBusyIndicator;
class TQVInterfaceData;
class TQVPlot;
class TQVSeries;
class TQVSeriesDataSource;
class TQVToolsController;
struct TQVCsvOptions;
struct TQVSymbolEntry;

// The data-source event a chart window acts on after its next draw.
enum class TQVPendingEvent : int {
    None = 0,
    HistoryLoaded = 1,
    BarAdded = 2,
    BarChanged = 3,
    Resized = 4,
    BackTestLoaded = 6,
};

// A chart window: one security at one bar interval from one data source, shown as a child
// window of its host, the main window. It registers in the host's Charts list and tab strip,
// keeps its captions there, and offers its commands to the host's groups of the same names
// while it is the active chart. It reaches the feeds and the user's defaults through its
// environment, and never asks which feed it talks to.
//
// It owns its chart (chartQV) with the candle, closing-line, volume and Fourier series, the
// series data source that fills them, its template and its indicator records. Data-source
// events are only recorded (PendingEvent) and acted on once the chart has drawn them, through
// a 10 ms one-shot timer. The window's behaviour is spread over files named after it:
// qvchart.cpp (life cycle), chartsource.cpp (source, symbol, interval), charthistory.cpp
// (history and events), chartview.cpp (price styles and view range), chartpanes.cpp (pane
// logic), charttemplates.cpp (templates), chartindicators.cpp (indicator records),
// chartexport.cpp (export). Controllers own the command groups that have their own:
// TQVToolsController (drawing and reading aids) and TQVBackTestController (back-test replay).
class TfrmChart : public QMdiSubWindow, private TQVKindEditTarget {
    Q_OBJECT
  public:
    // Host and environment outlive the window.
    TfrmChart(TQVChartHost& host, TQVChartEnvironment& env);
    ~TfrmChart() override;

    // State.
    TQVDataSource SourceKind() const { return sourceKind_; }
    TQVInterval Interval() const { return interval_; }
    const QString& Symbol() const { return symbol_; }
    const QString& SecurityName() const { return securityName_; }
    const QString& SecuritySource() const { return securitySource_; }
    QString ChartTitle() const;
    const QString& TitleText() const { return titleText_; }
    const QString& TabText() const { return tabText_; }
    const QString& CaptionText() const { return captionText_; }
    // The last status text this window wrote; the frame shows it while the window is active.
    const QString& StatusText() const { return statusText_; }
    TQVPendingEvent PendingEvent() const { return pendingEvent_; }
    bool RebuildIndicators() const { return rebuildIndicators_; }
    bool IsBusy() const;  // waiting for a history

    // Parts.
    const TQVChartCommands& Commands() const { return cmd_; }
    QList<TQVCommandBar*> CommandBars() const;
    // The editors of the kinds that have groups of their own.
    const TQVKindEditorBars& KindEditors() const { return *kindEditors_; }
    TQVPlot& Chart() const { return *chartQV_; }
    const TQVChartSeries& ChartSeries() const { return series_; }
    TQVSeriesDataSource& DataSource() const { return *dataSource_; }
    const TQVTemplate& Template() const { return *template_; }
    const QString& TemplateFile() const { return templateFile_; }
    TQVIndics& Indics() { return model_.Overlays(); }
    TQVIndicBoxes& Boxes() { return model_.Boxes(); }
    const TQVChartPanes& Panes() const { return panes_; }
    TQVToolsController& Tools() const { return *tools_; }
    TQVBackTestController& BackTest() const { return *backTest_; }

    // Data source, symbol and interval (chartsource.cpp).
    void SelectSource(TQVDataSource kind);
    void RefreshSymbolList();
    void SelectSymbol(const QString& text);
    void SelectInterval(TQVInterval interval);
    // Puts text into the symbol box as if the user had entered it.
    void EnterSymbol(const QString& text);

    // History and data-source events (charthistory.cpp).
    void ResetChart(bool rebuild);
    // Requests the history again; indicators stay and are recomputed.
    void ReloadChart();
    // Clears the indicators and builds them and the price settings anew from the template.
    void RebuildFromTemplate();
    void LoadHistory();
    void EnableCommands(bool enabled);
    void SetChartTitle(const QString& text);
    // Acts on the pending data-source event (what tmrUpdate does when it fires).
    void ProcessPendingEvent();

    // Price styles and view range (chartview.cpp).
    int PriceStyle() const { return model_.Look().priceStyle; }
    bool CandleActive() const { return view_.candleActive; }
    bool FourierVisible() const { return model_.Look().fourierVisible; }
    bool VolumeVisible() const { return model_.Look().volumeVisible; }
    bool ViewEnabled() const { return viewEnabled_; }
    TQVSeries* PriceSeries() const;
    void SelectStyle(int style);
    void UseCandles(bool candles);
    void UpdateView();
    void RefitRanges();
    void SyncDateEditor();
    void ApplyAutoZoom();
    void SetVolumeVisible(bool visible);
    void SetFourierVisible(bool visible);
    // Zooms by steps (negative: in) keeping the bar at x value x where it is.
    void ZoomAround(double x, int steps);
    // Moves the view by bars (negative: back in time).
    void ScrollBars(int bars);
    // The index of the price series' point the view ends at; -1 without points.
    int ShownBarIndex() const;

    // Pane logic on this window's panes (chartpanes.cpp holds the rules).
    QList<TQVPaneBox> PaneBoxes() const;
    void LayoutPanes();
    void FitPricePane();
    void FitVolumePane();
    void FitBoxPanes();
    int VisibleCount() const;
    void UpdateMargins();
    void PlaceLabels();

    // Indicator records (chartindicators.cpp): a box or an overlay built from def on the chart,
    // its line fed by the candles. def must outlive the record.
    TQVIndicBox& AddBoxRecord(TQVIndicator& def);
    TQVIndic& AddOverlayRecord(TQVIndicator& def);
    // The box whose label was clicked last; -1 for none.
    int ChangeTarget() const { return changeTarget_; }

    // Indicator management (chartindicators.cpp, chartindicatoreditors.cpp)
    // Adds an indicator of a kind (an IndicatorType code) with the kind's defaults and selects it.
    void AddIndicator(int code);
    // Replaces the indicator of the box at ChangeTarget by one of a kind, with its defaults.
    void ChangeIndicator(int code);
    // Lists the overlays and then the boxes in cbIndics and selects entry index (none when the
    // list is empty), which runs SelectIndicator.
    void RebuildIndicatorList(int index);
    // Shows the editors of the list's selected record.
    void SelectIndicator();
    void UpdateIndicatorEditors();
    // The selected record: Indics()[SelectedIndex()] or Boxes()[SelectedIndex()]; -1 for none.
    bool SelectedIsOverlay() const { return selectedIsOverlay_; }
    int SelectedIndex() const { return selectedIndex_; }
    // A click on an overlay line selected it (the background click that follows reads it).
    bool OverlayClicked() const { return overlayClicked_; }
    // Whether an overlay line took the click the background reports now; clears it.
    bool TakeOverlayClick() { return std::exchange(overlayClicked_, false); }
    // Selects the list entry whose text is title; false when there is none.
    bool SelectEntryTitled(const QString& title);
    // Takes the window's links out of the frame's quick-access bar (Activated puts them there).
    void RemoveQuickLinks();

    // Templates (charttemplates.cpp).
    void SelectTemplate(const QString& file);
    void ListTemplates();
    void ApplyTemplate();
    // Saves the chart's layout as "<name>.xml" and selects it; false when the save failed.
    bool SaveTemplateAs(const QString& name);
    // The template commands, as their buttons run them.
    void TemplateChosen(int index);
    void MakeTemplateDefault();
    void DeleteTemplate();
    void SaveTemplate();

    // Export (chartexport.cpp).
    bool ExportCsv(const QString& fileName, const TQVCsvOptions& options, QString* error = nullptr);
    QString CsvText(const TQVCsvOptions& options) const;
    void ShowExport();

    // The main window calls this each time the window becomes the active chart.
    void Activated();

    // The workspace (chartworkspace.cpp): what the window is stored as when the program
    // closes, and reopening it at the next start.
    TQVChartState StoredState() const;
    // Before a stored chart is given its source: its template, and the view to restore.
    void PrepareRestore(const TQVChartState& state);
    // Restores the prepared view once the history has been shown: now when it has, else when
    // the window has acted on it.
    void RestoreView();
    // Whether the source lists the symbol; false while the source is off.
    bool SymbolListed(const QString& symbol) const;
    // Shows the window empty with the reason it cannot show state, which it is stored as until
    // the user gives it another source or symbol.
    void HoldState(const TQVChartState& state, const QString& reason);
    // Waiting for a history, or holding one not yet acted on.
    bool IsLoading() const;

    // Frame bars and tabs change only for the active chart: a chart replaying in the
    // background leaves the active chart's editors alone.
    void ShowFrameBar(const QString& name, bool shown);
    void ActivateFrameTab(const QString& caption);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Life cycle (qvchart.cpp).
    void BuildChart();
    void ConnectCommands();
    void ConnectViewCommands();
    void ConnectTemplateCommands();
    void FirstShown();

    // chartsource.cpp
    void UpdateIntervalButtons();
    void EnableIntervals(const std::bitset<kIntervalCount>& offered);
    // wanted when offered, else the default interval when offered, else the finest offered.
    TQVInterval OfferedInterval(TQVInterval wanted,
                                const std::bitset<kIntervalCount>& offered) const;
    void CheckIntervalButton();
    void UpdateDefaultIntervalButton();
    void UpdatePointsLabel();
    TQVInterfaceData* SourceInterface() const;
    bool FindEntry(const QString& symbol, TQVSymbolEntry& entry) const;
    void ShowSymbolEntries(const TQVInterfaceData& index);

    // charthistory.cpp
    void ConnectDataSource();
    void BeforeEvent();
    void AfterEvent(TQVPendingEvent event);
    void PriceSeriesDrawn();
    void ChartResized();
    void PrepareView(const QString& status);
    void HistoryFailed();
    // The chart holds no bars: nothing of a previous history stays in the view, the date editor,
    // the last-price label or the data panel.
    void ShowNoBars();
    void UpdateCaptions();
    void SetStatus(const QString& text);
    // Keeps what the data source says of the history, which the status line shows at rest.
    void TakeHistoryNote();
    void SetBusy(bool busy);
    QString LastText() const;

    // chartview.cpp
    void ScrollDateChanged();
    void ScrollPointsChanged();
    void PointsEntered();
    void DateEntered();
    void ApplyView(int lastShown, int points);
    // The series draw the model's pens and colours.
    void FollowLook();
    void UpdatePriceEditors();
    // What the panes fit and lay out by: the view with the model's style and shown parts.
    TQVViewState ViewState() const;
    void WheelTurned(QPoint point, int steps);
    void DragScroll(QPoint from, QPoint to, bool first);

    // charttemplates.cpp
    void LoadTemplateFile(const QString& file);
    // Loads file into the template; false, after telling the user, when it cannot be read.
    bool ReadTemplate(const QString& file);
    // The other open charts list the template folder anew.
    void RefreshOtherTemplateLists();
    void UpdateTemplateDefaultButton();
    QString SelectedTemplateFile() const;
    void ClearIndicators();

    // chartindicators.cpp
    void BoxLabelClicked(TQVIndicBox* box);

    // Indicator management (chartindicators.cpp, chartindicatoreditors.cpp)
    void ConnectIndicatorCommands();
    void ConnectKindEditors();
    void AddQuickLinks();
    // The selected record, or nullptr; with kind, only a record of that kind.
    TQVIndic* SelectedRecord() const;
    TQVIndic* SelectedRecord(const TQVIndicatorKind& kind) const;
    // The list entry of the selected record; -1 for none.
    int SelectedEntry() const;
    void OverlayLineClicked(const TQVSeries* line);
    // Shows or hides one of the frame's indicator groups for this chart; Activated shows them
    // again as this chart left them.
    void ShowIndicatorGroup(const QString& name, bool shown);
    void RestoreIndicatorGroups();
    // After an edit of the selected record's settings: its list entry shows the line's title and
    // the pane it is drawn on fits its values.
    void SettingsEdited(TQVIndic& record);
    void SetPeriodIndic(int value);
    void ToggleSelectedVisible();
    void RemoveSelected();
    void ToggleAllBoxes();
    // The general pen editors: the line's pen, and the companions that follow it.
    void EditMainPen(const std::function<void(TQVPen&)>& change);
    // What the kinds' editors act on.
    const TQVIndicator* SelectedSettings(const TQVIndicatorKind& kind) const override;
    void Edit(const TQVIndicatorKind& kind, const Change& change, TQVEditScope scope) override;
    void EditPens(const TQVIndicatorKind& kind, const Change& change) override;
    void ToggleCompanion(const TQVIndicatorKind& kind, TQVCompanion which) override;

    TQVChartHost& host_;
    TQVChartEnvironment& env_;
    TQVChartCommands cmd_;
    TQVPlot* chartQV_ = nullptr;
    TQVChartSeries series_;
    TQVChartPanes panes_;
    TQVSeriesDataSource* dataSource_ = nullptr;
    TQVBusyIndicator* busy_ = nullptr;
    QTimer tmrUpdate_;

    // The look of the price pane and the indicator records, which templates and the workspace
    // are written from; the definitions the records were built from live until the records are
    // cleared (the template's own are replaced when another file is loaded).
    TQVChartModel model_;
    TQVIndicators definitions_;
    int changeTarget_ = -1;
    // Indicator management: the selection, and the frame groups this chart shows.
    bool selectedIsOverlay_ = false;
    int selectedIndex_ = -1;
    bool overlayClicked_ = false;
    QHash<QString, bool> indicatorGroups_;
    TQVKindEditorBars* kindEditors_ = nullptr;
    QList<QPointer<QAction>> quickLinks_;
    std::unique_ptr<TQVTemplate> template_;
    QString templateFile_;
    // The template file cannot be read: another template draws in its place.
    bool templateStandIn_ = false;

    bool shown_ = false;
    bool activationPending_ = false;
    bool firstShow_ = false;
    TQVPendingEvent pendingEvent_ = TQVPendingEvent::None;
    bool resizePending_ = false;
    bool rebuildIndicators_ = false;
    TQVDataSource sourceKind_ = qvdsSNFeed;
    QString symbol_;
    QString securityName_;
    QString securitySource_;
    // Keeps the symbol list in step with the index of the source it shows.
    QMetaObject::Connection indexChanged_;
    TQVInterval interval_ = qviMin60;
    QString titleText_;
    QString tabText_;
    QString captionText_;
    QString statusText_;
    QString historyNote_;

    // The view: which price series draws and the last bar shown. The style and the shown parts
    // are the model's (ViewState gives the panes both).
    TQVViewState view_;
    bool viewEnabled_ = false;
    QColor upCandleColor_ = Qt::white;
    bool dragging_ = false;
    int dragStartPosition_ = 0;
    double dragPixelsPerBar_ = 0;

    // The workspace: the view to restore (applied once armed and the history is shown), and
    // the state held by a window that cannot show it.
    void TryRestoreView();
    std::vector<TQVStoredIndicator> StoredIndicators() const;
    std::vector<TQVStoredTrendLine> StoredTrendLines() const;
    // The indicators a reopened chart draws in place of its template's, once.
    std::optional<std::vector<TQVStoredIndicator>> TakeRestoredIndicators();
    void RestoreTrendLines(const std::vector<TQVStoredTrendLine>& lines);
    std::optional<TQVChartState> restore_;
    bool restoreArmed_ = false;
    std::optional<TQVChartState> held_;

    // The command groups with controllers of their own, made in this order after the chart.
    std::unique_ptr<TQVToolsController> tools_;
    std::unique_ptr<TQVBackTestController> backTest_;
};
