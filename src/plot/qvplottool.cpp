/*
 * Base-class plumbing for tools. Construction registers the tool with the plot's private data, and
 * destruction unregisters it. Repaint requests go to ToolChanged with the tool's layer or the
 * overlay.
 */
#include "plot/qvplottool.h"

#include "plot/plotprivate.h"
#include "plot/qvplot.h"

TQVPlotTool::TQVPlotTool(TQVPlot& plot, TQVToolLayer layer)
    : QObject(&plot), d_(TQVPlotPrivate::Of(plot)), layer_(layer) {
    d_.RegisterTool(*this);
}

TQVPlotTool::~TQVPlotTool() {
    d_.UnregisterTool(*this);
}

TQVPlot& TQVPlotTool::Plot() const {
    return d_.plot;
}

// Switching either way repaints, so a deactivated tool's last drawing is painted over.
void TQVPlotTool::SetActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    RequestRepaint();
}

std::optional<QRegion> TQVPlotTool::PaintedRegion(TQVToolLayer layer) const {
    if (!active_) {
        return QRegion();
    }
    return Footprint(layer);
}

void TQVPlotTool::RequestRepaint() {
    d_.ToolChanged(layer_);
}

void TQVPlotTool::RequestOverlayRepaint() {
    d_.ToolChanged(TQVToolLayer::Overlay);
}
