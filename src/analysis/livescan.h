#pragma once

#include <span>
#include <vector>

#include "analysis/fouriersmoother.h"
#include "analysis/qvcyclescan.h"

namespace qv {

// The smoothing, detrended values and amplitude spectrum of a live series, kept from one call to
// the next. All three are linear in the values (the spectrum's cosine and sine coefficients are),
// so when only the newest value changed since the last full pass, each is that pass's result
// plus the change times its response to a lone unit newest value: a live price costs O(n)
// instead of two transforms and a fit at every period. Any other change runs the full pass.
class LiveScan {
  public:
    // ScanSmoothing of values, the values less the smoothing, and ScanAmplitudes of those.
    // Throws ArithmeticError when the smoothing fails; a failing scan leaves ScanFailed() set
    // and the spectrum empty.
    void Update(std::span<const double> values);

    std::span<const double> Smooth() const { return smooth_; }
    std::span<const double> Detrended() const { return detrended_; }
    const Spectrum& Amplitudes() const { return spectrum_; }
    bool ScanFailed() const { return failed_; }

  private:
    void AddResponse(int keep, double change);

    FourierSmoother smoother_;
    std::span<const double> smooth_;
    std::vector<double> detrended_;
    Spectrum pass_;  // of the smoother's last full pass
    bool passFailed_ = false;
    // Of the detrended response to a unit newest value, for responseSize_ values and
    // responseKeep_ harmonics (the response depends on nothing else); empty until needed.
    Spectrum response_;
    std::size_t responseSize_ = 0;
    int responseKeep_ = 0;
    Spectrum spectrum_;
    bool failed_ = false;
};

}  // namespace qv
