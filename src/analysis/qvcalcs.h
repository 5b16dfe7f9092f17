#pragma once

#include <span>
#include <stdexcept>
#include <vector>

namespace qv {

// Raised where a numeric step cannot produce a finite result (a division by zero, an overflow,
// a value that is not a number). Every analysis function catches it and leaves its output
// incomplete, so no non-finite value ever reaches a chart.
class ArithmeticError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// a / b, failing on a zero divisor or a non-finite quotient.
double CheckedDivide(double a, double b);
// value itself, failing when it is not finite.
double CheckedFinite(double value);

// Smallest power of two strictly greater than n (n = 256 gives 512); n must be at least 1.
int PaddedLength(int n);

// Low-pass smoothing of values[0 .. n-1]: the series is detrended by the ramp from its first to
// its last value, padded to PaddedLength(n) points so that it wraps without a jump, transformed,
// and every harmonic from `keep` up is removed (harmonic `keep` itself is halved). The ramp plus
// the kept harmonics come back. Throws ArithmeticError when the input is not finite.
std::vector<double> FourierSmooth(int n, int keep, std::span<const double> values);
// FourierSmooth followed by its values over the padding (the last value repeated), count values
// in all (n .. PaddedLength(n)); the first n are FourierSmooth's.
std::vector<double> FourierSmoothPadded(int n, int keep, std::span<const double> values, int count);

struct FitResult {
    double rms = 0;
    double fit = 0;  // absolute correlation in percent; 0 when either side is constant
};

// Root-mean-square difference and absolute correlation (percent) of x[0 .. n-1] and y[0 .. n-1].
FitResult FitStats(std::span<const double> x, std::span<const double> y, int n);

// FitStats(x, curve, n).fit for curves that repeat a shape from x[0] on (curve[i] =
// shape[i % period]), computed from x folded at the shape's period instead of from the curve:
// O(n) additions and O(period) products per shape. Equal to FitStats within rounding; a constant
// shape fits 0.
class PeriodicFitter {
  public:
    // x must outlive the fitter.
    explicit PeriodicFitter(std::span<const double> x);
    double Fit(std::span<const double> shape);

  private:
    std::span<const double> x_;
    double mean_ = 0;
    double squares_ = 0;  // sum of squared deviations from the mean
    std::vector<double> fold_;
};

// Round half to even ("banker's rounding"), as used for periods and harmonic counts.
long long RoundHalfEven(double value);

// cos and sin of m * 2*pi/period for m = 0 .. period-1, each within a few units in the last place
// of the directly evaluated value. Built from about 2*sqrt(period) direct evaluations and one
// angle addition per entry, so that long series can be scanned without a sin/cos per sample.
struct PeriodTable {
    std::vector<double> cos;
    std::vector<double> sin;
};
PeriodTable MakePeriodTable(int period);

// The table of `period`, built once and shared by every thread for periods up to
// MaxSharedPeriodTable (some 8 MB for all of them); a longer period's table is built into `own`.
inline constexpr int MaxSharedPeriodTable = 1024;
const PeriodTable& PeriodTableOf(int period, PeriodTable& own);

}  // namespace qv
