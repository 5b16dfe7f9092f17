/*
 * Creates a line series without OHLC data, drawn by a graph plottable in line mode.
 */
#include "plot/qvlineseries.h"

#include "plot/plotprivate.h"

TQVLineSeries::TQVLineSeries(TQVPlot& plot) : TQVSeries(plot, /*hasOhlc=*/false) {
    AttachPlottable(PlotPrivate().CreateGraphPlottable(*this, /*bars=*/false));
}
