#pragma once

#include <QPointF>
#include <QVector>

class QCPPainter;

// Draws a line through points as QCustomPlot's fast polyline does (a segment between each two
// neighbours, none across a NaN, each rounded to whole pixels without antialiasing), handing
// all segments to the paint engine in one call instead of one call each. False, with nothing
// drawn, where that drawing does not apply (antialiased, vectorised, not a solid pen).
bool DrawLineSegments(QCPPainter& painter, const QVector<QPointF>& points);
