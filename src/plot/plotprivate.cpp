#include "plot/plotprivate.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>
#include <algorithm>

#include "plot/qvaxis.h"
#include "plot/qvplot.h"
#include "plot/qvplottool.h"
#include "plot/qvseries.h"

TQVPlotPrivate::TQVPlotPrivate(TQVPlot& owner) : plot(owner) {
    beepHook = [] { QApplication::beep(); };
    errorHook = [](const QString& text) { qWarning().noquote() << "Chart:" << text; };
}

TQVPlotPrivate::~TQVPlotPrivate() = default;

TQVPlotPrivate& TQVPlotPrivate::Of(TQVPlot& plot) {
    return *plot.d_;
}

void TQVPlotPrivate::Initialise() {
    CreateSurface();
    CreatePaneLayout();
    bottomAxis = new TQVAxis(*this, Qt::Horizontal, -1);
    rightAxis = new TQVAxis(*this, Qt::Vertical, -1);
    CreateAxisDrawing(*rightAxis);
    bottomAxis->SetLabelStyle(TQVLabelStyle::PointText);
    SurfaceWidget()->setCursor(plotCursor);
}

void TQVPlotPrivate::Shutdown() {
    shuttingDown = true;
    // Tools and series go first: their drawings live on the surface. Deleting a series may
    // delete others (a function's companion lines), hence the guarded copies.
    QList<QPointer<TQVPlotTool>> toolList(tools.begin(), tools.end());
    for (const auto& tool : toolList) {
        delete tool.data();
    }
    QList<QPointer<TQVSeries>> seriesList(series.begin(), series.end());
    for (auto it = seriesList.rbegin(); it != seriesList.rend(); ++it) {
        delete it->data();
    }
    for (const auto& [id, axis] : customAxes) {
        delete axis;
    }
    customAxes.clear();
    delete bottomAxis;
    delete rightAxis;
    bottomAxis = rightAxis = nullptr;
    DestroySurface();
}

TQVAxis* TQVPlotPrivate::AddAxis(Qt::Orientation orientation) {
    const int id = nextAxisId++;
    auto* axis = new TQVAxis(*this, orientation, id);
    customAxes[id] = axis;
    if (orientation == Qt::Vertical) {
        CreateAxisDrawing(*axis);
    }
    GeometryChanged();
    return axis;
}

bool TQVPlotPrivate::DeleteAxis(int id) {
    const auto found = customAxes.find(id);
    if (found == customAxes.end()) {
        return false;
    }
    TQVAxis* axis = found->second;
    customAxes.erase(found);
    for (TQVSeries* s : series) {
        if (s->horizontalAxis_ == axis) {
            s->horizontalAxis_ = nullptr;
        }
        if (s->verticalAxis_ == axis) {
            s->verticalAxis_ = nullptr;
        }
        BindSeries(*s);
    }
    DestroyAxisDrawing(*axis);
    delete axis;
    GeometryChanged();
    return true;
}

bool TQVPlotPrivate::Owns(const TQVAxis* axis, Qt::Orientation orientation) const {
    if (axis == nullptr || axis->Orientation() != orientation) {
        return false;
    }
    if (axis == bottomAxis || axis == rightAxis) {
        return true;
    }
    const auto found = customAxes.find(axis->Id());
    return found != customAxes.end() && found->second == axis;
}

QList<TQVAxis*> TQVPlotPrivate::Axes() const {
    QList<TQVAxis*> axes{bottomAxis, rightAxis};
    for (const auto& [id, axis] : customAxes) {
        axes.append(axis);
    }
    return axes;
}

QList<TQVAxis*> TQVPlotPrivate::VerticalAxes() const {
    QList<TQVAxis*> axes;
    for (TQVAxis* axis : Axes()) {
        if (axis->IsVertical()) {
            axes.append(axis);
        }
    }
    return axes;
}

void TQVPlotPrivate::RegisterSeries(TQVSeries& s) {
    series.append(&s);
    fullDrawNeeded = true;
}

void TQVPlotPrivate::UnregisterSeries(TQVSeries& s) {
    series.removeAll(&s);
    for (TQVAxis* axis : Axes()) {
        if (axis != nullptr && axis->labelSeries_ == &s) {
            axis->labelSeries_ = nullptr;
        }
    }
    RemovePlottable(s);
    GeometryChanged();
}

void TQVPlotPrivate::RegisterTool(TQVPlotTool& tool) {
    tools.append(&tool);
}

void TQVPlotPrivate::UnregisterTool(TQVPlotTool& tool) {
    tools.removeAll(&tool);
    if (!shuttingDown && tool.Active()) {
        ToolChanged(tool.Layer());
    }
}

void TQVPlotPrivate::Changed() {
    // A change made while painting is painted later in the same draw: only the labels and
    // tools are set then, and they are painted after the handlers.
    if (!painting) {
        fullDrawNeeded = true;
    }
    if (autoRepaint) {
        RequestReplot();
    }
}

void TQVPlotPrivate::ContentChanged() {
    // The draw compares the layout with the last one: moved panes or a moved view draw in
    // full, a pane whose value range alone moved is painted again whole, changed points where
    // they changed.
    geometryStale = true;
    if (autoRepaint) {
        RequestReplot();
    }
}

