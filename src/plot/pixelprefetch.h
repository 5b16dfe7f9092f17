#pragma once

#include <QLine>
#include <QList>
#include <QRect>
#include <QVector>

class QPainter;

// Qt's raster engine reads every pixel of an aliased line before it writes it, and a chart's
// picture is larger than the processor's cache: drawn over memory, each pixel waits for its own
// read. Fetched ahead, the reads overlap.

// The rectangles of device pixels that drawing segments with the painter's pen touches, within
// the painter's image, its clip and its engine's system clip. Lines that cover their bounding
// rectangle densely (a line through thousands of bars) give that rectangle, which the processor
// streams row by row; sparse ones the rectangle of each segment. None where the painter does not
// draw on a 32-bit image, or scales.
QList<QRect> LinePixelAreas(const QPainter& painter, const QVector<QLine>& segments);

// Asks the processor to fetch the memory of those rectangles.
void PrefetchLinePixels(const QPainter& painter, const QVector<QLine>& segments);
