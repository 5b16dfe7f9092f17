#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class QAction;
class TfrmChart;
class TQVProjectionScorePanels;

// The back-test buttons on the chart's "Chart Tools" bar, after the tool switches; all are
// disabled until a back test can start.
struct TQVBackTestCommands {
    QAction* btnBackTestStart = nullptr;
    QAction* btnBackTestStep = nullptr;
    QAction* btnBackTestPlay = nullptr;
    QAction* btnBackTestStop = nullptr;
};

// Back-testing a chart window: rewinding to an earlier bar, stepping forward by hand or on the
// replay timer, returning live, and the projection scores shown meanwhile. The data source
// keeps the position.
class TQVBackTestController : public QObject {
    Q_OBJECT
  public:
    // Puts the buttons on the chart's "Chart Tools" bar, after what is there.
    explicit TQVBackTestController(TfrmChart& chart);
    ~TQVBackTestController() override;

    const TQVBackTestCommands& Commands() const { return cmd_; }
    // "Back Test" is offered while the view ends before the last bar.
    void EnableStart(bool enabled);

    // The position of the last bar shown while back-testing; 0 when live.
    int Position() const;
    bool Replaying() const { return replaying_; }
    // Runs while replaying; each tick is one Step.
    const QTimer& ReplayTimer() const { return tmrBackTest_; }
    // Shows the history up to the bar at position (0: all of it); the indicators stay and are
    // recomputed, the trend lines are removed.
    void BackTestTo(int position);
    void SetReplay(bool on);
    // What "Back Test", "Step", "Replay" and "Stop" do.
    void Start();
    void Step();
    void ReplayClicked();
    void Stop();

    // How each cycle box's projection did over the bars after the cut, shown while back-testing.
    const TQVProjectionScorePanels& ProjectionScores() const { return *scorePanels_; }
    // Scores the cut history anew, or clears the scores when the chart is live.
    void UpdateProjectionScores();

  private:
    void ConnectCommands();
    // The buttons and the replay follow the data source's position: a new symbol, interval or
    // source, or a history too short for the position, ends the back test.
    void SyncCommands();
    void ShowReplayButton(bool replaying);

    TfrmChart& chart_;
    TQVBackTestCommands cmd_;
    bool replaying_ = false;
    QTimer tmrBackTest_;
    std::unique_ptr<TQVProjectionScorePanels> scorePanels_;
};
