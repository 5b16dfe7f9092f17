// How a chart window shows in its frame: captions, list entry, chart title, status line, and
// the frame's bars and tabs while it is the active chart.

#include "chart/chartframe.h"

#include "chart/charthost.h"
#include "chart/qvchart.h"
#include "plot/qvplot.h"
#include "widgets/chartwindowlist.h"
#include "widgets/commandbar.h"
#include "widgets/ribbon.h"

namespace {

const QString kNewChart = QStringLiteral("New Chart");

}  // namespace

// A new frame starts with all three texts set to "New Chart" and lists the chart with the host
// under that name.
TQVChartFrame::TQVChartFrame(TfrmChart& chart, TQVChartHost& host, TQVPlot& plot)
    : chart_(chart),
      host_(host),
      plot_(plot),
      titleText_(kNewChart),
      tabText_(kNewChart),
      captionText_(kNewChart) {
    chart_.setWindowTitle(kNewChart);
    host_.ChartList().Add(&chart_, kNewChart);
}

void TQVChartFrame::SetCaptions(const QString& title, const QString& tab) {
    // Title and caption always take the same text, while the tab gets its own. Both then reach the
    // window and the list.
    titleText_ = captionText_ = title;
    tabText_ = tab;
    UpdateCaptions();
}

void TQVChartFrame::UpdateCaptions() {
    chart_.setWindowTitle(captionText_);
    host_.ChartList().Rename(&chart_, captionText_, tabText_);
}

QString TQVChartFrame::ChartTitle() const {
    return plot_.Title();
}

void TQVChartFrame::SetChartTitle(const QString& text) {
    plot_.SetTitle(text);
}

void TQVChartFrame::SetStatus(const QString& text) {
    // The text is stored even while inactive, so it is at hand when the chart becomes active.
    statusText_ = text;
    if (Active()) {
        host_.SetStatusText(text);
    }
}

void TQVChartFrame::ShowBar(const QString& name, bool shown) {
    if (Active()) {
        host_.Bars().SetShown(name, shown);
    }
}

void TQVChartFrame::ActivateTab(const QString& caption) {
    if (!Active()) {
        return;
    }
    TQVRibbon& ribbon = host_.Ribbon();
    // A hidden tab is shown before it is activated. An inactive chart changes nothing.
    if (!ribbon.IsTabVisible(caption)) {
        ribbon.SetTabVisible(caption, true);
    }
    ribbon.ActivateTab(caption);
}

bool TQVChartFrame::Active() const {
    // The chart counts as active when the host's active chart is this very window, compared by
    // address.
    return host_.ActiveChart() == &chart_;
}
