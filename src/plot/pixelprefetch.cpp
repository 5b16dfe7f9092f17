#include "plot/pixelprefetch.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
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

// The areas on the image the painter draws on.
QList<QRect> AreasOn(const QImage& image, const QPainter& painter, const QVector<QLine>& segments) {
    if (segments.isEmpty()) {
        return {};
    }
    const QTransform& transform = painter.deviceTransform();
    QRect area = image.rect();
    if (painter.hasClipping()) {
        area &= transform.mapRect(painter.clipBoundingRect()).toAlignedRect();
    }
    // A partial draw clips through the engine's system clip, in device pixels.
    if (const QPaintEngine* engine = painter.paintEngine(); engine != nullptr) {
        if (const QRegion system = engine->systemClip(); !system.isEmpty()) {
            area &= system.boundingRect();
        }
    }
    // A pen wider than a pixel reaches beyond the segment by half its width, and a pixel of
    // rounding; a translation by part of a pixel may round either way.
    const int reach = static_cast<int>(painter.pen().widthF() / 2) + 1;
    const QMargins margins(reach - static_cast<int>(std::floor(transform.dx())),
                           reach - static_cast<int>(std::floor(transform.dy())),
                           reach + static_cast<int>(std::ceil(transform.dx())),
                           reach + static_cast<int>(std::ceil(transform.dy())));
    const auto box = [&](const QLine& segment) {
        return QRect(QPoint(std::min(segment.x1(), segment.x2()),
                            std::min(segment.y1(), segment.y2())),
                     QPoint(std::max(segment.x1(), segment.x2()),
                            std::max(segment.y1(), segment.y2())))
            .marginsAdded(margins);
    };
    int left = segments.first().x1();
    int top = segments.first().y1();
    int right = left;
    int bottom = top;
    qint64 rows = 0;
    for (const QLine& segment : segments) {
        left = std::min({left, segment.x1(), segment.x2()});
        right = std::max({right, segment.x1(), segment.x2()});
        top = std::min({top, segment.y1(), segment.y2()});
        bottom = std::max({bottom, segment.y1(), segment.y2()});
        rows += std::abs(segment.dy()) + 1;
    }
    QRect bounds = QRect(QPoint(left, top), QPoint(right, bottom)).marginsAdded(margins);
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

}  // namespace

QList<QRect> LinePixelAreas(const QPainter& painter, const QVector<QLine>& segments) {
    const QImage* image = PaintedImage(painter);
    return image != nullptr ? AreasOn(*image, painter, segments) : QList<QRect>();
}

void PrefetchLinePixels(const QPainter& painter, const QVector<QLine>& segments) {
    const QImage* image = PaintedImage(painter);
    if (image == nullptr) {
        return;
    }
    for (const QRect& rect : AreasOn(*image, painter, segments)) {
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
