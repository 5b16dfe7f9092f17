#include "plot/pixelprefetch.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace {

constexpr int CacheLineBytes = 64;
constexpr int BytesPerPixel = 4;
// A list of lines counts as dense when the pixel rows its segments cross come to more than a
// quarter of the cache lines of its bounding rectangle.
constexpr int DenseRowsPerCacheLine = 4;

const QImage* PaintedImage(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image || device->depth() != 32 ||
        painter.deviceTransform().type() > QTransform::TxTranslate) {
        return nullptr;
    }
    return static_cast<const QImage*>(device);
}

void Prefetch(const uchar* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1, 3);  // for writing, into every cache level
#else
    (void)address;
#endif
}

}  // namespace

QList<QRect> LinePixelAreas(const QPainter& painter, const QVector<QLine>& segments) {
    const QImage* image = PaintedImage(painter);
    if (image == nullptr || segments.isEmpty()) {
        return {};
    }
    const QTransform& transform = painter.deviceTransform();
    QRect area = image->rect();
    if (painter.hasClipping()) {
        area &= transform.mapRect(painter.clipBoundingRect()).toAlignedRect();
    }
    // A pen wider than a pixel reaches beyond the segment by half its width, and a pixel of
    // rounding.
    const int reach = static_cast<int>(painter.pen().widthF() / 2) + 1;
    const auto box = [&](const QLine& segment) {
        return transform.mapRect(QRect(segment.p1(), segment.p2()).normalized())
            .adjusted(-reach, -reach, reach, reach);
    };
    QRect bounds;
    qint64 rows = 0;
    for (const QLine& segment : segments) {
        bounds |= box(segment);
        rows += std::abs(segment.dy()) + 1;
    }
    bounds &= area;
    if (bounds.isEmpty()) {
        return {};
    }
    const qint64 cacheLines =
        static_cast<qint64>(bounds.height()) *
        ((bounds.width() * BytesPerPixel + CacheLineBytes - 1) / CacheLineBytes);
    if (rows * DenseRowsPerCacheLine > cacheLines) {
        return {bounds};
    }
    QList<QRect> areas;
    areas.reserve(segments.size());
    for (const QLine& segment : segments) {
        if (const QRect rect = box(segment) & bounds; !rect.isEmpty()) {
            areas.append(rect);
        }
    }
    return areas;
}

void PrefetchLinePixels(const QPainter& painter, const QVector<QLine>& segments) {
    const QImage* image = PaintedImage(painter);
    if (image == nullptr) {
        return;
    }
    for (const QRect& rect : LinePixelAreas(painter, segments)) {
        const int first = rect.left() * BytesPerPixel;
        const int last = rect.right() * BytesPerPixel;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const uchar* row = image->constScanLine(y);
            for (int offset = first; offset <= last; offset += CacheLineBytes) {
                Prefetch(row + offset);
            }
            Prefetch(row + last);
        }
    }
}
