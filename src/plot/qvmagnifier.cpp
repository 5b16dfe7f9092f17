/*
 * Implements a lens on the overlay layer that redraws the part of the plot's main-layer image
 * under it, enlarged. The size, percentage, shape and position setters each repaint. Contains
 * tests a point against the rectangle or its inscribed ellipse, and both press handling and the
 * cursor shape use it. A left press inside the lens records a grab offset, and moves with the
 * mouse captured drag the lens by it.
 */
#include "plot/qvmagnifier.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "plot/plotprivate.h"

TQVMagnifier::TQVMagnifier(TQVPlot& plot) : TQVPlotTool(plot, TQVToolLayer::Overlay) {}

void TQVMagnifier::SetSize(QSize size) {
    // At least 1×1, so the radii in Contains are never zero.
    size_ = size.expandedTo(QSize(1, 1));
    RequestRepaint();
}

void TQVMagnifier::SetMagnificationPercent(int percent) {
    // Negative values become 0, giving factor 1: no enlargement.
    percent_ = std::max(percent, 0);
    RequestRepaint();
}

void TQVMagnifier::SetCircular(bool circular) {
    circular_ = circular;
    RequestRepaint();
}

void TQVMagnifier::SetPosition(int left, int top) {
    position_ = QPoint(left, top);
    RequestRepaint();
}

bool TQVMagnifier::Contains(QPoint point) const {
    if (!circular_) {
        return Rect().contains(point);
    }
    const QPointF centre = QRectF(Rect()).center();
    const double rx = size_.width() / 2.0;
    const double ry = size_.height() / 2.0;
    const double dx = (point.x() - centre.x()) / rx;
    const double dy = (point.y() - centre.y()) / ry;
    // Normalised ellipse test. For a 100×50 lens, a point 40 right of and 10 above the centre
    // gives 0.8² + 0.4² = 0.8, which is inside.
    return dx * dx + dy * dy <= 1;
}

void TQVMagnifier::Paint(QPainter& painter) {
    const QImage image = PlotPrivate().MainLayersImage();
    const QRectF target(Rect());
    // 100 percent gives factor 2: the source rectangle is half the lens's width and height and
    // shares its centre, so the lens shows what lies under it at double size.
    const double factor = 1 + percent_ / 100.0;
    QRectF source(0, 0, target.width() / factor, target.height() / factor);
    source.moveCenter(target.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath lens;
    if (circular_) {
        lens.addEllipse(target);
    } else {
        lens.addRect(target);
    }
    painter.setClipPath(lens);
    painter.drawImage(target, image, source);
    // Clipping is turned off before the outline so the full border stroke shows.
    painter.setClipping(false);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(lens);
    painter.restore();
}

bool TQVMagnifier::MousePressed(QMouseEvent& event) {
    const QPoint point = event.position().toPoint();
    if (event.button() != Qt::LeftButton || !Contains(point)) {
        return false;
    }
    // The offset keeps the grabbed spot under the mouse while dragging.
    dragOffset_ = point - position_;
    return true;
}

void TQVMagnifier::MouseMoved(QMouseEvent& event, bool captured) {
    if (captured) {
        const QPoint topLeft = event.position().toPoint() - dragOffset_;
        SetPosition(topLeft.x(), topLeft.y());
    }
}

bool TQVMagnifier::WantsCursor(QPoint point, Qt::CursorShape& shape) const {
    if (!Contains(point)) {
        return false;
    }
    // Shows a pointing hand over the lens; elsewhere other tools or the plot decide the cursor.
    shape = Qt::PointingHandCursor;
    return true;
}
