/*
 * Builds and drives a chart window's trend-line commands and the line tools they act on.
 * CreateCommands puts a switch on the chart's tool bar and fills a "Trend Line" bar with an axis
 * box, add and remove commands, and colour and width editors. ConnectCommands routes each of these
 * to the controller. Turning the switch on sets the model's tool mode, and Start makes a drawing
 * line tool on the price series and holds it in selected_; that tool's NewLine signal ends the
 * mode through Drawn. Selecting, removing and syncing work on the line tools found on the chart's
 * plot. selected_ is a QPointer, so it reads null once its tool is deleted.
 */
#include "chart/trendlinecontroller.h"

#include <QAction>
#include <QComboBox>

#include "chart/chartaxischoices.h"
#include "chart/commandparts.h"
#include "chart/qvchart.h"
#include "chart/rangeeditor.h"
#include "plot/qvlinetool.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"

using namespace CommandParts;

namespace {

// Serves as both the bar's title and the key by which Start, LineSelected and RemoveSelected show
// or hide the bar.
const QString kTrendLineBar = QStringLiteral("Trend Line");

TQVTrendLineCommands CreateCommands(TQVCommandBar* tools, QWidget* owner) {
    TQVTrendLineCommands c;
    c.btnToolTrendLine = Toggle(tools, QStringLiteral("Trend Line"),
                                QStringLiteral("Draw a Trend Line on this Chart"));
    // Stays disabled until EnableCommands(true) is called.
    c.btnToolTrendLine->setEnabled(false);

    c.tbarTrendLine = new TQVCommandBar(kTrendLineBar, kTrendLineBar, owner);
    c.cbAxisTrendLine = new QComboBox;
    c.cbAxisTrendLine->setMinimumWidth(130);
    Editor(c.tbarTrendLine, QStringLiteral("Axis:"), c.cbAxisTrendLine,
           QStringLiteral("Select the Axis for the Trend Line"));
    c.btnAddTrendLine =
        Command(c.tbarTrendLine, QStringLiteral("Add"), QStringLiteral("Add a New Trend Line"));
    c.btnRemoveTrendLine = Command(c.tbarTrendLine, QStringLiteral("Remove"),
                                   QStringLiteral("Remove the Selected Trend Line"));
    c.cbColorTrendLine = new TQVColorBox;
    Editor(c.tbarTrendLine, QStringLiteral("Colour:"), c.cbColorTrendLine,
           QStringLiteral("Change the Colour of the Selected Trend Line"));
    c.spinWidthTrendLine = WidthEditor();
    Editor(c.tbarTrendLine, QStringLiteral("Width:"), c.spinWidthTrendLine,
           QStringLiteral("Change the Width of the Selected Trend Line"));
    return c;
}

}  // namespace

TQVTrendLineController::TQVTrendLineController(TfrmChart& chart)
    : chart_(chart), cmd_(CreateCommands(chart.Commands().tbarTools, &chart)) {
    ConnectCommands();
}

TQVTrendLineController::~TQVTrendLineController() = default;

void TQVTrendLineController::EnableCommands(bool enabled) {
    cmd_.btnToolTrendLine->setEnabled(enabled);
}

void TQVTrendLineController::ConnectCommands() {
    // Unchecking the switch, by hand or from Drawn and RemoveSelected, leads to SetToolMode(None).
    connect(cmd_.btnToolTrendLine, &QAction::toggled, this,
            [this](bool down) { SetToolMode(down ? TQVToolMode::TrendLine : TQVToolMode::None); });
    // If the switch is off, setChecked emits toggled, which already enters the mode, so the next
    // call returns early. If a line is already being drawn, both steps do nothing.
    connect(cmd_.btnAddTrendLine, &QAction::triggered, this, [this] {
        cmd_.btnToolTrendLine->setChecked(true);
        SetToolMode(TQVToolMode::TrendLine);
    });
    connect(cmd_.btnRemoveTrendLine, &QAction::triggered, this,
            &TQVTrendLineController::RemoveSelected);
    // The chosen entry's series becomes the selected line's series, moving it to that pane.
    connect(cmd_.cbAxisTrendLine, &QComboBox::activated, this, [this](int index) {
        if (selected_) {
            selected_->SetSeries(AxisChoices::SeriesAt(AxisChoices::Entries(*cmd_.cbAxisTrendLine),
                                                       index, chart_.View().PriceSeries(),
                                                       chart_.View().PaneBoxes()));
        }
    });
    connect(cmd_.cbColorTrendLine, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        if (selected_) {
            TQVPen pen = selected_->Pen();
            pen.Color = color;
            selected_->SetPen(pen);
        }
    });
    // With no line selected, the editor reads a width of 1.
    ConnectRangeEditor(
        this, cmd_.spinWidthTrendLine, [this] { return selected_ ? selected_->Pen().Width : 1; },
        [this](int width) {
            if (selected_) {
                TQVPen pen = selected_->Pen();
                pen.Width = width;
                selected_->SetPen(pen);
            }
        });
}

TQVToolMode TQVTrendLineController::ToolMode() const {
    return chart_.Model().Tools().mode;
}

