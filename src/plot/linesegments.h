#pragma once

#include <QPointF>
#include <QVector>

class QCPPainter;

// Draws a line through points as QCustomPlot's fast polyline does (a segment between each two
// neighbours, none across a NaN, each rounded to whole pixels without antialiasing), handing
// all segments to the paint engine in one call instead of one call each. False, with nothing
// drawn, where the pixels could differ: antialiased or vectorised drawing, and pens that are not
// solid, opaque and square-capped (in one call the engine paints the pixel two segments share
// once, and a flat cap's ends differ).
bool DrawLineSegments(QCPPainter& painter, const QVector<QPointF>& points);
