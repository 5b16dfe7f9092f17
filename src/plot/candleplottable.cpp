// The candle series' drawing: the candles of the points within the horizontal axis' range, in
// batches of one pen and brush each.
#include <qcustomplot.h>

#include "plot/candleshape.h"
#include "plot/plotprivate.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"

namespace {

class CandlePlottable : public QCPFinancial {
  public:
    CandlePlottable(TQVCandleSeries& owner, QCPAxis* key, QCPAxis* value)
        : QCPFinancial(key, value), owner_(owner) {
        setWidthType(wtAbsolute);
        setChartStyle(csCandlestick);
        setSelectable(QCP::stNone);
    }

  protected:
    // QCustomPlot clips one row above the pane; the plot's panes are exact.
    QRect clipRect() const override { return QCPFinancial::clipRect().translated(0, 1); }
    void draw(QCPPainter* painter) override {
        TQVSeriesDrawing::Before(owner_, *painter);
        DrawCandles(*painter);
        TQVSeriesDrawing::After(owner_, *painter);
    }

  private:
    void DrawCandles(QCPPainter& painter) {
        QCPAxis* key = keyAxis();
        QCPAxis* value = valueAxis();
        if (key == nullptr || value == nullptr || mDataContainer->isEmpty()) {
            return;
        }
        const auto begin = mDataContainer->findBegin(key->range().lower);
        const auto end = mDataContainer->findEnd(key->range().upper);
        const TQVCandleStyle style = owner_.Style();
        if (style == TQVCandleStyle::Line) {
            QVector<QPointF> points;
            points.reserve(static_cast<int>(end - begin));
            for (auto it = begin; it != end; ++it) {
                points.append({key->coordToPixel(it->key), value->coordToPixel(it->close)});
            }
            painter.setPen(QPen(owner_.UpColor(), owner_.CandlePenWidth()));
            painter.setBrush(Qt::NoBrush);
            drawPolyline(&painter, points);
            return;
        }

        QVector<QRect> risingBodies, fallingBodies;
        QVector<QLine> wicks, risingBars, fallingBars;
        for (auto it = begin; it != end; ++it) {
            const bool rising = it->close >= it->open;
            const TQVCandleShape shape =
                CandleShape(style, key->coordToPixel(it->key), value->coordToPixel(it->open),
                            value->coordToPixel(it->high), value->coordToPixel(it->low),
                            value->coordToPixel(it->close), owner_.CandleWidth());
            QVector<QLine>& bars = rising ? risingBars : fallingBars;
            if (shape.Body) {
                // The outline is drawn on the body's own pixels.
                (rising ? risingBodies : fallingBodies).append(shape.Body->adjusted(0, 0, -1, -1));
            }
            if (shape.HighLow) {
                (style == TQVCandleStyle::CandleStick ? wicks : bars).append(*shape.HighLow);
            }
            if (shape.OpenTick) {
                bars.append(*shape.OpenTick);
                bars.append(*shape.CloseTick);
            }
        }
        const QColor outline = owner_.Pen().Color;
        const int highLowWidth = owner_.HighLowPenWidth();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(outline, highLowWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(wicks);
        painter.setPen(QPen(owner_.UpColor(), highLowWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(risingBars);
        painter.setPen(QPen(owner_.DownColor(), highLowWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(fallingBars);
        painter.setPen(
            QPen(outline, owner_.CandlePenWidth(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(owner_.UpColor());
        painter.drawRects(risingBodies);
        painter.setBrush(owner_.DownColor());
        painter.drawRects(fallingBodies);
    }

    TQVCandleSeries& owner_;
};

}  // namespace

QCPAbstractPlottable* TQVPlotPrivate::CreateCandlePlottable(TQVCandleSeries& series) {
    return new CandlePlottable(series, KeyAxis(*bottomAxis, *rightAxis), rightAxis->right_);
}
