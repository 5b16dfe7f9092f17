#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class TfrmChart;
class TQVBusyIndicator;
class TQVChartEnvironment;
class TQVChartHost;
class TQVChartModel;
class TQVSeriesDataSource;
struct TQVChartSeries;

// The data-source event a chart window acts on after its next draw.
enum class TQVPendingEvent : int {
    None = 0,
    HistoryLoaded = 1,
    BarAdded = 2,
    BarChanged = 3,
    Resized = 4,
    BackTestLoaded = 6,
};

// Requests a chart window's history and acts on its data source's events. Events are only
// recorded (PendingEvent) and acted on once the chart has drawn them, through a 10 ms one-shot
// timer: a history shows its view and builds the indicators, a new bar moves the view, a changed
// bar refits the ranges.
class TQVHistoryController : public QObject {
    Q_OBJECT
  public:
    TQVHistoryController(TfrmChart& chart, TQVChartHost& host, TQVChartEnvironment& env,
                         const TQVChartModel& model, TQVChartSeries& series,
                         TQVSeriesDataSource& dataSource);
    ~TQVHistoryController() override;

    TQVPendingEvent PendingEvent() const { return pendingEvent_; }
    // Waiting for a history, or holding one not yet acted on.
    bool IsLoading() const;
    bool IsBusy() const;  // waiting for a history
    // Neither waiting nor holding anything to act on: the view may be restored.
    bool Settled() const;
    // The indicators are to be built anew from the template when the next history arrives.
    bool RebuildIndicators() const { return rebuildIndicators_; }
    void SetRebuildIndicators(bool rebuild) { rebuildIndicators_ = rebuild; }
    // What the source says of the history (rows of a file it skipped).
    const QString& HistoryNote() const { return historyNote_; }

    void ResetChart(bool rebuild);
    // Requests the history again; indicators stay and are recomputed.
    void ReloadChart();
    // Clears the indicators and builds them and the price settings anew from the template.
    void RebuildFromTemplate();
    void LoadHistory();
    // Acts on the pending data-source event (what the timer does when it fires).
    void ProcessPendingEvent();
    // The chart holds no bars: nothing of a previous history stays in the view, the date editor,
    // the last-price label or the data panel.
    void ShowNoBars();

  private:
    void ConnectDataSource();
    void BeforeEvent();
    void AfterEvent(TQVPendingEvent event);
    void PriceSeriesDrawn();
    void DrawStarting();
    void ChartResized();
    void PrepareView(const QString& status);
    void HistoryFailed();
    void TakeHistoryNote();
    void SetBusy(bool busy);
    QString LastText() const;

    TfrmChart& chart_;
    TQVChartHost& host_;
    TQVChartEnvironment& env_;
    const TQVChartModel& model_;
    TQVChartSeries& series_;
    TQVSeriesDataSource& dataSource_;
    TQVBusyIndicator* busy_ = nullptr;
    QTimer tmrUpdate_;
    TQVPendingEvent pendingEvent_ = TQVPendingEvent::None;
    bool resizePending_ = false;
    bool rebuildIndicators_ = false;
    QString historyNote_;
};
