/*
 * A series drawn as a bar graph whose value range is the base series' range stretched to take in
 * zero, so the foot of each bar stays in view.
 */
#include "plot/qvvolumeseries.h"

#include <algorithm>

#include "plot/plotprivate.h"

TQVVolumeSeries::TQVVolumeSeries(TQVPlot& plot) : TQVSeries(plot, /*hasOhlc=*/false) {
    AttachPlottable(PlotPrivate().CreateGraphPlottable(*this, /*bars=*/true));
}

std::optional<std::pair<double, double>> TQVVolumeSeries::ValueRange(double xMinimum,
                                                                     double xMaximum) const {
    auto range = TQVSeries::ValueRange(xMinimum, xMaximum);
    if (range) {
        // Values from 3 to 9 give 0 to 9, and values from -4 to -1 give -4 to 0; no range stays no
        // range.
        range->first = std::min(range->first, 0.0);
        range->second = std::max(range->second, 0.0);
    }
    return range;
}
