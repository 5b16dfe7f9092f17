/*
 * ScanAmplitudes fits a cosine and a sine at each whole period from ScanFirstPeriod to n / 4 by
 * least squares over the whole series, storing both coefficients and their amplitude indexed by
 * period. ScoreBartels takes the periods of a CycleList and fits the same pair on each period-long
 * segment counted back from the newest sample. It turns how well those segment vectors agree into
 * a score from 0 to 100. Both return early below ScanMinPoints.
 */
#pragma once

// The cycle scan and Bartels scoring evaluated literally, one sin/cos pair per sample and angle.
// Reference for the table-based versions in the analysis library: the benchmarks time both side
// by side and the tests use this one as the oracle.

#include <cmath>
#include <numbers>
#include <span>

#include "analysis/qvcalcs.h"
#include "analysis/qvcyclescan.h"

namespace qv::literal {

inline Spectrum ScanAmplitudes(std::span<const double> y) {
    Spectrum spectrum;
    const int n = static_cast<int>(y.size());
    if (n < ScanMinPoints) {
        return spectrum;
    }
    // The vectors are indexed by period, so entries below ScanFirstPeriod stay 0.
    const int lastPeriod = n / 4;
    spectrum.amp.assign(lastPeriod + 1, 0.0);
    spectrum.a.assign(lastPeriod + 1, 0.0);
    spectrum.b.assign(lastPeriod + 1, 0.0);
    for (int period = ScanFirstPeriod; period <= lastPeriod; ++period) {
        const double w = 2 * std::numbers::pi / period;
        double scc = 0, sss = 0, ssc = 0, syc = 0, sys = 0;
        for (int j = 0; j < n; ++j) {
            const double c = std::cos(j * w);
            const double s = std::sin(j * w);
            scc += c * c;
            sss += s * s;
            ssc += s * c;
            syc += y[j] * c;
            sys += y[j] * s;
        }
        // The 2x2 normal equations are solved by Cramer's rule.
        const double det = scc * sss - ssc * ssc;
        const double a = CheckedDivide(syc * sss - sys * ssc, det);
        const double b = CheckedDivide(sys * scc - syc * ssc, det);
        spectrum.a[period] = a;
        spectrum.b[period] = b;
        spectrum.amp[period] = std::sqrt(a * a + b * b);
    }
    return spectrum;
}

inline int ScoreBartels(std::span<const double> y, CycleList& cycles) {
    const int n = static_cast<int>(y.size());
    cycles.bartels.assign(cycles.periods.size(), 0.0);
    if (n < ScanMinPoints) {
        return 0;
    }
    for (int k = 0; k < cycles.Count(); ++k) {
        const int period = cycles.periods[k];
        const double r = static_cast<double>(n - 1) / period;
        // segments is (n - 1) / period rounded up. For n = 100 and period 24, r = 4.125 gives 5,
        // so the loop below fits segments 1 to 4.
        const int segments = static_cast<int>(r) + (r != std::floor(r) ? 1 : 0);
        const double w = 2 * std::numbers::pi / period;
        double sumA = 0, sumB = 0, sumSquares = 0;
        for (int i = 1; i < segments; ++i) {
            double scc = 0, sss = 0, ssc = 0, syc = 0, sys = 0;
            for (int m = 1; m <= period; ++m) {
                const double c = std::cos(m * w);
                const double s = std::sin(m * w);
                // Segment i covers y[n - i * period] through y[n - (i - 1) * period - 1]; segment
                // 1 is the newest period of samples.
                const double v = y[n - i * period + m - 1];
                scc += c * c;
                sss += s * s;
                ssc += s * c;
                syc += v * c;
                sys += v * s;
            }
            const double det = scc * sss - ssc * ssc;
            const double a = (syc * sss - sys * ssc) / det;
            const double b = (sys * scc - syc * ssc) / det;
            sumA += a;
            sumB += b;
            sumSquares += a * a + b * b;
        }
        // Returns the number of cycles scored so far; their remaining scores stay 0.
        if (sumSquares == 0) {
            return k;
        }
        const double x = (sumA * sumA + sumB * sumB) / sumSquares;
        // x never exceeds the number of segments and equals it when every segment gives the same
        // vector; the score is 100 * (1 - e^-x).
        cycles.bartels[k] = (1 - 1 / std::exp(x)) * 100;
    }
    return cycles.Count();
}

}  // namespace qv::literal
