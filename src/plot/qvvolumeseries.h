#pragma once

#include "plot/qvseries.h"

// A series drawn as vertical bars from zero to each value, Pen().Width pixels wide, in the
// pen's colour (the volume bars, the MACD histogram). Its value range includes zero.
class TQVVolumeSeries : public TQVSeries {
    Q_OBJECT
  public:
    explicit TQVVolumeSeries(TQVPlot& plot);

    std::optional<std::pair<double, double>> ValueRange(double xMinimum,
                                                        double xMaximum) const override;
};
