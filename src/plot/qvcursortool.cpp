/*
 * Implements a crosshair on the overlay layer. Setters store their value and request a repaint.
 * MoveTo stores a widget point and emits Moved with XValue, YValue and NearestIndex, each read
 * from that point. Values come through the series' axes, or through the plot's bottom and right
 * axes when there is no series. Footprint gives the overlay region that Paint can touch, and Paint
 * draws the lines and the scope clipped to the plotting area.
 */
#include "plot/qvcursortool.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "plot/qvaxis.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"

TQVCursorTool::TQVCursorTool(TQVPlot& plot) : TQVPlotTool(plot, TQVToolLayer::Overlay) {}

void TQVCursorTool::SetSeries(TQVSeries* series) {
    series_ = series;
    RequestRepaint();
}

void TQVCursorTool::SetStyle(TQVCursorStyle style) {
    style_ = style;
    RequestRepaint();
}

void TQVCursorTool::SetPen(const TQVPen& pen) {
    pen_ = pen;
    RequestRepaint();
}

void TQVCursorTool::SetScopeSize(int pixels) {
    // The scope diameter is held at 1 pixel or more. Line lengths are held at 0 or more, where 0
    // means the full plotting area.
    scopeSize_ = std::max(pixels, 1);
    RequestRepaint();
}

void TQVCursorTool::SetLineLengths(int horizontal, int vertical) {
    horizontalLength_ = std::max(horizontal, 0);
    verticalLength_ = std::max(vertical, 0);
    RequestRepaint();
}

// No repaint here: nothing drawn changes until the next mouse move.
void TQVCursorTool::SetFollowMouse(bool follow) {
    followMouse_ = follow;
}

void TQVCursorTool::MoveTo(QPoint point) {
    position_ = point;
    RequestRepaint();
    emit Moved(XValue(), YValue(), NearestIndex());
}

double TQVCursorTool::XValue() const {
    // series_ is a QPointer, so a deleted series falls back to the plot's bottom axis here and its
    // right axis in YValue.
    const TQVAxis* axis = series_ ? series_->HorizontalAxis() : Plot().BottomAxis();
    return axis->PixelToValue(position_.x());
}

double TQVCursorTool::YValue() const {
    const TQVAxis* axis = series_ ? series_->VerticalAxis() : Plot().RightAxis();
    return axis->PixelToValue(position_.y());
}

int TQVCursorTool::NearestIndex() const {
    // Gives -1 without a series; otherwise the series' nearest point to the cursor's x value.
    return series_ ? series_->NearestIndex(XValue()) : -1;
}

void TQVCursorTool::MouseMoved(QMouseEvent& event, bool /*captured*/) {
    const QPoint point = event.position().toPoint();
    // Moves outside the plotting area are ignored, so the crosshair stays at the last point
    // inside.
    if (followMouse_ && Plot().PlotArea().contains(point)) {
        MoveTo(point);
    }
}

std::optional<QRegion> TQVCursorTool::Footprint(TQVToolLayer layer) const {
    if (layer != TQVToolLayer::Overlay) {
        return QRegion();
    }
    // The lines with their pen's width, and the scope circle, inside the plotting area.
    const QRect area = Plot().PlotArea();
    const QPoint p = position_;
    // reach is the pen width plus a 1-pixel margin. A 1-pixel pen gives reach 2, so the horizontal
    // band is 5 pixels tall.
    const int reach = pen_.Width + 1;
    QRegion region;
    // The line bands span the whole area even when a line length is set, so shorter lines are
    // always covered.
    region += QRect(area.left(), p.y() - reach, area.width(), 2 * reach + 1);
    region += QRect(p.x() - reach, area.top(), 2 * reach + 1, area.height());
    // With a 12-pixel scope and a 1-pixel pen, radius is 6 + 2 = 8, giving a 17-pixel square.
    const int radius = scopeSize_ / 2 + reach;
    region += QRect(p.x() - radius, p.y() - radius, 2 * radius + 1, 2 * radius + 1);
    // Paint clips to the plotting area, so the region is cut to it as well.
    return region & area;
}

void TQVCursorTool::Paint(QPainter& painter) {
    const QRect area = Plot().PlotArea();
    const QPoint p = position_;
    painter.save();
    painter.setClipRect(area);
    // FlatCap stops lines at their end points instead of extending them by half the pen width.
    painter.setPen(QPen(pen_.Color, pen_.Width, pen_.Style, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // Scope draws both lines and the circle, ScopeOnly only the circle, Both both lines, and
    // Horizontal or Vertical one line.
    const bool scope = style_ == TQVCursorStyle::Scope || style_ == TQVCursorStyle::ScopeOnly;
    const bool horizontal =
        style_ != TQVCursorStyle::Vertical && style_ != TQVCursorStyle::ScopeOnly;
    const bool vertical =
        style_ != TQVCursorStyle::Horizontal && style_ != TQVCursorStyle::ScopeOnly;
    if (horizontal) {
        const int half = horizontalLength_ / 2;
        // A set length is centred on the point; for example, length 40 at x = 100 runs from 80 to
        // 120. A length of 0 runs edge to edge.
        painter.drawLine(horizontalLength_ > 0 ? p.x() - half : area.left(), p.y(),
                         horizontalLength_ > 0 ? p.x() + half : area.right(), p.y());
    }
    if (vertical) {
        const int half = verticalLength_ / 2;
        painter.drawLine(p.x(), verticalLength_ > 0 ? p.y() - half : area.top(), p.x(),
                         verticalLength_ > 0 ? p.y() + half : area.bottom());
    }
    if (scope) {
        // Antialiasing is turned on only for the circle; restore undoes it along with the clip and
        // pen.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(QPointF(p), scopeSize_ / 2.0, scopeSize_ / 2.0);
    }
    painter.restore();
}
