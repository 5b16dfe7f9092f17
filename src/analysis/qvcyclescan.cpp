#include "analysis/qvcyclescan.h"

#include <cmath>

#include "analysis/qvcalcs.h"
#include "analysis/vectorloops.h"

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

int ScanSmoothingHarmonics(int n) {
    return n >= 225 ? 4 : 3;
}

std::vector<double> ScanSmoothing(std::span<const double> values) {
    const int n = static_cast<int>(values.size());
    return FourierSmooth(n, ScanSmoothingHarmonics(n), values);
}

QV_VECTOR_CLONES
void ScanSums(std::span<const double> y, int from, int to, SpectrumSums& sums) {
    const int n = static_cast<int>(y.size());
    if (to < from) {
        return;
    }
    if (static_cast<int>(sums.yc.size()) <= to) {
        sums.yc.resize(to + 1, 0.0);
        sums.ys.resize(to + 1, 0.0);
    }
    std::vector<double> folded(to);
    PeriodTable own;
    for (int period = from; period <= to; ++period) {
        // cos(j*w) and sin(j*w) repeat every `period` samples, so the samples are folded onto
        // one period first and each sum needs one table entry per phase instead of one sin/cos
        // pair per sample.
        vec::Fold(y.data(), n, period, folded.data());
        const PeriodTable& table = PeriodTableOf(period, own);
        vec::DotPair(folded.data(), table.cos.data(), table.sin.data(), period, sums.yc[period],
                     sums.ys[period]);
    }
}

Spectrum SolveSpectrum(int n, const SpectrumSums& sums) {
    Spectrum spectrum;
    if (n < ScanMinPoints) {
        return spectrum;
    }
    const int lastPeriod = n / 4;
    spectrum.amp.assign(lastPeriod + 1, 0.0);
    spectrum.a.assign(lastPeriod + 1, 0.0);
    spectrum.b.assign(lastPeriod + 1, 0.0);
    PeriodTable own;
    bool solved = true;
    for (int period = ScanFirstPeriod; period <= lastPeriod; ++period) {
        const PeriodTable& table = PeriodTableOf(period, own);
        const double* c = table.cos.data();
        const double* s = table.sin.data();
        // The sums of cos^2, sin^2 and sin*cos over the n samples are n/2 + D_c/2, n/2 - D_c/2
        // and D_s/2, where D_c + i*D_s sums exp(2ijw) over the samples: the whole periods add
        // nothing, the first n % period phases sin(extra*w)/sin(w) * exp(i*(extra-1)*w).
        const int extra = n % period;
        double dc = 0, ds = 0;
        if (extra > 0) {
            const double dirichlet = s[extra] / s[1];
            dc = dirichlet * c[extra - 1];
            ds = dirichlet * s[extra - 1];
        }
        const double scc = 0.5 * n + 0.5 * dc;
        const double sss = 0.5 * n - 0.5 * dc;
        const double ssc = 0.5 * ds;
        // SolveFit's arithmetic, its checks made once for the whole spectrum.
        const double syc = sums.yc[period];
        const double sys = sums.ys[period];
        const double det = scc * sss - ssc * ssc;
        const double a = (syc * sss - sys * ssc) / det;
        const double b = (sys * scc - syc * ssc) / det;
        const double amp = std::sqrt(a * a + b * b);
        solved = solved && det != 0 && std::isfinite(a) && std::isfinite(b) && std::isfinite(amp);
        spectrum.a[period] = a;
        spectrum.b[period] = b;
        spectrum.amp[period] = amp;
    }
    if (!solved) {
        throw ArithmeticError("no finite fit at some period");
    }
    return spectrum;
}

Spectrum ScanAmplitudes(std::span<const double> y) {
    const int n = static_cast<int>(y.size());
    if (n < ScanMinPoints) {
        return {};
    }
    thread_local SpectrumSums sums;
    ScanSums(y, ScanFirstPeriod, n / 4, sums);
    return SolveSpectrum(n, sums);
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

QV_VECTOR_CLONES
int ScoreBartels(std::span<const double> y, CycleList& cycles) {
    const int n = static_cast<int>(y.size());
    cycles.bartels.assign(cycles.periods.size(), 0.0);
    if (n < ScanMinPoints) {
        return 0;
    }
    PeriodTable own;
    for (int k = 0; k < cycles.Count(); ++k) {
        const int period = cycles.periods[k];
        // Segment count: (n - 1) / period rounded up. Segment i holds the period values ending
        // (i - 1) * period values before the newest; the oldest, possibly partial, is unused.
        const int segments = (n - 1) / period + ((n - 1) % period != 0 ? 1 : 0);
        const PeriodTable& table = PeriodTableOf(period, own);
        const double* c = table.cos.data();
        const double* s = table.sin.data();
        // Positions 1 .. period of a segment carry the angles 1 .. period times 2*pi/period: all
        // the table's phases once.
        const double scc = vec::Dot(c, c, period);
        const double sss = vec::Dot(s, s, period);
        const double ssc = vec::Dot(s, c, period);
        try {
            double sumA = 0, sumB = 0, sumSquares = 0;
            for (int i = 1; i < segments; ++i) {
                const double* segment = y.data() + (n - i * period);
                double syc = 0, sys = 0;
                vec::DotPair(segment, c + 1, s + 1, period - 1, syc, sys);
                // position `period` has the angle 2*pi, the phase of table entry 0
                syc += segment[period - 1] * c[0];
                sys += segment[period - 1] * s[0];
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
