#include "analysis/livescan.h"

#include <algorithm>
#include <cmath>

#include "analysis/qvcalcs.h"

namespace qv {

namespace {

// ScanAmplitudes(y) into spectrum; false, with the spectrum empty, when the scan fails. The last
// scan on this thread is kept: a chart's two cycle models detrend the same prices alike and scan
// them one after the other.
bool TryScan(std::span<const double> y, Spectrum& spectrum) {
    thread_local std::vector<double> lastValues;
    thread_local Spectrum last;
    thread_local bool lastScanned = true;  // what scanning no values gives
    if (!std::equal(y.begin(), y.end(), lastValues.begin(), lastValues.end())) {
        lastValues.clear();
        try {
            last = ScanAmplitudes(y);
            lastScanned = true;
        } catch (const ArithmeticError&) {
            last = {};
            lastScanned = false;
        }
        lastValues.assign(y.begin(), y.end());
    }
    spectrum = last;
    return lastScanned;
}

}  // namespace

void LiveScan::Update(std::span<const double> values) {
    const int n = static_cast<int>(values.size());
    const int keep = ScanSmoothingHarmonics(n);
    try {
        smooth_ = smoother_.Smooth(keep, values);
    } catch (const ArithmeticError&) {
        smooth_ = {};  // nothing stands
        detrended_.clear();
        throw;
    }
    detrended_.resize(n);
    for (int i = 0; i < n; ++i) {
        detrended_[i] = values[i] - smooth_[i];
    }
    if (!smoother_.Reused()) {
        passFailed_ = !TryScan(detrended_, pass_);
        spectrum_ = pass_;
        failed_ = passFailed_;
        return;
    }
    if (!passFailed_) {
        try {
            AddResponse(keep, smoother_.NewestChange());
            failed_ = false;
            return;
        } catch (const ArithmeticError&) {
            // scanned on their own below
        }
    }
    failed_ = !TryScan(detrended_, spectrum_);
}

void LiveScan::AddResponse(int keep, double change) {
    const std::span<const double> response = smoother_.NewestResponse();
    if (response.size() != responseSize_ || keep != responseKeep_) {
        // The detrended values move by the change times (unit newest value - its smoothing).
        std::vector<double> unit(response.size());
        for (std::size_t i = 0; i < unit.size(); ++i) {
            unit[i] = -response[i];
        }
        unit.back() += 1;
        response_ = ScanAmplitudes(unit);
        responseSize_ = response.size();
        responseKeep_ = keep;
    }
    spectrum_.amp.resize(pass_.amp.size());
    spectrum_.a.resize(pass_.a.size());
    spectrum_.b.resize(pass_.b.size());
    for (int period = ScanFirstPeriod; period <= pass_.LastPeriod(); ++period) {
        const double a = pass_.a[period] + change * response_.a[period];
        const double b = pass_.b[period] + change * response_.b[period];
        spectrum_.a[period] = a;
        spectrum_.b[period] = b;
        spectrum_.amp[period] = CheckedFinite(std::sqrt(a * a + b * b));
    }
}

}  // namespace qv
