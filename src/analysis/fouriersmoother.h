#pragma once

#include <span>
#include <vector>

namespace qv {

// FourierSmooth with a memory, for a live series. The smoothing is linear in the values, so when
// only the newest value differs from the last full pass (a live price on an unchanged history),
// the result is that pass's result plus the change times the smoothing of a lone unit newest
// value. That response is computed once per length and harmonic count; a tick then costs O(n)
// instead of two transforms. Any other change runs a full pass. The results match full passes
// within rounding (some 1e-13 relative).
class FourierSmoother {
  public:
    // FourierSmooth(values.size(), keep, values); the span stays valid until the next call.
    // Throws ArithmeticError when the input or the result is not finite.
    std::span<const double> Smooth(int keep, std::span<const double> values);

    // Whether the last Smooth reused the full pass before it; its result is then that pass's
    // plus NewestChange() times NewestResponse().
    bool Reused() const { return reused_; }
    double NewestChange() const { return change_; }
    std::span<const double> NewestResponse() const { return response_; }

  private:
    bool CanReuse(int keep, std::span<const double> values) const;

    int keep_ = 0;
    std::vector<double> passValues_;  // the values of the last full pass
    std::vector<double> passSmooth_;  // its result
    std::vector<double> response_;    // for passValues_.size() and keep_; empty until needed
    std::vector<double> smooth_;      // the last result
    bool reused_ = false;
    double change_ = 0;
};

}  // namespace qv
