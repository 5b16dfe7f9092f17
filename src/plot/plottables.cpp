// The drawings of the series on the QCustomPlot surface: graphs for lines and bars, and what all
// series drawings share (axes, appearance, data hand-over, hit test, removal).
#include <qcustomplot.h>

#include "plot/plotprivate.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"

namespace {

// A graph that tells its series when it draws.
class SeriesGraph : public QCPGraph {
  public:
    SeriesGraph(TQVSeries& owner, QCPAxis* key, QCPAxis* value)
        : QCPGraph(key, value), owner_(owner) {}

  protected:
    // QCustomPlot clips one row above the pane; the plot's panes are exact.
    QRect clipRect() const override { return QCPGraph::clipRect().translated(0, 1); }
    void draw(QCPPainter* painter) override {
        TQVSeriesDrawing::Before(owner_, *painter);
        QCPGraph::draw(painter);
        TQVSeriesDrawing::After(owner_, *painter);
    }

  private:
    TQVSeries& owner_;
};

}  // namespace

QCPAbstractPlottable* TQVPlotPrivate::CreateGraphPlottable(TQVSeries& series, bool bars) {
    auto* graph = new SeriesGraph(series, KeyAxis(*bottomAxis, *rightAxis), rightAxis->right_);
    graph->setLineStyle(bars ? QCPGraph::lsImpulse : QCPGraph::lsLine);
    graph->setSelectable(QCP::stNone);
    return graph;
}

void TQVPlotPrivate::BindSeries(TQVSeries& series) {
    QCPAbstractPlottable* plottable = series.Plottable();
    if (plottable == nullptr) {
        return;
    }
    TQVAxis* vertical = series.VerticalAxis();
    plottable->setKeyAxis(KeyAxis(*series.HorizontalAxis(), *vertical));
    plottable->setValueAxis(vertical->right_);
}

void TQVPlotPrivate::ApplySeriesAppearance(TQVSeries& series) {
    QCPAbstractPlottable* plottable = series.Plottable();
    if (plottable == nullptr) {
        return;
    }
    const TQVPen pen = series.Pen();
    auto* graph = qobject_cast<QCPGraph*>(plottable);
    const bool bars = graph != nullptr && graph->lineStyle() == QCPGraph::lsImpulse;
    plottable->setPen(QPen(pen.Color, pen.Width, pen.Style, bars ? Qt::FlatCap : Qt::SquareCap));
    plottable->setVisible(series.Visible());
    plottable->setAntialiased(!series.FastDrawing());
    if (graph != nullptr) {
        graph->setAdaptiveSampling(series.FastDrawing());
    }
    if (auto* candles = qobject_cast<QCPFinancial*>(plottable)) {
        candles->setWidth(static_cast<TQVCandleSeries&>(series).CandleWidth());
    }
}

void TQVPlotPrivate::FillContainer(TQVSeries& series) {
    const auto x = series.XValues();
    const auto close = series.YValues();
    const int n = static_cast<int>(x.size());
    const bool sorted = std::is_sorted(x.begin(), x.end());
    if (auto* graph = qobject_cast<QCPGraph*>(series.Plottable())) {
        QVector<QCPGraphData> data(n);
        for (int i = 0; i < n; ++i) {
            data[i] = QCPGraphData(x[i], close[i]);
        }
        graph->data()->set(data, sorted);
    } else if (auto* candles = qobject_cast<QCPFinancial*>(series.Plottable())) {
        const auto open = series.OpenValues();
        const auto high = series.HighValues();
        const auto low = series.LowValues();
        QVector<QCPFinancialData> data(n);
        for (int i = 0; i < n; ++i) {
            data[i] = QCPFinancialData(x[i], open[i], high[i], low[i], close[i]);
        }
        candles->data()->set(data, sorted);
    }
}

double TQVPlotPrivate::SeriesHitDistance(const TQVSeries& series, QPointF point) const {
    return series.Plottable()->selectTest(point, false);
}

void TQVPlotPrivate::RemovePlottable(TQVSeries& series) {
    if (qcp != nullptr && series.plottable_ != nullptr) {
        qcp->removePlottable(series.plottable_);
    }
    series.plottable_ = nullptr;
}
