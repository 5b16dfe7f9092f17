#pragma once

#include <QColor>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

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
#include "chart/sourcecontroller.h"
#include "chart/stylecontroller.h"
#include "chart/templatescontroller.h"
#include "chart/viewcontroller.h"
#include "data/barmodel.h"

class TQVAnnotation;
class TQVBusyIndicator;
class TQVCursorTool;
class TQVLineTool;
class TQVMagnifier;
class TQVProjectionScorePanels;
class TQVPlot;
class TQVSeries;
class TQVSeriesDataSource;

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
// qvchart.cpp (life cycle), sourcecontroller.cpp (source, symbol, interval), charthistory.cpp
// (history and events), chartview.cpp (price styles and view range), chartpanes.cpp (pane
// logic), templatescontroller.cpp (templates and export), indicatorscontroller.cpp and
// indicatoreditors.cpp (indicator records and their editors), charttools.cpp and
// charttrendlines.cpp (drawing and reading aids) and chartbacktest.cpp (back-test replay).
class TfrmChart : public QMdiSubWindow {
    Q_OBJECT
  public:
    // Host and environment outlive the window.
    TfrmChart(TQVChartHost& host, TQVChartEnvironment& env);
    ~TfrmChart() override;

    // State.
    TQVDataSource SourceKind() const { return model_.Security().source; }
    TQVInterval Interval() const { return model_.Security().interval; }
    const QString& Symbol() const { return model_.Security().symbol; }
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
    // The controllers of the command groups.
    TQVSourceController& Source() const { return *source_; }
    TQVViewController& View() const { return *view_; }
    TQVStyleController& Style() const { return *style_; }
    TQVTemplatesController& Templates() const { return *templates_; }
    TQVIndicatorsController& Indicators() const { return *indicators_; }
    TQVChartModel& Model() { return model_; }
    const TQVChartModel& Model() const { return model_; }
    // The editors of the kinds that have groups of their own.
    const TQVKindEditorBars& KindEditors() const { return indicators_->KindEditors(); }
    TQVPlot& Chart() const { return *chartQV_; }
    const TQVChartSeries& ChartSeries() const { return series_; }
    TQVSeriesDataSource& DataSource() const { return *dataSource_; }
    TQVIndics& Indics() { return model_.Overlays(); }
    TQVIndicBoxes& Boxes() { return model_.Boxes(); }
    const TQVChartPanes& Panes() const { return panes_; }

    // Data source, symbol and interval, as the main window chooses them.
    void SelectSource(TQVDataSource kind) { source_->SelectSource(kind); }
    void SelectInterval(TQVInterval interval) { source_->SelectInterval(interval); }
    void EnterSymbol(const QString& text) { source_->EnterSymbol(text); }
    bool SymbolListed(const QString& symbol) const { return source_->SymbolListed(symbol); }

    // History and data-source events (charthistory.cpp).
    void ResetChart(bool rebuild);
    // Requests the history again; indicators stay and are recomputed.
    void ReloadChart();
    // Clears the indicators and builds them and the price settings anew from the template.
    void RebuildFromTemplate();
    void LoadHistory();
    void EnableCommands(bool enabled);
    void SetChartTitle(const QString& text);
    // A chart without a symbol: "New Chart" captions and the close line.
    void ShowNewChart();
    // Acts on the pending data-source event (what tmrUpdate does when it fires).
    void ProcessPendingEvent();

    // The candles or the closing line, whichever draws.
    TQVSeries* PriceSeries() const { return view_->PriceSeries(); }
    // What the source says of the history (rows of a file it skipped) shows in the status line.
    void ShowHistoryNote() { SetStatus(historyNote_); }
    // The indicator boxes' labels below the tool label.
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
    void FirstShown();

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

    TQVChartHost& host_;
    TQVChartEnvironment& env_;
    TQVChartCommands cmd_;
    std::unique_ptr<TQVSourceController> source_;
    std::unique_ptr<TQVViewController> view_;
    std::unique_ptr<TQVStyleController> style_;
    std::unique_ptr<TQVTemplatesController> templates_;
    std::unique_ptr<TQVIndicatorsController> indicators_;
    TQVPlot* chartQV_ = nullptr;
    TQVChartSeries series_;
    TQVChartPanes panes_;
    TQVSeriesDataSource* dataSource_ = nullptr;
    TQVBusyIndicator* busy_ = nullptr;
    QTimer tmrUpdate_;

    // The look of the price pane and the indicator records, which templates and the workspace
    // are written from.
    TQVChartModel model_;

    bool shown_ = false;
    bool activationPending_ = false;
    TQVPendingEvent pendingEvent_ = TQVPendingEvent::None;
    bool resizePending_ = false;
    bool rebuildIndicators_ = false;
    QString titleText_;
    QString tabText_;
    QString captionText_;
    QString statusText_;
    QString historyNote_;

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