void TQVPlotPrivate::AxisLabelsChanged(TQVAxis& axis) {
    // Labels set while painting are painted later in the same draw.
    if (!painting && !relabelledAxes.contains(&axis)) {
        relabelledAxes.append(&axis);
    }
    ContentChanged();  // the labels may need more room, too
}

void TQVPlotPrivate::GeometryChanged(bool repaint) {
    geometryStale = true;
    if (!painting) {
        fullDrawNeeded = true;
    }
    if (repaint) {
        Changed();
    }
}

void TQVPlotPrivate::RequestReplot() {
    if (drawing || replotQueued || shuttingDown) {
        return;
    }
    replotQueued = true;
    QueueSurfaceReplot();
}

void TQVPlotPrivate::ToolChanged(TQVToolLayer layer) {
    if (shuttingDown) {
        return;
    }
    // A layer without a buffer of its own is painted with the series: where its tools were and
    // are, unless the tools cannot tell, live on the main layer or need other buffers.
    if (layer == TQVToolLayer::Main || !ToolLayersArranged()) {
        fullDrawNeeded = true;  // while painting: perhaps painted inside damage only
    } else if (!ToolLayerBuffered(layer)) {
        seriesToolsChanged = true;
    } else {
        (layer == TQVToolLayer::Overlay ? overlayPending : annotationsPending) = true;
    }
    if (drawing) {
        return;
    }
    if (fullDrawNeeded || seriesToolsChanged) {
        RequestReplot();
        return;
    }
    if (!layerReplotQueued) {
        layerReplotQueued = true;
        QTimer::singleShot(0, SurfaceWidget(), [this] { ReplotLayersNow(); });
    }
}

void TQVPlotPrivate::ReplotLayersNow() {
    layerReplotQueued = false;
    if (!replotQueued) {
        ReplotPendingLayers();  // else the queued draw does
    }
}

void TQVPlotPrivate::ReplotPendingLayers() {
    if (annotationsPending) {
        annotationsPending = false;
        ReplotSurfaceLayer(TQVToolLayer::Annotations);
    }
    if (overlayPending) {
        overlayPending = false;
        ReplotSurfaceLayer(TQVToolLayer::Overlay);
    }
}

void TQVPlotPrivate::ReplotNow() {
    if (drawing) {
        return;
    }
    fullDrawNeeded = true;
    ReplotSurface();
}

void TQVPlotPrivate::PrepareFrame() {
    drawing = true;
    framePrepared = true;
    replotQueued = false;
    // Pending recomputations write their outputs first; then every series hands its points
    // to the drawing (one pass each).
    for (TQVSeries* s : QList<TQVSeries*>(series)) {
        s->PrepareDraw();
    }
    emit plot.BeforeDraw();
    for (TQVSeries* s : series) {
        s->FlushContainer();
    }
}

void TQVPlotPrivate::OnBeforeReplot() {
    if (!framePrepared) {
        PrepareFrame();
    }
    painting = true;
    annotationsPending = overlayPending = false;  // a full draw draws every layer
    ArrangeToolLayers();
}

void TQVPlotPrivate::OnAfterReplot() {
    // A full draw painted every layer, with what the tools changed while it was painting.
    fullDrawNeeded = seriesToolsChanged = false;
    annotationsPending = overlayPending = false;
    annotationsFootprint = ToolFootprint(TQVToolLayer::Annotations);
    overlayFootprint = ToolFootprint(TQVToolLayer::Overlay);
    drawnLayout = LaidOut();
    FinishFrame(SurfaceRect());
}

void TQVPlotPrivate::FinishFrame(const QRegion& damage) {
    drawing = painting = false;
    framePrepared = false;
    ++replotCount;
    mainLayersImageValid = false;
    for (TQVSeries* s : series) {
        s->Drawn();
    }
    relabelledAxes.clear();
    // Labels that moved or changed where this draw did not reach are drawn by a full one.
    if (LabelsChangedOutside(damage)) {
        fullDrawNeeded = true;
        RequestReplot();
    }
    lastPaintedLabels = paintedLabels;
    // A label set while drawing (the last price) that has outgrown the room the layout left it
    // would be cut at the edge: lay out again and draw once more.
    if (LabelsOutgrewTheirRoom()) {
        GeometryChanged(false);
        RequestReplot();
    } else if (fullDrawNeeded || seriesToolsChanged) {
        RequestReplot();  // a tool changed while a partial draw drew only inside damage
    }
}

void TQVPlotPrivate::PaintTools(TQVToolLayer layer, QPainter& painter) {
    for (TQVPlotTool* tool : tools) {
        if (tool->Active() && tool->Layer() == layer) {
            tool->Paint(painter);
        }
    }
    if (layer == TQVToolLayer::Overlay) {
        for (TQVPlotTool* tool : tools) {
            if (tool->Active()) {
                tool->PaintOverlay(painter);
            }
        }
    }
}

void TQVPlotPrivate::OnSurfaceResized() {
    geometryStale = true;
    fullDrawNeeded = true;
    mainLayersImageValid = false;
}
