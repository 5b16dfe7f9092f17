// Opening, listing and reloading the chart windows, and offering the active chart's commands in
// the ribbon.

#include <QMdiArea>
#include <QMdiSubWindow>

#include "chart/qvchart.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/workspace.h"
#include "widgets/chartwindowlist.h"

TfrmChart* TfrmMain::NewChart() {
    // Held by a QPointer, which becomes null if the window is destroyed. It is checked after show
    // and after SyncActiveChart, where the chart's own code runs, and NewChart returns nullptr if
    // the chart is gone.
    const QPointer<TfrmChart> chart(new TfrmChart(*this, env_));
    mdiArea_->addSubWindow(chart);
    workspace_->Track(*chart);
    chart->show();
    if (!chart) {
        return nullptr;
    }
    mdiArea_->setActiveSubWindow(chart);
    SyncActiveChart();
    if (!chart) {
        return nullptr;
    }
    // AutoMax maximises the new chart, AutoTile re-tiles every chart, and Standard leaves it where
    // PlaceNewChart put it.
    switch (env_.DefLayout()) {
        case LayoutMode::AutoMax:
            if (!chart->isMaximized()) {
                chart->showMaximized();
            }
            break;
        case LayoutMode::AutoTile:
            ApplyLayout(LayoutMode::AutoTile);
            break;
        case LayoutMode::Standard:
            break;
    }
    return chart;
}

TfrmChart* TfrmMain::OpenChart(TQVDataSource source, const QString& symbol, TQVInterval interval) {
    // Each step may close the chart, so it is checked again before the next one. The result is
    // null if the chart closed.
    const QPointer<TfrmChart> chart(NewChart());
    if (chart) {
        chart->SelectSource(source);
    }
    if (chart) {
        chart->SelectInterval(interval);
    }
    if (chart) {
        chart->EnterSymbol(symbol);
    }
    return chart;
}

TfrmChart* TfrmMain::ReopenChart(const TQVChartState& state) {
    const QPointer<TfrmChart> chart(NewChart());
    if (chart) {
        chart->SelectSource(state.source);
    }
    if (!chart) {
        return nullptr;
    }
    // A chart whose source is inactive or does not list the symbol keeps the stored state and
    // shows why it was not restored, instead of loading data.
    if (!env_.Active(state.source)) {
        chart->HoldState(
            state,
            QStringLiteral("Not Restored: %1 is not active").arg(DataSourceName(state.source)));
        return chart;
    }
    if (!chart->Source().SymbolListed(state.symbol)) {
        chart->HoldState(state, QStringLiteral("Not Restored: %1 is not listed by %2")
                                    .arg(state.symbol, DataSourceName(state.source)));
        return chart;
    }
    // The stored state is prepared before the interval and symbol are entered, since entering the
    // symbol is what loads the chart.
    chart->PrepareRestore(state);
    chart->SelectInterval(state.interval);
    if (chart) {
        chart->EnterSymbol(state.symbol);
    }
    return chart;
}

// This is the chart merged into the ribbon, not the area's current window, so it stays set while
// the program is in the background.
TfrmChart* TfrmMain::ActiveChart() const {
    return mergedChart_;
}

// Windows in the list that are not chart windows are skipped by the cast.
QList<TfrmChart*> TfrmMain::Charts() const {
    QList<TfrmChart*> charts;
    for (QMdiSubWindow* window : charts_->Windows()) {
        if (auto* chart = qobject_cast<TfrmChart*>(window)) {
            charts.append(chart);
        }
    }
    return charts;
}

void TfrmMain::ReloadCharts(TQVDataSource source) {
    // Copied into QPointers so that a chart closed during a pause reads as null instead of
    // dangling.
    QList<QPointer<TfrmChart>> charts;
    for (TfrmChart* chart : Charts()) {
        charts.append(chart);
    }
    // Charts may close while the pause serves events.
    for (const QPointer<TfrmChart>& chart : charts) {
        if (chart && chart->Model().Security().source == source) {
            chart->ReloadChart();
            // Waits 5 s after each matching chart is reloaded, so three charts of the source take
            // at least 15 s.
            env_.Pause(5000);
        }
    }
}

void TfrmMain::SyncActiveChart() {
    // The area reports no active window while the program is in the background; the chart
    // that was active stays the one whose commands the ribbon offers.
    auto* chart = qobject_cast<TfrmChart*>(mdiArea_->currentSubWindow());
    if (chart == mergedChart_) {
        return;
    }
    // The previous chart's quick links and bars are removed before the new chart's bars are
    // merged.
    if (mergedChart_) {
        mergedChart_->Indicators().RemoveQuickLinks();
        bars_.Unmerge(this);
    }
    mergedChart_ = chart;
    charts_->SetActive(chart);
    if (chart) {
        bars_.Merge(chart->CommandBars(), this);
        chart->Activated();
    }
}

// Called while a chart is being destroyed. If it is the merged chart, its bars are unmerged and
// the pointer and list selection are cleared, so nothing keeps referring to it.
void TfrmMain::ChartDestroying(TfrmChart* chart) {
    if (mergedChart_ == chart) {
        bars_.Unmerge(this);
        mergedChart_ = nullptr;
        charts_->SetActive(nullptr);
    }
}

void TfrmMain::ShowChart(QMdiSubWindow* window) {
    // A minimised window is restored to normal size before it is shown and activated.
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->show();
    mdiArea_->setActiveSubWindow(window);
    SyncActiveChart();
}
