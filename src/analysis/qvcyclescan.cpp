#include "analysis/qvcyclescan.h"

#include <cmath>

#include "analysis/qvcalcs.h"

namespace qv {

namespace {

struct Fit {
    double a = 0;
    double b = 0;
};

// Solves the 2x2 normal equations of y ~ a*cos + b*sin from the five sums.
Fit SolveFit(double scc, double sss, double ssc, double syc, double sys) {
    const double det = scc * sss - ssc * ssc;
    return {CheckedDivide(syc * sss - sys * ssc, det), CheckedDivide(sys * scc - syc * ssc, det)};
}

}  // namespace

std::vector<double> ScanSmoothing(std::span<const double> values) {
    const int n = static_cast<int>(values.size());
    return FourierSmooth(n, n >= 225 ? 4 : 3, values);
}

Spectrum ScanAmplitudes(std::span<const double> y) {
    Spectrum spectrum;
    const int n = static_cast<int>(y.size());
    if (n < ScanMinPoints) {
        return spectrum;
    }
    const int lastPeriod = n / 4;
    spectrum.amp.assign(lastPeriod + 1, 0.0);
    spectrum.a.assign(lastPeriod + 1, 0.0);
    spectrum.b.assign(lastPeriod + 1, 0.0);
    std::vector<double> folded(lastPeriod);
    for (int period = ScanFirstPeriod; period <= lastPeriod; ++period) {
        // cos(j*w) and sin(j*w) repeat every `period` samples, so the samples are folded onto
        // one period first and each sum needs one table entry per phase instead of one sin/cos
        // pair per sample. The first n % period phases occur once more than the others.
        const int whole = n / period;
        const int extra = n % period;
        double* fold = folded.data();
        for (int m = 0; m < period; ++m) {
            fold[m] = 0;
        }
        for (int start = 0; start + period <= n; start += period) {
            const double* block = y.data() + start;
            for (int m = 0; m < period; ++m) {
                fold[m] += block[m];
            }
        }
        const double* tail = y.data() + static_cast<std::size_t>(whole) * period;
        for (int m = 0; m < extra; ++m) {
            fold[m] += tail[m];
        }

        const PeriodTable table = MakePeriodTable(period);
        double syc = 0, sys = 0;
        double sccHead = 0, sssHead = 0, sscHead = 0;  // phases 0 .. extra-1
        double sccRest = 0, sssRest = 0, sscRest = 0;  // phases extra .. period-1
        for (int m = 0; m < period; ++m) {
            const double c = table.cos[m];
            const double s = table.sin[m];
            syc += fold[m] * c;
            sys += fold[m] * s;
            if (m < extra) {
                sccHead += c * c;
                sssHead += s * s;
                sscHead += s * c;
            } else {
                sccRest += c * c;
                sssRest += s * s;
                sscRest += s * c;
            }
        }
        const double scc = (whole + 1) * sccHead + whole * sccRest;
        const double sss = (whole + 1) * sssHead + whole * sssRest;
        const double ssc = (whole + 1) * sscHead + whole * sscRest;
        const Fit fit = SolveFit(scc, sss, ssc, syc, sys);
        spectrum.a[period] = fit.a;
        spectrum.b[period] = fit.b;
        spectrum.amp[period] = CheckedFinite(std::sqrt(fit.a * fit.a + fit.b * fit.b));
    }
    return spectrum;
}

CycleList PickPeaks(const Spectrum& spectrum) {
    CycleList cycles;
    const auto& amp = spectrum.amp;
    for (int period = spectrum.LastPeriod() - 1;
         period > ScanFirstPeriod && cycles.Count() < MaxCycles; --period) {
        if (amp[period] > amp[period - 1] && amp[period] > amp[period + 1]) {
            cycles.periods.push_back(period);
            cycles.amps.push_back(amp[period]);
            cycles.cos.push_back(spectrum.a[period]);
            cycles.sin.push_back(spectrum.b[period]);
        }
    }
    cycles.bartels.assign(cycles.periods.size(), 0.0);
    return cycles;
}

int ScoreBartels(std::span<const double> y, CycleList& cycles) {
    const int n = static_cast<int>(y.size());
    cycles.bartels.assign(cycles.periods.size(), 0.0);
    if (n < ScanMinPoints) {
        return 0;
    }
    for (int k = 0; k < cycles.Count(); ++k) {
        const int period = cycles.periods[k];
        // Segment count: (n - 1) / period rounded up. Segment i holds the period values ending
        // (i - 1) * period values before the newest; the oldest, possibly partial, is unused.
        const int segments = (n - 1) / period + ((n - 1) % period != 0 ? 1 : 0);
        const PeriodTable table = MakePeriodTable(period);
        // Positions 1 .. period of a segment carry the angles 1 .. period times 2*pi/period.
        double scc = 0, sss = 0, ssc = 0;
        for (int m = 1; m <= period; ++m) {
            const double c = table.cos[m % period];
            const double s = table.sin[m % period];
            scc += c * c;
            sss += s * s;
            ssc += s * c;
        }
        try {
            double sumA = 0, sumB = 0, sumSquares = 0;
            for (int i = 1; i < segments; ++i) {
                const double* segment = y.data() + (n - i * period);
                double syc = 0, sys = 0;
                for (int m = 1; m < period; ++m) {
                    syc += segment[m - 1] * table.cos[m];
                    sys += segment[m - 1] * table.sin[m];
                }
                // position `period` has the angle 2*pi, the phase of table entry 0
                syc += segment[period - 1] * table.cos[0];
                sys += segment[period - 1] * table.sin[0];
                const Fit fit = SolveFit(scc, sss, ssc, syc, sys);
                sumA += fit.a;
                sumB += fit.b;
                sumSquares += fit.a * fit.a + fit.b * fit.b;
            }
            const double x = CheckedDivide(sumA * sumA + sumB * sumB, sumSquares);
            cycles.bartels[k] = (1 - std::exp(-x)) * 100;
        } catch (const ArithmeticError&) {
            return k;
        }
    }
    return cycles.Count();
}

}  // namespace qv
