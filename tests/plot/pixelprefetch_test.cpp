// The areas fetched ahead of a line drawing must hold every pixel the drawing paints, and lie
// within the picture and the painter's clip: an address outside the picture is not ours to touch.
#include "plot/pixelprefetch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr QSize ImageSize(200, 120);

// A line through many points a pixel or less apart, as a chart draws thousands of bars.
QVector<QLine> DenseZigzag() {
    QVector<QLine> segments;
    QPoint last(0, 60);
    for (int i = 1; i < 600; ++i) {
        const QPoint next(i / 3, 60 + static_cast<int>(std::lround(45 * std::sin(i * 0.37))));
        segments.append(QLine(last, next));
        last = next;
    }
    return segments;
}

// Long lines, some of them beyond every edge of the picture.
QVector<QLine> SparseLines() {
    return {QLine(-30, -20, 60, 40), QLine(60, 40, 150, 35), QLine(150, 35, 230, 150),
            QLine(5, 110, 190, 118)};
}

QRegion Union(const QList<QRect>& rects) {
    QRegion region;
    for (const QRect& rect : rects) {
        region += rect;
    }
    return region;
}

QRegion PaintedPixels(const QImage& image) {
    QRegion painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                painted += QRect(x, y, 1, 1);
            }
        }
    }
    return painted;
}

}  // namespace

TEST(PixelPrefetchTest, CoversEveryPaintedPixelWithinThePictureAndClip) {
    struct Case {
        std::string name;
        QVector<QLine> segments;
        QPen pen;
        QPointF translation;
        std::optional<QRect> clip;
        std::optional<QRect> systemClip;  // as a partial draw clips
        int expectedAreas;  // one for a dense line, one per segment within the picture otherwise
    };
    const QPen hairline(Qt::blue, 0);
    const QPen thick(Qt::red, 3, Qt::SolidLine, Qt::SquareCap);
    const std::vector<Case> cases = {
        {"dense", DenseZigzag(), hairline, {}, {}, {}, 1},
        {"dense, thick pen", DenseZigzag(), thick, {}, {}, {}, 1},
        {"sparse, beyond the edges", SparseLines(), hairline, {}, {}, {}, 4},
        {"sparse, thick pen", SparseLines(), thick, {}, {}, {}, 4},
        {"sparse, translated", SparseLines(), hairline, QPointF(25, -10), {}, {}, 4},
        {"sparse, translated by half pixels", SparseLines(), thick, QPointF(10.5, 3.5), {}, {}, 4},
        // 192 rows crossed against 40 rows of 7 cache lines: dense within the clip.
        {"sparse, clipped", SparseLines(), hairline, {}, QRect(40, 30, 100, 40), {}, 1},
        {"dense, clipped", DenseZigzag(), thick, {}, QRect(0, 0, 100, 60), {}, 1},
        {"dense, system clip", DenseZigzag(), hairline, {}, {}, QRect(150, 0, 50, 120), 1},
        {"sparse, system clip", SparseLines(), hairline, {}, {}, QRect(0, 100, 200, 20), 1},
    };
    for (const Case& c : cases) {
        QImage image(ImageSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (c.systemClip) {
            image.paintEngine()->setSystemClip(*c.systemClip);
        }
        QPainter painter(&image);
        painter.translate(c.translation);
        if (c.clip) {
            painter.setClipRect(*c.clip);
        }
        painter.setPen(c.pen);
        const QList<QRect> areas = LinePixelAreas(painter, c.segments);
        painter.drawLines(c.segments);
        painter.end();

        EXPECT_EQ(areas.size(), c.expectedAreas) << c.name;
        QRect allowed = image.rect();
        if (c.clip) {
            allowed &= c.clip->translated(c.translation.toPoint());
        }
        if (c.systemClip) {
            allowed &= *c.systemClip;
        }
        for (const QRect& area : areas) {
            EXPECT_TRUE(allowed.contains(area)) << c.name;
        }
        const QRegion painted = PaintedPixels(image);
        EXPECT_FALSE(painted.isEmpty()) << c.name;
        EXPECT_TRUE((painted - Union(areas)).isEmpty()) << c.name;
    }
}

TEST(PixelPrefetchTest, SparseLinesFetchFarLessThanTheirBounds) {
    QImage image(ImageSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    // Two long flat segments, one at the top and one at the bottom of the picture.
    const QVector<QLine> segments{QLine(0, 2, 199, 4), QLine(199, 4, 199, 6),
                                  QLine(0, 115, 199, 117)};
    qint64 fetched = 0;
    for (const QRect& area : LinePixelAreas(painter, segments)) {
        fetched += static_cast<qint64>(area.width()) * area.height();
    }
    EXPECT_GT(fetched, 0);
    EXPECT_LT(fetched * 5, static_cast<qint64>(image.width()) * image.height());
}

TEST(PixelPrefetchTest, NothingWhereThePainterDoesNotDrawOnA32BitImageUnscaled) {
    const QVector<QLine> segments = SparseLines();
    {
        QImage image(ImageSize, QImage::Format_RGB32);
        QPainter painter(&image);
        EXPECT_TRUE(LinePixelAreas(painter, {}).isEmpty());
        painter.scale(2, 2);
        EXPECT_TRUE(LinePixelAreas(painter, segments).isEmpty()) << "scaled";
    }
    {
        QImage image(ImageSize, QImage::Format_RGB16);
        QPainter painter(&image);
        EXPECT_TRUE(LinePixelAreas(painter, segments).isEmpty()) << "16-bit";
    }
    {
        QPixmap pixmap(ImageSize);
        QPainter painter(&pixmap);
        EXPECT_TRUE(LinePixelAreas(painter, segments).isEmpty()) << "pixmap";
    }
    {
        QImage image(ImageSize, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setClipRect(QRect(300, 300, 10, 10));
        EXPECT_TRUE(LinePixelAreas(painter, segments).isEmpty()) << "clipped away";
    }
}
