/*
 * Carries the smoothing, detrended values and scan sums of one cut of a series to the cut one
 * value longer. Update either adds the change times a cached unit response to the smoothing or
 * smooths afresh, then detrends and either updates or rebuilds the sums. Amplitudes solves the
 * spectrum from the sums held.
 */
#include "analysis/cutscan.h"

#include <algorithm>
#include <cmath>

#include "analysis/qvcalcs.h"

namespace qv {

namespace {

// Kept response sums: enough for the cut points of a few lengths of series.
constexpr std::size_t MaxResponses = 128;

}  // namespace

// Carrying needs the held cut to equal the first n - 1 values, the padded length and kept
// harmonics unchanged from n - 1 to n, and a finite new value.
bool CutScan::Follows(std::span<const double> values) const {
    const int n = static_cast<int>(values.size());
    const int m = n - 1;
    return !values_.empty() && static_cast<int>(values_.size()) == m &&
           PaddedLength(n) == PaddedLength(m) &&
           ScanSmoothingHarmonics(n) == ScanSmoothingHarmonics(m) && std::isfinite(values[m]) &&
           std::equal(values_.begin(), values_.end(), values.begin());
}

const CutScan::Response& CutScan::ResponseOf(int n) {
    const auto found = responses_.find(n);
    if (found != responses_.end()) {
        return found->second;
    }
    // Once 128 lengths are cached the cache is emptied whole, which bounds its memory.
    if (responses_.size() >= MaxResponses) {
        responses_.clear();
    }
    // Update asks for a response only when it follows a non-empty cut, so n is at least 2 here.
    std::vector<double> unit(n, 0.0);
    unit[n - 1] = 1;
    Response& response = responses_[n];
    response.smooth = FourierSmoothPadded(n, ScanSmoothingHarmonics(n), unit, PaddedLength(n));
    const int m = n - 1;
    ScanSums(std::span<const double>(response.smooth).first(m), ScanFirstPeriod, m / 4,
             response.sums);
    return response;
}

void CutScan::Update(std::span<const double> values) {
    const int n = static_cast<int>(values.size());
    const int m = n - 1;
    const bool follows = Follows(values);
    const double change = follows ? values[m] - values[m - 1] : 0;
    const Response* response = follows ? &ResponseOf(n) : nullptr;
    try {
        if (follows) {
            for (std::size_t j = 0; j < smooth_.size(); ++j) {
                smooth_[j] += change * response->smooth[j];
            }
        } else {
            smooth_ = FourierSmoothPadded(n, ScanSmoothingHarmonics(n), values, PaddedLength(n));
        }
        detrended_.resize(n);
        for (int i = 0; i < n; ++i) {
            detrended_[i] = values[i] - CheckedFinite(smooth_[i]);
        }
    } catch (const ArithmeticError&) {
        values_.clear();
        smooth_.clear();
        detrended_.clear();
        throw;
    }
    // Too short to scan: clearing values_ stops the next cut from carrying, while smooth_ and
    // detrended_ stay for the accessors.
    if (n < ScanMinPoints) {
        values_.clear();
        return;
    }
    if (follows) {
        const double newest = detrended_[m];
        PeriodTable own;
        for (int period = ScanFirstPeriod; period <= m / 4; ++period) {
            const PeriodTable& table = PeriodTableOf(period, own);
            // The new value's index m falls at phase m % period; for example m = 20 with period 6
            // gives phase 2.
            const int phase = m % period;
            sums_.yc[period] += newest * table.cos[phase] - change * response->sums.yc[period];
            sums_.ys[period] += newest * table.sin[phase] - change * response->sums.ys[period];
        }
        // A period the longer series reaches first is summed in full.
        ScanSums(detrended_, m / 4 + 1, n / 4, sums_);
    } else {
        ScanSums(detrended_, ScanFirstPeriod, n / 4, sums_);
    }
    values_.assign(values.begin(), values.end());
}

Spectrum CutScan::Amplitudes() const {
    return SolveSpectrum(static_cast<int>(detrended_.size()), sums_);
}

}  // namespace qv
