// Trend lines of a chart window: the tool mode that draws them, selecting one, its editors, and
// removing them.

#include <QAction>
#include <QComboBox>

#include "chart/chartaxischoices.h"
#include "chart/qvchart.h"
#include "chart/rangeeditor.h"
#include "plot/qvlinetool.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"
#include "widgets/colorbox.h"
#include "widgets/rangespinbox.h"

namespace {

// Texts of every entry, in order, so that AxisChoices::SeriesAt can map an index back to its
// series.
QStringList Entries(const QComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) {
        entries.append(list.itemText(i));
    }
    return entries;
}

}  // namespace

void TfrmChart::ConnectTrendLineCommands() {
    const TQVChartCommands& c = cmd_;
    connect(c.btnToolTrendLine, &QAction::toggled, this,
            [this](bool down) { SetToolMode(down ? TQVToolMode::TrendLine : TQVToolMode::None); });
    connect(c.btnAddTrendLine, &QAction::triggered, this, [this] {
        // Checking the button fires toggled, which already sets the mode. The explicit call covers
        // a button that was already checked, where no toggled is sent, and is a no-op otherwise.
        cmd_.btnToolTrendLine->setChecked(true);
        SetToolMode(TQVToolMode::TrendLine);
    });
    connect(c.btnRemoveTrendLine, &QAction::triggered, this, &TfrmChart::RemoveSelectedLine);
    connect(c.cbAxisTrendLine, &QComboBox::activated, this, [this](int index) {
        // The trend-line editors act only on the selected line and do nothing when no line is
        // selected.
        if (selectedLine_) {
            selectedLine_->SetSeries(AxisChoices::SeriesAt(Entries(*cmd_.cbAxisTrendLine), index,
                                                           PriceSeries(), view_->PaneBoxes()));
        }
    });
    connect(c.cbColorTrendLine, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        if (selectedLine_) {
            TQVPen pen = selectedLine_->Pen();
            pen.Color = color;
            selectedLine_->SetPen(pen);
        }
    });
    // With no line selected, the width editor reads 1.
    ConnectRangeEditor(
        this, c.spinWidthTrendLine,
        [this] { return selectedLine_ ? selectedLine_->Pen().Width : 1; },
        [this](int width) {
            if (selectedLine_) {
                TQVPen pen = selectedLine_->Pen();
                pen.Width = width;
                selectedLine_->SetPen(pen);
            }
        });
}

void TfrmChart::SetToolMode(TQVToolMode mode) {
    if (mode == toolMode_) {
        return;
    }
    // On leaving the drawing mode, a tool that drew no line is deleted and one with lines just
    // stops drawing. selectedLine_ turns null when its tool is deleted.
    if (toolMode_ == TQVToolMode::TrendLine && selectedLine_) {
        if (selectedLine_->Lines().isEmpty()) {
            delete selectedLine_.data();
        } else {
            selectedLine_->SetDrawing(false);
        }
    }
    toolMode_ = mode;
    // Any mode other than None starts a new trend line.
    if (mode == TQVToolMode::None) {
        chartQV_->SetPlotCursor(Qt::CrossCursor);
    } else {
        StartTrendLine();
    }
}

TQVLineTool* TfrmChart::NewTrendLine(TQVSeries* series) {
    auto* line = new TQVLineTool(*chartQV_, series);
    line->SetSelecting(true);
    // The lambda captures the tool, so TrendLineSelected learns which tool raised Selected.
    connect(line, &TQVLineTool::Selected, this, [this, line] { TrendLineSelected(line); });
    return line;
}

void TfrmChart::StartTrendLine() {
    chartQV_->SetPlotCursor(Qt::PointingHandCursor);
    // The previous selection is dropped first, so the editors and the tool mode now target the new
    // tool.
    ForgetSelectedLine();
    TQVSeries* price = PriceSeries();
    cmd_.cbAxisTrendLine->setEnabled(true);
    cmd_.cbAxisTrendLine->clear();
    cmd_.cbAxisTrendLine->addItems(AxisChoices::Titles(*price, view_->PaneBoxes()));
    cmd_.cbAxisTrendLine->setCurrentIndex(0);

    // Each new drawing tool begins on the price line, matching entry 0 of the axis list.
    TQVLineTool* line = NewTrendLine(price);
    line->SetDrawing(true);
    line->SetSelectNewLines(true);
    connect(line, &TQVLineTool::NewLine, this, &TfrmChart::TrendLineDrawn);
    ShowTrendLinePen(*line);
    selectedLine_ = line;
    ShowFrameBar(QStringLiteral("Trend Line"), true);
    ActivateFrameTab(QStringLiteral("Edit"));
}

