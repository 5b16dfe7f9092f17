#pragma once

#include <map>
#include <span>
#include <vector>

#include "analysis/qvcyclescan.h"

namespace qv {

// The smoothing, detrended values and amplitude spectrum of a series cut at successive bars (its
// first n values, then its first n + 1, ...), as ScanSmoothing and ScanAmplitudes give them,
// without a whole scan at each cut.
//
// One more value x[m] changes the smoothing of the values before it by (x[m] - x[m-1]) times
// the smoothing of a lone unit value at m (as long as the padded length and the harmonics kept
// stay), because the values with x[m-1] repeated at m smooth as those before the cut. The scan's
// sums are linear in the values, so they follow from the last cut's sums, the change times the
// sums of that response (which depend on the length only and are kept for the next series) and
// the new value's own term: O(periods) per cut instead of O(values x periods). The smoothing
// itself is computed in full at every cut, so the detrended values are those of a fresh model.
// The spectrum matches a fresh scan within rounding (some 1e-13 of the largest amplitude).
class CutSpectrum {
  public:
    // Throws ArithmeticError when the smoothing fails; nothing stands then.
    void Update(std::span<const double> values);

    std::span<const double> Smooth() const { return smooth_; }
    std::span<const double> Detrended() const { return detrended_; }
    // ScanAmplitudes(Detrended()); throws ArithmeticError as it does.
    Spectrum Amplitudes() const;

  private:
    // Whether the sums of the last cut can be carried to `values`, one value longer.
    bool Follows(std::span<const double> values) const;
    const SpectrumSums& ResponseSums(int n, int keep);

    std::vector<double> values_;  // of the cut the sums hold; empty when none
    std::vector<double> smooth_;
    std::vector<double> detrended_;
    SpectrumSums sums_;
    std::map<int, SpectrumSums> responses_;  // by length
};

}  // namespace qv
