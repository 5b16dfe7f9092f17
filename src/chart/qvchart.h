#pragma once

#include <QColor>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <bitset>
#include <memory>
#include <optional>

#include "chart/chartcommands.h"
#include "chart/chartenvironment.h"
#include "chart/charthost.h"
#include "chart/chartmodel.h"
#include "chart/chartpanes.h"
#include "chart/chartstate.h"
#include "chart/indicatorscontroller.h"
#include "chart/qvindicator.h"
#include "chart/qvindics.h"
#include "chart/qvtemplate.h"
#include "chart/templatescontroller.h"
#include "data/barmodel.h"

class TQVAnnotation;
class TQVBusyIndicator;
class TQVCursorTool;
class TQVLineTool;
class TQVMagnifier;
class TQVProjectionScorePanels;
class TQVInterfaceData;
class TQVPlot;
class TQVSeries;
class TQVSeriesDataSource;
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

// What a drag on the chart does beside scrolling: nothing, or drawing a trend line.
enum class TQVToolMode : int {
    None = 0,
    TrendLine = 2,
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
// logic), charttools.cpp and charttrendlines.cpp (drawing and reading aids) and
// chartbacktest.cpp (back-test replay); its indicators (TQVIndicatorsController) and its
// templates and export (TQVTemplatesController) are controllers of their own.
class TfrmChart : public QMdiSubWindow {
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
    // The command bars in the order of the frame's groups, then the kinds' editor groups.
    QList<TQVCommandBar*> CommandBars() const;
    TQVIndicatorsController& Indicators() const { return *indicators_; }
    TQVTemplatesController& Templates() const { return *templates_; }
    // The editors of the kinds that have groups of their own.
    const TQVKindEditorBars& KindEditors() const { return indicators_->KindEditors(); }
    TQVPlot& Chart() const { return *chartQV_; }
    const TQVChartSeries& ChartSeries() const { return series_; }
    TQVSeriesDataSource& DataSource() const { return *dataSource_; }
    TQVChartModel& Model() { return model_; }
    const TQVChartModel& Model() const { return model_; }
    TQVIndics& Indics() { return model_.Overlays(); }
    TQVIndicBoxes& Boxes() { return model_.Boxes(); }
    const TQVChartPanes& Panes() const { return panes_; }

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
    // The price pane takes the look of t: its style, colours and shown parts, in its editors too.
    void ApplyLook(const TQVTemplate& t);
    // Zooms by steps (negative: in) keeping the bar at x value x where it is.
    void ZoomAround(double x, int steps);
    // Moves the view by bars (negative: back in time).
    void ScrollBars(int bars);

    // Pane logic on this window's panes (chartpanes.cpp holds the rules).
    QList<TQVPaneBox> PaneBoxes() const;
    void LayoutPanes();
    void FitPricePane();
    void FitVolumePane();
    void FitBoxPanes();
    int VisibleCount() const;
    void UpdateMargins();
    void PlaceLabels();

    // Indicators: adding one of a kind (an IndicatorType code) with the kind's defaults, and
    // selecting list entry index.
    void AddIndicator(int code) { indicators_->AddIndicator(code); }
    void RebuildIndicatorList(int index) { indicators_->RebuildIndicatorList(index); }
    // Takes the window's links out of the frame's quick-access bar (Activated puts them there).
    void RemoveQuickLinks() { indicators_->RemoveQuickLinks(); }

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
    // The indicators a reopened chart draws in place of its template's, once.
    std::optional<std::vector<TQVStoredIndicator>> TakeRestoredIndicators();

