#pragma once

#include <QColor>
#include <QImage>

// Fills an image with one colour as QImage::fill does, but for a 32-bit image whose rows lie
// back to back it writes past the processor's caches. An image filled long before it is drawn
// on gains nothing from being cached, and writing through the cache first reads every line from
// memory: on a large picture the streaming fill takes about half the time and leaves the cache
// to the work that follows.
void FillStreaming(QImage& image, const QColor& color);
