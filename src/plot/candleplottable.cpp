// The candle series' drawing: the candles of the points within the horizontal axis' range, in
// batches of one pen and brush each, read from the series' value lists (its own or its view's).
#include <qcustomplot.h>

#include "plot/candleshape.h"
#include "plot/pixelprefetch.h"
#include "plot/plotprivate.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"

namespace {

// Ignores QCPFinancial's own data: each paint reads the owner series' value lists directly.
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
    // The owner's Before and After steps run around the candles on the same painter.
    void draw(QCPPainter* painter) override {
        TQVSeriesDrawing::Before(owner_, *painter);
        DrawCandles(*painter);
        TQVSeriesDrawing::After(owner_, *painter);
    }

  private:
    void DrawCandles(QCPPainter& painter) {
        QCPAxis* key = keyAxis();
        QCPAxis* value = valueAxis();
        const auto x = owner_.XValues();
        // With no axes or no points nothing is drawn, not even the line style.
        if (key == nullptr || value == nullptr || x.empty()) {
            return;
        }
        const auto open = owner_.OpenValues();
        const auto high = owner_.HighValues();
        const auto low = owner_.LowValues();
        const auto close = owner_.YValues();
        // Only indices from begin up to, but not including, end are drawn, as DrawnRange picks
        // them from the key axis' current range.
        const auto [begin, end] =
            TQVPlotPrivate::DrawnRange(x, key->range().lower, key->range().upper);
        const TQVCandleStyle style = owner_.Style();
        // The line style joins the closes with one polyline in the up colour; open, high and low
        // are not read.
        if (style == TQVCandleStyle::Line) {
            QVector<QPointF> points;
            points.reserve(static_cast<int>(end - begin));
            for (auto i = begin; i < end; ++i) {
                points.append({key->coordToPixel(x[i]), value->coordToPixel(close[i])});
            }
            painter.setPen(QPen(owner_.UpColor(), owner_.CandlePenWidth()));
            painter.setBrush(Qt::NoBrush);
            drawPolyline(&painter, points);
            return;
        }

        QVector<QRect> risingBodies, fallingBodies;
        QVector<QLine> wicks, risingBars, fallingBars;
        for (auto i = begin; i < end; ++i) {
            // Equal open and close count as rising: open 100 and close 100 are drawn in the up
            // colour.
            const bool rising = close[i] >= open[i];
            const TQVCandleShape shape =
                CandleShape(style, key->coordToPixel(x[i]), value->coordToPixel(open[i]),
                            value->coordToPixel(high[i]), value->coordToPixel(low[i]),
                            value->coordToPixel(close[i]), owner_.CandleWidth());
            // Parts are collected by role and direction, so each list is drawn with one pen and
            // brush instead of one setting per candle.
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
        // Wicks and bars are drawn first and bodies last, so a body covers the part of its wick
        // inside it.
        const QColor outline = owner_.Pen().Color;
        const int highLowWidth = owner_.HighLowPenWidth();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(outline, highLowWidth, Qt::SolidLine, Qt::FlatCap));
        PrefetchLinePixels(painter, wicks);
        painter.drawLines(wicks);
        painter.setPen(QPen(owner_.UpColor(), highLowWidth, Qt::SolidLine, Qt::FlatCap));
        PrefetchLinePixels(painter, risingBars);
        painter.drawLines(risingBars);
        painter.setPen(QPen(owner_.DownColor(), highLowWidth, Qt::SolidLine, Qt::FlatCap));
        PrefetchLinePixels(painter, fallingBars);
        painter.drawLines(fallingBars);
        // Square caps and miter joins give the body outlines sharp corners.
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
