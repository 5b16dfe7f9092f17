#pragma once

#include <span>
#include <vector>

namespace qv {

// Array core of the cycle detection: a least-squares cosine/sine fit at every whole period from
// ScanFirstPeriod bars to a quarter of the data, the local maxima of the amplitude spectrum, and
// the Bartels persistence score of each.

inline constexpr int ScanFirstPeriod = 9;
inline constexpr int ScanMinPoints = 56;
inline constexpr int MaxCycles = 70;

// Fit y ~ A*cos + B*sin at one period; indexed by period, entries below ScanFirstPeriod are 0.
struct Spectrum {
    std::vector<double> amp;
    std::vector<double> a;  // cosine coefficients
    std::vector<double> b;  // sine coefficients
    int LastPeriod() const { return static_cast<int>(amp.size()) - 1; }
};

// Detected cycles, longest period first.
struct CycleList {
    std::vector<int> periods;
    std::vector<double> amps;
    std::vector<double> cos;
    std::vector<double> sin;
    std::vector<double> bartels;  // percent, 0 until scored
    int Count() const { return static_cast<int>(periods.size()); }
};

// The harmonics the scan's smoothing keeps for n values: 3 below 225 values and 4 from 225 on.
int ScanSmoothingHarmonics(int n);

// The slow movement taken out of the prices before the scan: their Fourier smoothing with
// ScanSmoothingHarmonics. Throws ArithmeticError when a value is not finite.
std::vector<double> ScanSmoothing(std::span<const double> values);

// Periods ScanFirstPeriod .. y.size()/4, phase 0 at y[0]. Empty below ScanMinPoints values.
// Throws ArithmeticError when a fit has no solution or gives a non-finite coefficient.
Spectrum ScanAmplitudes(std::span<const double> y);

// The sums the fit at a period solves from, indexed by period: of y[j]*cos(j*2*pi/period) and
// of y[j]*sin(j*2*pi/period) over the values. They are linear in the values, so a change of the
// values changes them by the sums of the change.
struct SpectrumSums {
    std::vector<double> yc;
    std::vector<double> ys;
};

// The sums of y at the periods from .. to, into sums (grown to hold them; other entries stay).
void ScanSums(std::span<const double> y, int from, int to, SpectrumSums& sums);

// The fit of n values at every period ScanFirstPeriod .. n/4 from their sums, as ScanAmplitudes.
Spectrum SolveSpectrum(int n, const SpectrumSums& sums);

// Strict local maxima of the spectrum, from the second-longest period down to ScanFirstPeriod + 1,
// at most MaxCycles of them; bartels sized to match and zero.
CycleList PickPeaks(const Spectrum& spectrum);

// Scores every cycle of the list against y (the values it was detected in). Each cycle's values
// are cut into period-long segments counted back from the newest value, the oldest segment
// unused; the score is the confidence in percent that the fitted phase persists from segment to
// segment. Stops at the first cycle whose score cannot be computed, leaving it and the later
// ones at 0, and returns the number of cycles scored.
int ScoreBartels(std::span<const double> y, CycleList& cycles);

}  // namespace qv