// Does nothing when the mode does not change. Leaving the trend-line mode deletes a selected tool
// that holds no lines, which nulls selected_, and otherwise just stops its drawing.
void TQVTrendLineController::SetToolMode(TQVToolMode mode) {
    if (mode == ToolMode()) {
        return;
    }
    if (ToolMode() == TQVToolMode::TrendLine && selected_) {
        if (selected_->Lines().isEmpty()) {
            delete selected_.data();
        } else {
            selected_->SetDrawing(false);
        }
    }
    chart_.Model().SetToolMode(mode);
    if (mode == TQVToolMode::None) {
        chart_.Chart().SetPlotCursor(Qt::CrossCursor);
    } else {
        // A mode other than None starts a new line tool under a pointing-hand cursor.
        Start();
    }
}

// The line tool is made on the chart's plot, where Lines finds it. Its Selected signal reports it
// to LineSelected.
TQVLineTool* TQVTrendLineController::NewLine(TQVSeries* series) {
    auto* line = new TQVLineTool(chart_.Chart(), series);
    line->SetSelecting(true);
    connect(line, &TQVLineTool::Selected, this, [this, line] { LineSelected(line); });
    return line;
}

void TQVTrendLineController::Start() {
    chart_.Chart().SetPlotCursor(Qt::PointingHandCursor);
    // Clears the handles of the previously selected line before the new tool takes its place.
    Deselect();
    TQVSeries* price = chart_.View().PriceSeries();
    cmd_.cbAxisTrendLine->setEnabled(true);
    // Offers the panes with the price series preselected, since the new tool starts on it.
    AxisChoices::Show(*cmd_.cbAxisTrendLine, price, *price, chart_.View().PaneBoxes());

    TQVLineTool* line = NewLine(price);
    line->SetDrawing(true);
    line->SetSelectNewLines(true);
    // Finishing the first line ends the mode through Drawn.
    connect(line, &TQVLineTool::NewLine, this, &TQVTrendLineController::Drawn);
    ShowPen(*line);
    selected_ = line;
    chart_.Frame().ShowBar(kTrendLineBar, true);
    chart_.Frame().ActivateTab(QStringLiteral("Edit"));
}

// Unchecking emits toggled(false), which runs SetToolMode(None) and stops the drawing. The
// explicit call then finds the mode unchanged and returns.
void TQVTrendLineController::Drawn() {
    cmd_.btnToolTrendLine->setChecked(false);
    cmd_.cbAxisTrendLine->setEnabled(false);
    SetToolMode(TQVToolMode::None);
}

void TQVTrendLineController::LineSelected(TQVLineTool* line) {
    // Only the previous line loses its handles; reselecting the same line keeps them.
    if (selected_ && selected_ != line) {
        selected_->SetSelectedIndex(-1);
    }
    selected_ = line;
    TQVSeries* price = chart_.View().PriceSeries();
    // When the line's series is not among the choices, the line moves to the price series.
    if (!AxisChoices::Show(*cmd_.cbAxisTrendLine, line->Series(), *price,
                           chart_.View().PaneBoxes())) {
        line->SetSeries(price);
    }
    // A line picked outside the drawing mode can be moved to another pane.
    if (ToolMode() == TQVToolMode::None) {
        cmd_.cbAxisTrendLine->setEnabled(true);
    }
    ShowPen(*line);
    chart_.Frame().ShowBar(kTrendLineBar, true);
    chart_.Frame().ActivateTab(QStringLiteral("Edit"));
}

TQVLineTool* TQVTrendLineController::Selected() const {
    return selected_;
}

void TQVTrendLineController::Deselect() {
    if (selected_) {
        selected_->SetSelectedIndex(-1);
    }
    selected_ = nullptr;
}

void TQVTrendLineController::ShowPen(const TQVLineTool& line) {
    cmd_.cbColorTrendLine->SetColor(line.Pen().Color);
    cmd_.spinWidthTrendLine->ShowValue(line.Pen().Width);
}

// Keeps only the plot's tools that are line tools, in the plot's order.
QList<TQVLineTool*> TQVTrendLineController::Lines() const {
    QList<TQVLineTool*> lines;
    for (TQVPlotTool* tool : chart_.Chart().Tools()) {
        if (auto* line = qobject_cast<TQVLineTool*>(tool)) {
            lines.append(line);
        }
    }
    return lines;
}

void TQVTrendLineController::RemoveSelected() {
    if (!selected_) {
        return;
    }
    // Deleting through the QPointer leaves selected_ null, so SetToolMode, run when the switch
    // unchecks, has nothing to clean up.
    delete selected_.data();
    // A line removed while it was being drawn ends the drawing mode.
    cmd_.btnToolTrendLine->setChecked(false);
    chart_.Frame().ShowBar(kTrendLineBar, false);
    chart_.Frame().ActivateTab(QStringLiteral("Chart"));
}

void TQVTrendLineController::RemoveTrendLines() {
    // Removes every line tool, the selected one included. selected_ is reset explicitly.
    for (TQVLineTool* line : Lines()) {
        delete line;
    }
    selected_ = nullptr;
    cmd_.btnToolTrendLine->setChecked(false);
}

void TQVTrendLineController::SyncVisibility() {
    for (TQVLineTool* line : Lines()) {
        // A line whose series is gone is deactivated and freed later through deleteLater, not
        // while the draw is still running.
        if (!line->Series()) {
            line->SetActive(false);
            if (line == selected_) {
                selected_ = nullptr;
            }
            line->deleteLater();
        } else {
            line->SetActive(line->Series()->Visible());
        }
    }
}
