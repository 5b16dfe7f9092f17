// The drawings of the series on the QCustomPlot surface: graphs for lines and bars, and what all
// series drawings share (axes, appearance, data hand-over, hit test, removal).
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/linesegments.h"
#include "plot/plotprivate.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"

namespace {

// A graph that tells its series when it draws. A series that shows a view is drawn from the
// view's columns, the way QCPGraph draws its own container (no selection, no scatters).
class SeriesGraph : public QCPGraph {
  public:
    SeriesGraph(TQVSeries& owner, QCPAxis* key, QCPAxis* value)
        : QCPGraph(key, value), owner_(owner) {}

  protected:
    // QCustomPlot clips one row above the pane; the plot's panes are exact.
    QRect clipRect() const override { return QCPGraph::clipRect().translated(0, 1); }
    void draw(QCPPainter* painter) override {
        TQVSeriesDrawing::Before(owner_, *painter);
        if (owner_.View() != nullptr) {
            DrawView(*painter);
        } else {
            QCPGraph::draw(painter);
        }
        TQVSeriesDrawing::After(owner_, *painter);
    }
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override {
        if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0) {
            return;
        }
        applyDefaultAntialiasingHint(painter);
        if (!mParentPlot->plottingHints().testFlag(QCP::phFastPolylines) ||
            !DrawLineSegments(*painter, lines)) {
            QCPGraph::drawLinePlot(painter, lines);
        }
    }

  private:
    void DrawView(QCPPainter& painter) {
        QCPAxis* key = keyAxis();
        const auto x = owner_.XValues();
        const auto y = owner_.YValues();
        if (key == nullptr || valueAxis() == nullptr || key->range().size() <= 0 || x.empty() ||
            lineStyle() == lsNone) {
            return;
        }
        const auto [first, end] =
            TQVPlotPrivate::DrawnRange(x, key->range().lower, key->range().upper);
        const int count = static_cast<int>(end - first);
        if (count <= 0) {
            return;
        }
        QVector<QCPGraphData> lineData(count);
        for (int i = 0; i < count; ++i) {
            lineData[i] = QCPGraphData(x[first + i], y[first + i]);
        }
        // Adaptive sampling thins out more than two points a pixel; QCPGraph does it on a data
        // container, handed the visible points for this draw.
        const double keyPixelSpan =
            qAbs(key->coordToPixel(lineData.first().key) - key->coordToPixel(lineData.last().key));
        if (adaptiveSampling() &&
            2 * keyPixelSpan + 2 < static_cast<double>(std::numeric_limits<int>::max()) &&
            count >= static_cast<int>(2 * keyPixelSpan + 2)) {
            sampled_.set(lineData, /*alreadySorted=*/true);
            lineData.clear();
            getOptimizedLineData(&lineData, sampled_.constBegin(), sampled_.constEnd());
            sampled_.clear();
        }
        if (key->rangeReversed() != (key->orientation() == Qt::Vertical)) {
            std::reverse(lineData.begin(), lineData.end());
        }
        QVector<QPointF> lines =
            lineStyle() == lsImpulse ? dataToImpulseLines(lineData) : dataToLines(lineData);
        painter.setBrush(brush());
        painter.setPen(Qt::NoPen);
        drawFill(&painter, &lines);
        painter.setPen(pen());
        painter.setBrush(Qt::NoBrush);
        if (lineStyle() == lsImpulse) {
            drawImpulsePlot(&painter, lines);
        } else {
            drawLinePlot(&painter, lines);
        }
    }

    TQVSeries& owner_;
    QCPGraphDataContainer sampled_;
};

// Empties the data container of a plottable.
void ClearContainer(QCPAbstractPlottable* plottable) {
    if (auto* graph = qobject_cast<QCPGraph*>(plottable)) {
        graph->data()->clear();
    } else if (auto* candles = qobject_cast<QCPFinancial*>(plottable)) {
        candles->data()->clear();
    }
}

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

