// A line handed to the paint engine as one list of segments paints the pixels QCustomPlot's own
// fast polyline paints segment by segment: gaps at NaN points, rounding to whole pixels, pens of
// one pixel and wider; dashed, translucent, flat-capped and antialiased lines are left to
// QCustomPlot.
#include "plot/linesegments.h"

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// QCustomPlot's polyline drawing, reachable from the test.
class ReferenceGraph : public QCPGraph {
  public:
    using QCPGraph::QCPGraph;
    void DrawPolyline(QCPPainter& painter, const QVector<QPointF>& points) const {
        drawPolyline(&painter, points);
    }
};

QImage Blank() {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(LineSegmentsTest, PaintsWhatTheFastPolylinePaints) {
    QCustomPlot plot;
    plot.setPlottingHints(QCP::phFastPolylines);
    auto* graph = new ReferenceGraph(plot.xAxis, plot.yAxis);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QVector<QPointF> zigzag;
    for (int i = 0; i < 60; ++i) {
        zigzag.append({2 + i * 1.7, 40 + 30 * std::sin(i * 0.9) + 0.49});
    }
    QVector<QPointF> gaps = zigzag;
    gaps[0].setY(nan);   // a leading gap
    gaps[20].setY(nan);  // one missing point
    gaps[40].setX(nan);
    gaps[41].setY(nan);  // two in a row
    gaps[59].setY(nan);  // a trailing gap
    struct Case {
        std::string name;
        QVector<QPointF> points;
        QPen pen;
    };
    const std::vector<Case> cases = {
        {"one pixel", zigzag, QPen(Qt::blue, 1, Qt::SolidLine, Qt::SquareCap)},
        {"gaps", gaps, QPen(Qt::red, 1, Qt::SolidLine, Qt::SquareCap)},
        {"three pixels", gaps, QPen(Qt::darkGreen, 3, Qt::SolidLine, Qt::SquareCap)},
        {"one point", {QPointF(5, 5)}, QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap)},
        {"none", {}, QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap)},
    };
    for (const Case& c : cases) {
        QImage reference = Blank();
        {
            QCPPainter painter(&reference);
            painter.setPen(c.pen);
            graph->DrawPolyline(painter, c.points);
        }
        QImage drawn = Blank();
        {
            QCPPainter painter(&drawn);
            painter.setPen(c.pen);
            ASSERT_TRUE(DrawLineSegments(painter, c.points)) << c.name;
        }
        EXPECT_TRUE(drawn == reference) << c.name;
    }
}

TEST(LineSegmentsTest, LeavesOtherDrawingsToQCustomPlot) {
    QImage image = Blank();
    const QVector<QPointF> points{{1, 1}, {50, 40}, {100, 10}};
    QCPPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    EXPECT_FALSE(DrawLineSegments(painter, points));
    painter.setPen(QPen(QColor(0, 0, 255, 100), 1, Qt::SolidLine, Qt::SquareCap));
    EXPECT_FALSE(DrawLineSegments(painter, points));
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
    EXPECT_FALSE(DrawLineSegments(painter, points));
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
    painter.setAntialiasing(true);
    EXPECT_FALSE(DrawLineSegments(painter, points));
    painter.setAntialiasing(false);
    painter.setMode(QCPPainter::pmVectorized);
    EXPECT_FALSE(DrawLineSegments(painter, points));
    painter.end();
    EXPECT_TRUE(image == Blank());
}

}  // namespace