void TfrmChart::TrendLineDrawn() {
    // Unchecking the button runs SetToolMode(None) through toggled. The call after it then finds
    // the mode already None.
    cmd_.btnToolTrendLine->setChecked(false);
    cmd_.cbAxisTrendLine->setEnabled(false);
    SetToolMode(TQVToolMode::None);
}

void TfrmChart::TrendLineSelected(TQVLineTool* line) {
    // Only one tool keeps a selection mark: the previously selected tool loses its own.
    if (selectedLine_ && selectedLine_ != line) {
        selectedLine_->SetSelectedIndex(-1);
    }
    selectedLine_ = line;
    const QList<TQVPaneBox> boxes = view_->PaneBoxes();
    const QStringList titles = AxisChoices::Titles(*PriceSeries(), boxes);
    int current = AxisChoices::IndexOf(titles, line->Series(), PriceSeries(), boxes);
    // A tool whose series is no longer offered is moved back to the price line, entry 0.
    if (current < 0) {
        line->SetSeries(PriceSeries());
        current = 0;
    }
    cmd_.cbAxisTrendLine->clear();
    cmd_.cbAxisTrendLine->addItems(titles);
    cmd_.cbAxisTrendLine->setCurrentIndex(current);
    // A line picked outside the drawing mode can be moved to another pane.
    if (toolMode_ == TQVToolMode::None) {
        cmd_.cbAxisTrendLine->setEnabled(true);
    }
    ShowTrendLinePen(*line);
    ShowFrameBar(QStringLiteral("Trend Line"), true);
    ActivateFrameTab(QStringLiteral("Edit"));
}

void TfrmChart::ForgetSelectedLine() {
    if (selectedLine_) {
        selectedLine_->SetSelectedIndex(-1);
    }
    selectedLine_ = nullptr;
}

void TfrmChart::ShowTrendLinePen(const TQVLineTool& line) {
    cmd_.cbColorTrendLine->SetColor(line.Pen().Color);
    cmd_.spinWidthTrendLine->ShowValue(line.Pen().Width);
}

TQVLineTool* TfrmChart::SelectedLine() const {
    return selectedLine_;
}

QList<TQVLineTool*> TfrmChart::TrendLines() const {
    QList<TQVLineTool*> lines;
    // Every TQVLineTool among the plot's tools is included, so lines created by any path are
    // found.
    for (TQVPlotTool* tool : chartQV_->Tools()) {
        if (auto* line = qobject_cast<TQVLineTool*>(tool)) {
            lines.append(line);
        }
    }
    return lines;
}

void TfrmChart::RemoveSelectedLine() {
    if (!selectedLine_) {
        return;
    }
    // Unchecking the button afterwards runs SetToolMode(None) through toggled in drawing mode. By
    // then selectedLine_ is null, so that call deletes nothing more.
    delete selectedLine_.data();
    // A line removed while it was being drawn ends the drawing mode.
    cmd_.btnToolTrendLine->setChecked(false);
    ShowFrameBar(QStringLiteral("Trend Line"), false);
    ActivateFrameTab(QStringLiteral("Chart"));
}

void TfrmChart::RemoveTrendLines() {
    // TrendLines builds its list before the deletes, so deleting tools does not disturb this loop.
    for (TQVLineTool* line : TrendLines()) {
        delete line;
    }
    selectedLine_ = nullptr;
    cmd_.btnToolTrendLine->setChecked(false);
}

void TfrmChart::SyncTrendLineVisibility() {
    // Runs while the chart draws: lines follow their pane's line, and go with a removed box.
    for (TQVLineTool* line : TrendLines()) {
        // A line whose series is gone, because its box was removed, is switched off and handed to
        // deleteLater, which deletes it once control returns to the event loop. selectedLine_ is
        // cleared here because it would not turn null until the deletion actually happens.
        if (!line->Series()) {
            line->SetActive(false);
            if (line == selectedLine_) {
                selectedLine_ = nullptr;
            }
            line->deleteLater();
        } else {
            line->SetActive(line->Series()->Visible());
        }
    }
}
