/*
 * Draws a polyline as one batch of whole-pixel segments when the painter's state makes that paint
 * the same pixels as segment-by-segment drawing. Otherwise it returns false and leaves the drawing
 * to the caller.
 */
#include "plot/linesegments.h"

#include <qcustomplot.h>

#include <QLine>
#include <cmath>

#include "plot/pixelprefetch.h"

namespace {

bool IsPoint(const QPointF& point) {
    return !std::isnan(point.x()) && !std::isnan(point.y());
}

}  // namespace

bool DrawLineSegments(QCPPainter& painter, const QVector<QPointF>& points) {
    if (painter.antialiasing() || painter.modes().testFlag(QCPPainter::pmVectorized) ||
        painter.modes().testFlag(QCPPainter::pmNoCaching) ||
        painter.pen().style() != Qt::SolidLine || painter.pen().capStyle() != Qt::SquareCap ||
        painter.pen().color().alpha() != 255) {
        return false;
    }
    // A one-pixel pen is drawn cosmetic: the same pixels, by the raster engine's fast path.
    if (qFuzzyCompare(painter.pen().widthF(), 1.0)) {
        QPen pen = painter.pen();
        pen.setWidth(0);
        painter.setPen(pen);
    }
    QVector<QLine> segments;
    segments.reserve(points.size());
    // A segment is kept only when both of its ends are real points, so a NaN on either side breaks
    // the line. Points n give at most n - 1 segments, which the reserve covers.
    for (qsizetype i = 1; i < points.size(); ++i) {
        if (IsPoint(points[i - 1]) && IsPoint(points[i])) {
            segments.append(QLineF(points[i - 1], points[i]).toLine());
        }
    }
    // This fetches the pixels ahead of the engine's reads, before the single draw call.
    PrefetchLinePixels(painter, segments);
    painter.drawLines(segments);
    return true;
}
