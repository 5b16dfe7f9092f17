#pragma once

#include <QMdiSubWindow>
#include <QString>

#include <memory>
#include <optional>

#include "chart/chartcommands.h"
#include "chart/chartenvironment.h"
#include "chart/chartframe.h"
#include "chart/charthost.h"
#include "chart/chartmodel.h"
#include "chart/chartpanes.h"
#include "chart/chartstate.h"
#include "chart/historycontroller.h"
#include "chart/indicatorscontroller.h"
#include "chart/qvindics.h"
#include "chart/sourcecontroller.h"
#include "chart/stylecontroller.h"
#include "chart/templatescontroller.h"
#include "chart/viewcontroller.h"
#include "chart/workspacecontroller.h"
#include "data/barmodel.h"

class TQVBackTestController;
class TQVPlot;
class TQVSeries;
class TQVSeriesDataSource;
class TQVToolsController;

// A chart window: one security at one bar interval from one data source, shown as a child
// window of its host, the main window. It registers in the host's Charts list and tab strip,
// keeps its captions there, and offers its commands to the host's groups of the same names
// while it is the active chart. It reaches the feeds and the user's defaults through its
// environment, and never asks which feed it talks to.
//
// It is the shell: its life cycle and registration with the host (qvchart.cpp); how it shows in
// the frame (captions, title, status line) is its frame part. It owns its chart (chartQV) with the
// candle, closing-line, volume and Fourier series, the series data source that fills them, and the
// chart model (the security, the price pane's look and the indicator records). Each command
// group is a controller that owns its bars, widgets and state: source and interval, history and
// data-source events, view, style, templates and export, indicators, tools, back test, and
// the workspace (what the window is stored as and reopened to).
class TfrmChart : public QMdiSubWindow {
    Q_OBJECT
  public:
    // Host and environment outlive the window.
    TfrmChart(TQVChartHost& host, TQVChartEnvironment& env);
    ~TfrmChart() override;

    // Parts.
    const TQVChartCommands& Commands() const { return cmd_; }
    QList<TQVCommandBar*> CommandBars() const;
    // The controllers of the command groups.
    TQVSourceController& Source() const { return *source_; }
    TQVHistoryController& History() const { return *history_; }
    TQVViewController& View() const { return *view_; }
    TQVStyleController& Style() const { return *style_; }
    TQVTemplatesController& Templates() const { return *templates_; }
    TQVIndicatorsController& Indicators() const { return *indicators_; }
    TQVChartModel& Model() { return model_; }
    const TQVChartModel& Model() const { return model_; }
    // Captions, title, status line, and the frame's bars and tabs.
    TQVChartFrame& Frame() const { return *frame_; }
    TQVPlot& Chart() const { return *chartQV_; }
    const TQVChartSeries& ChartSeries() const { return series_; }
    TQVSeriesDataSource& DataSource() const { return *dataSource_; }
    const TQVChartPanes& Panes() const { return panes_; }
    TQVToolsController& Tools() const { return *tools_; }
    TQVBackTestController& BackTest() const { return *backTest_; }
    TQVWorkspaceController& Workspace() const { return *workspace_; }

    // Data source, symbol and interval, as the main window chooses them.
    void SelectSource(TQVDataSource kind) { source_->SelectSource(kind); }
    void SelectInterval(TQVInterval interval) { source_->SelectInterval(interval); }
    void SelectSymbol(const QString& text) { source_->SelectSymbol(text); }
    void EnterSymbol(const QString& text) { source_->EnterSymbol(text); }

    // The history, as the main window asks for it.
    void LoadHistory() { history_->LoadHistory(); }
    void ReloadChart() { history_->ReloadChart(); }
    // Shows the history up to the bar at position (0: all of it).
    void BackTestTo(int position);
    // Asks for a name and saves the chart's layout as a template.
    void SaveTemplate() { templates_->SaveTemplate(); }

    // Which commands are enabled: those that need bars.
    void EnableCommands(bool enabled);
    void SetChartTitle(const QString& text) { frame_->SetChartTitle(text); }
    // A chart without a symbol: "New Chart" captions and the close line.
    void ShowNewChart();

    // Indicators: adding one of a kind (an IndicatorType code) with the kind's defaults, and
    // selecting list entry index.
    void AddIndicator(int code) { indicators_->AddIndicator(code); }
    void RebuildIndicatorList(int index) { indicators_->RebuildIndicatorList(index); }

    // The main window calls this each time the window becomes the active chart.
    void Activated();

    // The workspace, as the main window stores and reopens the window.
    TQVChartState StoredState() const { return workspace_->StoredState(); }
    void PrepareRestore(const TQVChartState& state) { workspace_->PrepareRestore(state); }
    void RestoreView() { workspace_->RestoreView(); }
    void HoldState(const TQVChartState& state, const QString& reason) {
        workspace_->HoldState(state, reason);
    }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Life cycle (qvchart.cpp).
    void BuildChart();
    void FirstShown();

    TQVChartHost& host_;
    TQVChartEnvironment& env_;
    TQVChartCommands cmd_;
    std::unique_ptr<TQVSourceController> source_;
    std::unique_ptr<TQVHistoryController> history_;
    std::unique_ptr<TQVViewController> view_;
    std::unique_ptr<TQVStyleController> style_;
    std::unique_ptr<TQVTemplatesController> templates_;
    std::unique_ptr<TQVIndicatorsController> indicators_;
    std::unique_ptr<TQVWorkspaceController> workspace_;
    TQVPlot* chartQV_ = nullptr;
    TQVChartSeries series_;
    TQVChartPanes panes_;
    TQVSeriesDataSource* dataSource_ = nullptr;

    // What the chart shows, which templates and the workspace are written from.
    TQVChartModel model_;

    bool shown_ = false;
    bool activationPending_ = false;
    std::unique_ptr<TQVChartFrame> frame_;

    // The command groups with controllers of their own, made in this order after the chart.
    std::unique_ptr<TQVToolsController> tools_;
    std::unique_ptr<TQVBackTestController> backTest_;
};
