#pragma once

#include "plot/qvseries.h"

// A series drawn as a line through its points with its pen.
class TQVLineSeries : public TQVSeries {
    Q_OBJECT
  public:
    explicit TQVLineSeries(TQVPlot& plot);
};
