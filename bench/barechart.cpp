/*
 * Builds a QCustomPlot copy of a chart window's drawing from the points its series already hold.
 * BuildBareChart clears the default layout and stacks panes top to bottom through AddPane: price
 * with stretch 5, volume with 1, each indicator box with 2. All panes share one margin group, so
 * their plot areas line up. Every plottable hangs on its pane's bottom and right axes. FitPane
 * then sets the key range to the window's view and fits the value axis, and the plot is replotted
 * at once, so the caller receives a drawn widget.
 */
#include "barechart.h"

#include <qcustomplot.h>

#include "chart/qvchart.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvplot.h"
#include "plot/qvvolumeseries.h"

namespace {

// QCustomPlot's setData takes QVector, so each span is copied.
QVector<double> Values(std::span<const double> values) {
    return {values.begin(), values.end()};
}

// A pane below the others, its left and right margins tied to theirs.
QCPAxisRect* AddPane(QCustomPlot& plot, QCPMarginGroup& margins, int stretch) {
    auto* pane = new QCPAxisRect(&plot);
    // rowCount() before the add is the index of the new row, so each pane goes below every earlier
    // one; the stretch factor is then set on rowCount() - 1, the row just added.
    plot.plotLayout()->addElement(plot.plotLayout()->rowCount(), 0, pane);
    plot.plotLayout()->setRowStretchFactor(plot.plotLayout()->rowCount() - 1, stretch);
    pane->setMarginGroup(QCP::msLeft | QCP::msRight, &margins);
    // Values are read on the right axis, the one every plottable in the pane is attached to.
    pane->axis(QCPAxis::atLeft)->setVisible(false);
    pane->axis(QCPAxis::atRight)->setVisible(true);
    return pane;
}

void AddLine(QCPAxisRect& pane, const TQVSeries& series) {
    auto* graph = new QCPGraph(pane.axis(QCPAxis::atBottom), pane.axis(QCPAxis::atRight));
    // The final true tells QCustomPlot the keys are already sorted, so it skips sorting them.
    graph->setData(Values(series.XValues()), Values(series.YValues()), true);
    graph->setPen(QPen(series.Color(), series.Pen().Width));
    graph->setAntialiased(false);
}

void AddBars(QCPAxisRect& pane, const TQVSeries& series) {
    auto* bars = new QCPBars(pane.axis(QCPAxis::atBottom), pane.axis(QCPAxis::atRight));
    bars->setData(Values(series.XValues()), Values(series.YValues()), true);
    // With an absolute width the pen width is the bar width in pixels, whatever the zoom.
    bars->setWidthType(QCPBars::wtAbsolute);
    bars->setWidth(series.Pen().Width);
    bars->setPen(QPen(series.Color()));
    bars->setBrush(series.Color());
    bars->setAntialiased(false);
}

// Fits the pane's value axis to its plottables within the bars in view.
void FitPane(QCPAxisRect& pane, const QCPRange& view) {
    pane.axis(QCPAxis::atBottom)->setRange(view);
    bool first = true;
    for (QCPAbstractPlottable* plottable : pane.plottables()) {
        // The first plottable sets the value range from its own points and later ones may only
        // enlarge it; inKeyRange limits both to points inside the key range set just above, which
        // is why that range must be set first.
        plottable->rescaleValueAxis(!first, true);
        first = false;
    }
}

}  // namespace

std::unique_ptr<QCustomPlot> BuildBareChart(TfrmChart& chart, QSize size) {
    auto plot = std::make_unique<QCustomPlot>();
    plot->resize(size);
    plot->setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    plot->setNotAntialiasedElements(QCP::aeAll);
    // Clearing removes the default axis rect, so the first pane added lands in row 0.
    plot->plotLayout()->clear();
    auto* margins = new QCPMarginGroup(plot.get());
    const QCPRange view(chart.Chart().BottomAxis()->Minimum(),
                        chart.Chart().BottomAxis()->Maximum());

    QCPAxisRect* price = AddPane(*plot, *margins, 5);
    const TQVCandleSeries& candle = *chart.ChartSeries().candle;
    auto* candles = new QCPFinancial(price->axis(QCPAxis::atBottom), price->axis(QCPAxis::atRight));
    // The arguments run key, open, high, low, close, with the candle's YValues serving as the
    // close.
    candles->setData(Values(candle.XValues()), Values(candle.OpenValues()),
                     Values(candle.HighValues()), Values(candle.LowValues()),
                     Values(candle.YValues()), true);
    candles->setChartStyle(QCPFinancial::csCandlestick);
    candles->setWidthType(QCPFinancial::wtAbsolute);
    candles->setWidth(candle.CandleWidth());
    candles->setTwoColored(true);
    candles->setAntialiased(false);
    for (int i = 0; i < chart.Model().Overlays().Count(); ++i) {
        // Overlays without a series are skipped.
        if (const TQVFunctionSeries* line = chart.Model().Overlays().Item(i).Series()) {
            AddLine(*price, *line);
        }
    }
    FitPane(*price, view);

    if (chart.Model().Look().volumeVisible) {
        QCPAxisRect* volume = AddPane(*plot, *margins, 1);
        AddBars(*volume, *chart.ChartSeries().volume);
        FitPane(*volume, view);
    }
    for (int i = 0; i < chart.Model().Boxes().Count(); ++i) {
        const TQVFunctionSeries* line = chart.Model().Boxes().Item(i).Series();
        if (line == nullptr) {
            continue;
        }
        QCPAxisRect* box = AddPane(*plot, *margins, 2);
        AddLine(*box, *line);
        // Companions are drawn after the main line in this fixed order, only those the line has;
        // the histogram as bars, the rest as lines.
        for (const TQVCompanion which : {TQVCompanion::LowerBand, TQVCompanion::Signal,
                                         TQVCompanion::Smooth, TQVCompanion::Histogram}) {
            if (const TQVSeries* companion = line->Companion(which)) {
                which == TQVCompanion::Histogram ? AddBars(*box, *companion)
                                                 : AddLine(*box, *companion);
            }
        }
        FitPane(*box, view);
    }
    plot->show();
    plot->replot(QCustomPlot::rpImmediateRefresh);
    return plot;
}
