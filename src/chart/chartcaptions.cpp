// A chart window's titles, captions and status line, and which of its commands are enabled.

#include "chart/qvchart.h"
#include "chart/toolscontroller.h"
#include "plot/qvplot.h"
#include "widgets/chartwindowlist.h"

// Each of the five controllers receives the same enabled state.
void TfrmChart::EnableCommands(bool enabled) {
    source_->EnableCommands(enabled);
    templates_->EnableCommands(enabled);
    style_->EnableStyles(enabled);
    indicators_->EnableCommands(enabled);
    tools_->EnableCommands(enabled);
}

QString TfrmChart::ChartTitle() const {
    return chartQV_->Title();
}

void TfrmChart::SetChartTitle(const QString& text) {
    chartQV_->SetTitle(text);
}

void TfrmChart::SetCaptions(const QString& title, const QString& tab) {
    // The title serves as both the title text and the window caption; the tab text is set apart.
    titleText_ = captionText_ = title;
    tabText_ = tab;
    UpdateCaptions();
}

void TfrmChart::ShowNewChart() {
    titleText_ = tabText_ = captionText_ = QStringLiteral("New Chart");
    UpdateCaptions();
    SetChartTitle(QStringLiteral("Please Select or Enter a Symbol...."));
    SetStatus(QString());
    // A new chart also falls back to the closing-line style.
    style_->SelectStyle(qvpsCloseLine);
}

void TfrmChart::UpdateCaptions() {
    setWindowTitle(captionText_);
    // The chart list is renamed too, so the tab follows the caption.
    host_.ChartList().Rename(this, captionText_, tabText_);
}

void TfrmChart::SetStatus(const QString& text) {
    statusText_ = text;
    // The text is always kept, but it reaches the host's status line only while this chart is the
    // active one.
    if (host_.ActiveChart() == this) {
        host_.SetStatusText(text);
    }
}
