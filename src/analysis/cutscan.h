#pragma once

#include <map>
#include <span>
#include <vector>

#include "analysis/qvcyclescan.h"

namespace qv {

// The smoothing, detrended values and amplitude spectrum of a series cut at successive bars (its
// first n values, then its first n + 1, ...), as ScanSmoothing and ScanAmplitudes give them,
// without a transform and a whole scan at each cut.
//
// One more value x[m] changes the smoothing by (x[m] - x[m-1]) times the smoothing of a lone
// unit value at m (as long as the padded length and the harmonics kept stay), because the
// values with x[m-1] repeated at m pad exactly as those before the cut. So the smoothing (kept
// over the padding too) is carried from cut to cut, and so are the scan's sums, which are linear
// in the values: the change times the sums of that response, plus the new value's own term.
// The responses depend on the length only and are kept for the next series. A cut costs
// O(values + periods) instead of a transform and O(values x periods). Within rounding of a
// fresh smoothing and scan (some 1e-14 of the values and of the largest amplitude).
class CutScan {
  public:
    // Throws ArithmeticError when the smoothing fails; nothing stands then.
    void Update(std::span<const double> values);

    std::span<const double> Smooth() const {
        return std::span<const double>(smooth_).first(detrended_.size());
    }
    std::span<const double> Detrended() const { return detrended_; }
    // ScanAmplitudes(Detrended()); throws ArithmeticError as it does.
    Spectrum Amplitudes() const;

  private:
    // The smoothing of a unit value at n - 1 of n values, over the padding too, and the sums of
    // its first n - 1 values.
    struct Response {
        std::vector<double> smooth;
        SpectrumSums sums;
    };

    // Whether the last cut can be carried to `values`, one value longer.
    bool Follows(std::span<const double> values) const;
    const Response& ResponseOf(int n);

    std::vector<double> values_;  // of the cut carried; empty when none
    std::vector<double> smooth_;  // over the padded length
    std::vector<double> detrended_;
    SpectrumSums sums_;
    std::map<int, Response> responses_;  // by length
};

}  // namespace qv
