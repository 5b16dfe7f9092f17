#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

#include "chart/chartpanes.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QScrollBar;
class TfrmChart;
class TQVChartEnvironment;
class TQVChartModel;
class TQVCommandBar;

// The "Zoom" and "Scroll" bars of a chart window: the view's bar count and position, disabled
// until bars arrive.
struct TQVViewCommands {
    TQVCommandBar* tbarZoom = nullptr;
    QScrollBar* scrollPoints = nullptr;
    QLineEdit* editPoints = nullptr;
    QLabel* lblPoints = nullptr;
    TQVCommandBar* tbarScroll = nullptr;
    QDateTimeEdit* editDate = nullptr;
    QScrollBar* scrollDate = nullptr;

    // Builds the bars and their items, owned by owner.
    static TQVViewCommands Create(QWidget* owner);
};

// The horizontal view of a chart window: how many bars it shows and which bar it ends at (the
// zoom and date scroll bars, the bar-count and date boxes, the wheel and dragging), which price
// series draws, and the panes fitted to what is in view.
class TQVViewController : public QObject {
    Q_OBJECT
  public:
    TQVViewController(TfrmChart& chart, TQVChartEnvironment& env, TQVChartModel& model,
                      TQVChartSeries& series, TQVChartPanes& panes);

    const TQVViewCommands& Commands() const { return cmd_; }
    QList<TQVCommandBar*> Bars() const { return {cmd_.tbarZoom, cmd_.tbarScroll}; }

    // The candles or the closing line, whichever draws.
    TQVSeries* PriceSeries() const;
    bool CandleActive() const { return candleActive_; }
    void UseCandles(bool candles);
    // The view follows its bars; not while a history is being taken in.
    bool Enabled() const { return enabled_; }
    // The bars shown and the position of the last one; whether that is the last bar.
    int Points() const;
    int LastShown() const;
    bool AtEnd() const;
    // The index of the price series' point the view ends at; -1 without points.
    int ShownBarIndex() const;
    // The zoom and scroll bars work: the chart shows bars.
    bool ShowsBars() const;
    // What the panes fit and lay out by: the view with the model's style and shown parts.
    TQVViewState ViewState() const;

    // A history of n bars arrived: the view ends at its last bar at the smallest zoom.
    void TakeHistory(int n);
    // The chart holds no bars: the bars and boxes show nothing.
    void ShowNoBars();
    // A bar was added: the view keeps its bar, or follows the new bar when it showed the last.
    void FollowNewBar();
    // Shows lastShown at the end of a view of points bars (as many as the zoom allows; 0 or
    // less: as many as now).
    void ApplyView(int lastShown, int points);
    void UpdateView();
    // Fits the vertical ranges to the bars in view, and keeps the history note in the status.
    void RefitRanges();
    // Fits the vertical ranges only: a pane whose range moves asks for a redraw.
    void FitRanges();
    void SyncDateEditor();
    void ApplyAutoZoom();
    // Zooms by steps (negative: in) keeping the bar at x value x where it is.
    void ZoomAround(double x, int steps);
    // Moves the view by bars (negative: back in time).
    void ScrollBars(int bars);
    // The zoom's unit: bars or points, or the interval's unit.
    void UpdatePointsLabel();

    // Pane logic on the window's panes (chartpanes.cpp holds the rules).
    QList<TQVPaneBox> PaneBoxes() const;
    void LayoutPanes();
    void FitPricePane();
    void FitVolumePane();
    void FitBoxPanes();
    void UpdateMargins();
    // The indicator boxes' labels below the tool label.
    void PlaceLabels();

  private:
    void Connect();
    // Writes the bars in view into the model, which the workspace and the panes read.
    void StoreView();
    void ScrollDateChanged();
    void ScrollPointsChanged();
    void PointsEntered();
    void DateEntered();
    void WheelTurned(QPoint point, int steps);
    void DragScroll(QPoint from, QPoint to, bool first);

    TfrmChart& chart_;
    TQVChartEnvironment& env_;
    TQVChartModel& model_;
    TQVChartSeries& series_;
    TQVChartPanes& panes_;
    TQVViewCommands cmd_;
    // Which price series draws and the last bar shown. The style and the shown parts are the
    // model's (ViewState gives the panes both).
    bool candleActive_ = false;
    bool enabled_ = false;
    bool dragging_ = false;
    int dragStartPosition_ = 0;
    double dragPixelsPerBar_ = 0;
};
