/*
 * Smooths a series while remembering its last full pass. When only the newest value changed, it
 * adds the change times a cached unit response instead of transforming again.
 */
#include "analysis/fouriersmoother.h"

#include <algorithm>
#include <cmath>

#include "analysis/qvcalcs.h"

namespace qv {

bool FourierSmoother::CanReuse(int keep, std::span<const double> values) const {
    const std::size_t n = values.size();
    // Reuse needs at least two values, the same length and keep, a finite newest value, and all
    // earlier values identical.
    return n >= 2 && n == passValues_.size() && keep == keep_ && std::isfinite(values[n - 1]) &&
           std::equal(values.begin(), values.end() - 1, passValues_.begin());
}

std::span<const double> FourierSmoother::Smooth(int keep, std::span<const double> values) {
    const int n = static_cast<int>(values.size());
    reused_ = false;
    change_ = 0;
    if (!CanReuse(keep, values)) {
        // The response depends only on length and keep, so it survives passes that keep both.
        if (keep != keep_ || values.size() != passValues_.size()) {
            response_.clear();
        }
        // Forget the pass first: a failing one leaves nothing to reuse.
        passValues_.clear();
        passSmooth_ = FourierSmooth(n, keep, values);
        passValues_.assign(values.begin(), values.end());
        keep_ = keep;
        smooth_ = passSmooth_;
        return smooth_;
    }
    if (response_.empty()) {
        std::vector<double> unit(n, 0.0);
        // The smoothing of an impulse at the newest bar scales to any change of that value.
        unit[n - 1] = 1;
        response_ = FourierSmooth(n, keep, unit);
    }
    // A newest value moving from 100 to 101 adds 1 times the response to each pass point.
    change_ = values[n - 1] - passValues_[n - 1];
    smooth_.resize(n);
    for (int i = 0; i < n; ++i) {
        smooth_[i] = CheckedFinite(passSmooth_[i] + change_ * response_[i]);
    }
    reused_ = true;
    return smooth_;
}

}  // namespace qv
