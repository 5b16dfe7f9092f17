#pragma once

#include <optional>
#include <vector>

// The date-times of a chart's bars by their positions, so that a point of the chart (the end of
// a trend line) is kept by its date-time and found again on another history of the security.
// Between two bars a position goes with the time in proportion; before the first and after the
// last bar it goes on at the bars' usual spacing (the median of their spacings), so that an end
// drawn into the projection margin keeps its distance from the last bar.
class TQVBarTimeline {
  public:
    // Positions and date-times (day counts) of the bars, both rising. With fewer than two bars,
    // or when either does not rise, the timeline places nothing.
    TQVBarTimeline(std::vector<double> positions, std::vector<double> times);

    bool Valid() const { return spacing_ > 0; }
    std::optional<double> TimeAt(double position) const;
    std::optional<double> PositionAt(double time) const;

  private:
    // y at x on the line through the points (xs, ys), continued at the ends with slope ys per xs.
    static double Along(const std::vector<double>& xs, const std::vector<double>& ys, double x,
                        double slope);

    std::vector<double> positions_;
    std::vector<double> times_;
    double spacing_ = 0;  // days per bar
};
