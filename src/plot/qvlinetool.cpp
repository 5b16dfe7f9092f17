/*
 * Implements trend lines stored in axis values, converted to pixels through the series' axes or
 * the plot's bottom and right axes. A left press starts a rubber-band drag when Drawing is on and
 * the press is inside the pane. Otherwise, when Selecting is on, it selects the nearest line
 * within tolerance. Moves update the dashed overlay line, and a release turns any drag longer than
 * DragSlop into a new line. Paint draws every line, plus handles on the selected one, on the main
 * layer clipped to the pane.
 */
#include "plot/qvlinetool.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "plot/qvaxis.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"

namespace {

// Measured as Manhattan length: a drag 2 right and 1 down (3) is dropped, while 2 right and 2 down
// (4) makes a line.
constexpr int DragSlop = 3;  // pixels a drag must cover to draw a line
constexpr int HandleSize = 5;

// Projects p onto segment ab. t is the position along ab clamped to [0, 1], so points past an end
// measure to that end, and a zero-length segment gives t = 0, the distance to a. For example,
// a(0,0), b(10,0), p(15,3): t = 1.5 clamps to 1, so the distance is hypot(5, 3) ≈ 5.83.
double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, d) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * d;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

}  // namespace

TQVLineTool::TQVLineTool(TQVPlot& plot, TQVSeries* series)
    : TQVPlotTool(plot, TQVToolLayer::Main), series_(series) {
    SetActive(true);
}

void TQVLineTool::SetSeries(TQVSeries* series) {
    series_ = series;
    RequestRepaint();
}

void TQVLineTool::SetPen(const TQVPen& pen) {
    pen_ = pen;
    RequestRepaint();
}

void TQVLineTool::SetDrawing(bool drawing) {
    drawing_ = drawing;
    // Switching Drawing off mid-drag drops the rubber band without adding a line and repaints the
    // overlay to erase it.
    if (!drawing && dragging_) {
        dragging_ = false;
        RequestOverlayRepaint();
    }
}

void TQVLineTool::SetSelecting(bool selecting) {
    selecting_ = selecting;
}

void TQVLineTool::SetSelectNewLines(bool select) {
    selectNewLines_ = select;
}

int TQVLineTool::AddLine(const TQVTrendLine& line) {
    lines_.append(line);
    RequestRepaint();
    // The new line is always last; its index holds until an earlier line is removed.
    return static_cast<int>(lines_.size()) - 1;
}