    // Chart tools (charttools.cpp, charttrendlines.cpp)
    TQVToolMode ToolMode() const { return toolMode_; }
    // Leaving the trend-line mode frees a trend line that was never drawn.
    void SetToolMode(TQVToolMode mode);
    // The trend line being drawn or the one selected last; nullptr for none.
    TQVLineTool* SelectedLine() const;
    QList<TQVLineTool*> TrendLines() const;
    void RemoveTrendLines();
    // While the data panel is shown: the prices of the price series' point at position, or of
    // the last bar in view for -1.
    void UpdateDataPanel(int position);
    void CentreMagnifier();
    // Frame bars and tabs change only for the active chart: a chart replaying in the
    // background leaves the active chart's editors alone.
    void ShowFrameBar(const QString& name, bool shown);
    void ActivateFrameTab(const QString& caption);
    TQVCursorTool& Crosshair() const { return *toolCrosshair_; }
    TQVMagnifier& Magnifier() const { return *toolMagnify_; }
    // The tool label at the chart's top right ("Crosshair - ...") and the data panel.
    TQVAnnotation& ToolLabel() const { return *toolAnnTools_; }
    TQVAnnotation& DataPanel() const { return *toolAnnDataBar_; }

    // Back test (chartbacktest.cpp).
    // The position of the last bar shown while back-testing; 0 when live. The data source
    // keeps it.
    int BackTestPos() const;
    bool Replaying() const { return replaying_; }
    // Runs while replaying; each tick is one BackTestStep.
    const QTimer& ReplayTimer() const { return tmrBackTest_; }
    // Shows the history up to the bar at position (0: all of it); the indicators stay and are
    // recomputed, the trend lines are removed.
    void BackTestTo(int position);
    void SetReplay(bool on);
    // What "Back Test", "Step", "Replay" and "Stop" do.
    void BackTestStart();
    void BackTestStep();
    void ReplayClicked();
    void BackTestStop();
    // How each cycle box's projection did over the bars after the cut, shown while back-testing.
    const TQVProjectionScorePanels& ProjectionScores() const { return *scorePanels_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Life cycle (qvchart.cpp).
    void BuildChart();
    void ConnectCommands();
    void ConnectViewCommands();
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
    // are written from.
    TQVChartModel model_;
    std::unique_ptr<TQVTemplatesController> templates_;
    std::unique_ptr<TQVIndicatorsController> indicators_;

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
    void RestoreTrendLines(const std::vector<TQVStoredTrendLine>& lines);
    std::optional<TQVChartState> restore_;
    bool restoreArmed_ = false;
    std::optional<TQVChartState> held_;

    // Chart tools and back test
    // charttools.cpp
    void BuildTools();
    void ConnectToolCommands();
    void ChartAfterDraw();
    void UpdateLastPriceLabel(int position);
    void ChartClickedBackground(Qt::MouseButton button, QPoint point);
    void CrosshairToggled(bool down);
    void CrosshairMoved(double x, double y, int index);
    void SetToolLabelText(const QString& text);
    // The index of the price series' point the view ends at; -1 without points.
    int ShownBarIndex() const;
    // charttrendlines.cpp
    void ConnectTrendLineCommands();
    // A trend-line tool on series, which selects its lines when clicked.
    TQVLineTool* NewTrendLine(TQVSeries* series);
    void StartTrendLine();
    void TrendLineDrawn();
    void TrendLineSelected(TQVLineTool* line);
    void ForgetSelectedLine();
    void ShowTrendLinePen(const TQVLineTool& line);
    void RemoveSelectedLine();
    void SyncTrendLineVisibility();
    // chartbacktest.cpp
    void ConnectBackTestCommands();
    // The back-test buttons and the replay follow the data source's position: a new symbol,
    // interval or source, or a history too short for the position, ends the back test.
    void SyncBackTestCommands();
    void ShowReplayButton(bool replaying);
    void UpdateProjectionScores();

    TQVCursorTool* toolCrosshair_ = nullptr;
    TQVMagnifier* toolMagnify_ = nullptr;
    TQVAnnotation* toolAnnTools_ = nullptr;
    TQVAnnotation* toolAnnDataBar_ = nullptr;
    TQVToolMode toolMode_ = TQVToolMode::None;
    QPointer<TQVLineTool> selectedLine_;
    bool replaying_ = false;
    QTimer tmrBackTest_;
    std::unique_ptr<TQVProjectionScorePanels> scorePanels_;
};