namespace {

// Writes point i = make(i) of n into a plottable's container: over the points it holds when the
// count is the same and the keys are in order (no new vector at every draw), else anew.
template <class Container, class Make>
void Refill(Container& container, int n, bool sorted, Make make) {
    if (sorted && container.size() == n) {
        auto point = container.begin();
        for (int i = 0; i < n; ++i, ++point) {
            *point = make(i);
        }
        return;
    }
    QVector<decltype(make(0))> data(n);
    for (int i = 0; i < n; ++i) {
        data[i] = make(i);
    }
    container.set(data, sorted);
}

}  // namespace

void TQVPlotPrivate::FillContainer(const TQVSeries& series) const {
    const auto x = series.XValues();
    const auto close = series.YValues();
    const int n = static_cast<int>(x.size());
    const bool sorted = std::is_sorted(x.begin(), x.end());
    if (auto* graph = qobject_cast<QCPGraph*>(series.Plottable())) {
        Refill(*graph->data(), n, sorted, [&](int i) { return QCPGraphData(x[i], close[i]); });
    } else if (auto* candles = qobject_cast<QCPFinancial*>(series.Plottable())) {
        const auto open = series.OpenValues();
        const auto high = series.HighValues();
        const auto low = series.LowValues();
        Refill(*candles->data(), n, sorted,
               [&](int i) { return QCPFinancialData(x[i], open[i], high[i], low[i], close[i]); });
    }
}

int TQVPlotPrivate::FirstMovedValue(const TQVSeries& series, std::span<const double> x,
                                    std::span<const double> before,
                                    std::span<const double> after) const {
    const std::size_t n = std::min({x.size(), before.size(), after.size()});
    // A solid line without antialiasing is drawn between whole pixels (QCPPainter rounds each
    // segment's ends): a value that stays on its pixel row draws the same pixels. Other drawings
    // count every changed value.
    const auto* graph = qobject_cast<const QCPGraph*>(series.Plottable());
    const QCPAxis* axis = graph != nullptr ? graph->valueAxis() : nullptr;
    const bool antialiased = !qcp->notAntialiasedElements().testFlag(QCP::aePlottables) &&
                             (qcp->antialiasedElements().testFlag(QCP::aePlottables) ||
                              (graph != nullptr && graph->antialiased()));
    const bool wholePixels = axis != nullptr && graph->lineStyle() == QCPGraph::lsLine &&
                             graph->pen().style() == Qt::SolidLine && !antialiased &&
                             series.View() == nullptr;
    const auto row = [axis](double value) { return qRound(axis->coordToPixel(value)); };
    // Points left of the view and the one before them are not drawn.
    const QCPAxis* key = graph != nullptr ? graph->keyAxis() : nullptr;
    const std::size_t first =
        key != nullptr && series.ascending_
            ? DrawnRange(x.first(n), key->range().lower, key->range().upper).first
            : 0;
    for (std::size_t i = first; i < n; ++i) {
        const double was = before[i];
        const double is = after[i];
        if (was == is || (std::isnan(was) && std::isnan(is))) {
            continue;
        }
        if (!wholePixels || !std::isfinite(was) || !std::isfinite(is) || row(was) != row(is)) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(n);
}

std::pair<std::size_t, std::size_t> TQVPlotPrivate::DrawnRange(std::span<const double> x,
                                                               double lower, double upper) {
    auto first = std::lower_bound(x.begin(), x.end(), lower);
    if (first != x.begin()) {
        --first;
    }
    auto end = std::upper_bound(x.begin(), x.end(), upper);
    if (end != x.end()) {
        ++end;
    }
    return {static_cast<std::size_t>(first - x.begin()), static_cast<std::size_t>(end - x.begin())};
}

double TQVPlotPrivate::SeriesHitDistance(const TQVSeries& series, QPointF point) const {
    if (series.View() == nullptr) {
        return series.Plottable()->selectTest(point, false);
    }
    // A viewed series keeps no data container: QCustomPlot measures on one filled for the
    // moment (a click, or the hover of a series that asks for a cursor).
    FillContainer(series);
    const double distance = series.Plottable()->selectTest(point, false);
    ClearContainer(series.Plottable());
    return distance;
}

void TQVPlotPrivate::RemovePlottable(TQVSeries& series) {
    if (qcp != nullptr && series.plottable_ != nullptr) {
        qcp->removePlottable(series.plottable_);
    }
    series.plottable_ = nullptr;
}