void TQVLineTool::RemoveLine(int index) {
    if (index < 0 || index >= lines_.size()) {
        return;
    }
    lines_.removeAt(index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    RequestRepaint();
}

void TQVLineTool::RemoveLines() {
    lines_.clear();
    selected_ = -1;
    RequestRepaint();
}

void TQVLineTool::SetSelectedIndex(int index) {
    // Out-of-range indices select nothing (-1), which keeps the lines_ lookup in Paint in range.
    selected_ = index >= 0 && index < lines_.size() ? index : -1;
    RequestRepaint();
}

QPointF TQVLineTool::ToPixels(double x, double y) const {
    // A null or deleted series falls back to the plot's bottom and right axes, as in ToValues and
    // Pane.
    const TQVAxis* horizontal = series_ ? series_->HorizontalAxis() : Plot().BottomAxis();
    const TQVAxis* vertical = series_ ? series_->VerticalAxis() : Plot().RightAxis();
    return {horizontal->ValueToPixel(x), vertical->ValueToPixel(y)};
}

QPointF TQVLineTool::ToValues(QPointF pixel) const {
    const TQVAxis* horizontal = series_ ? series_->HorizontalAxis() : Plot().BottomAxis();
    const TQVAxis* vertical = series_ ? series_->VerticalAxis() : Plot().RightAxis();
    return {horizontal->PixelToValue(pixel.x()), vertical->PixelToValue(pixel.y())};
}

QRect TQVLineTool::Pane() const {
    return (series_ ? series_->VerticalAxis() : Plot().RightAxis())->PaneRect();
}

int TQVLineTool::LineAt(QPointF point) const {
    int nearest = -1;
    // Starting at SelectTolerance admits only lines within 4 pixels. Because the comparison is <=,
    // a later line wins a tie.
    double best = SelectTolerance;
    for (int i = 0; i < lines_.size(); ++i) {
        const TQVTrendLine& line = lines_[i];
        const double distance =
            DistanceToSegment(point, ToPixels(line.X0, line.Y0), ToPixels(line.X1, line.Y1));
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

void TQVLineTool::Paint(QPainter& painter) {
    painter.save();
    painter.setClipRect(Pane());
    painter.setPen(QPen(pen_.Color, pen_.Width, pen_.Style));
    for (const TQVTrendLine& line : lines_) {
        painter.drawLine(QLineF(ToPixels(line.X0, line.Y0), ToPixels(line.X1, line.Y1)));
    }
    if (selected_ >= 0) {
        const TQVTrendLine& line = lines_[selected_];
        // Handles are HandleSize squares centred on each end, white with a 1-pixel outline.
        painter.setPen(QPen(pen_.Color, 1));
        painter.setBrush(Qt::white);
        for (const QPointF end : {ToPixels(line.X0, line.Y0), ToPixels(line.X1, line.Y1)}) {
            painter.drawRect(QRectF(end.x() - HandleSize / 2.0, end.y() - HandleSize / 2.0,
                                    HandleSize, HandleSize));
        }
    }
    painter.restore();
}

std::optional<QRegion> TQVLineTool::Footprint(TQVToolLayer layer) const {
    // Outside a drag the overlay footprint is empty. During a drag, and on other layers, no region
    // is given.
    if (layer == TQVToolLayer::Overlay && !dragging_) {
        return QRegion();
    }
    return std::nullopt;
}

void TQVLineTool::PaintOverlay(QPainter& painter) {
    if (!dragging_) {
        return;
    }
    painter.save();
    painter.setClipRect(Pane());
    painter.setPen(QPen(pen_.Color, pen_.Width, Qt::DashLine));
    painter.drawLine(QLineF(dragStart_, dragEnd_));
    painter.restore();
}

bool TQVLineTool::MousePressed(QMouseEvent& event) {
    const QPointF point = event.position();
    // Other buttons are passed on by returning false.
    if (event.button() != Qt::LeftButton) {
        return false;
    }
    // Drawing takes precedence: a press inside the pane starts a drag even over an existing line.
    // Returning true takes the mouse.
    if (drawing_ && Pane().contains(point.toPoint())) {
        dragging_ = true;
        dragStart_ = dragEnd_ = point;
        return true;
    }
    if (selecting_) {
        // Line hit-testing does not check the pane; only the distance matters.
        const int index = LineAt(point);
        if (index >= 0) {
            SetSelectedIndex(index);
            emit Selected(index);
            return true;
        }
    }
    return false;
}

void TQVLineTool::MouseMoved(QMouseEvent& event, bool captured) {
    // Updates only while this tool holds the mouse during a drag.
    if (captured && dragging_) {
        dragEnd_ = event.position();
        RequestOverlayRepaint();
    }
}

void TQVLineTool::MouseReleased(QMouseEvent& event) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    dragEnd_ = event.position();
    // The overlay is repainted to erase the rubber band whether or not the line is kept.
    RequestOverlayRepaint();
    if ((dragEnd_ - dragStart_).manhattanLength() <= DragSlop) {
        return;
    }
    // The pixel ends become axis values at release, so the line keeps its place when the axes
    // change.
    const QPointF start = ToValues(dragStart_);
    const QPointF end = ToValues(dragEnd_);
    const int index = AddLine({start.x(), start.y(), end.x(), end.y()});
    // The optional selection happens before NewLine, so listeners already see the new line
    // selected.
    if (selectNewLines_) {
        SetSelectedIndex(index);
    }
    emit NewLine(index);
}
