#include "analysis/qvfunctioncyclestrig.h"

#include <algorithm>

#include "analysis/qvcalcs.h"
#include "analysis/vectorloops.h"

namespace qv {

namespace {

// out[k] (+)= a*cos(k*2*pi/period) + b*sin(k*2*pi/period) for every k of out, one period-long
// block of the table at a time.
QV_VECTOR_CLONES
void AddCycleCurve(const PeriodTable& table, double a, double b, std::span<double> out,
                   bool accumulate) {
    const int period = static_cast<int>(table.cos.size());
    const double* __restrict c = table.cos.data();
    const double* __restrict s = table.sin.data();
    const int count = static_cast<int>(out.size());
    for (int start = 0; start < count; start += period) {
        double* __restrict block = out.data() + start;
        const int length = std::min(period, count - start);
        if (accumulate) {
            for (int m = 0; m < length; ++m) {
                block[m] += a * c[m] + b * s[m];
            }
        } else {
            for (int m = 0; m < length; ++m) {
                block[m] = a * c[m] + b * s[m];
            }
        }
    }
}

template <bool Accumulate>
void CycleCurve(int period, double a, double b, std::span<double> out) {
    PeriodTable own;
    AddCycleCurve(PeriodTableOf(period, own), a, b, out, Accumulate);
}

}  // namespace

void TQVFunctionCyclesTrig::Recompute(const SourceValues& source) {
    TQVFunctionCycles::Recompute(source);
    const int n = static_cast<int>(source.size());
    if (trigBusy_ || n < MinCyclePoints()) {
        return;
    }
    {
        BusyMark mark(trigBusy_);
        // Without an analysis of this very source (its smoothing failed) there is nothing to draw.
        if (DetrendedValues().size() == static_cast<std::size_t>(n)) {
            DrawSelectedCycles(source);
        }
    }
    Host().Repaint();
}

void TQVFunctionCyclesTrig::DrawSelectedCycles(const SourceValues& source) {
    const int n = static_cast<int>(source.size());
    ScoreTrigFits(n);
    // A direction fix asks for recalculation; a host that recalculates at once replaces the base
    // lists, so the cycles drawn here are the ones selected from.
    const std::vector<int> periods(CyclePeriods().begin(), CyclePeriods().end());
    const std::vector<double> cosines(CycleCos().begin(), CycleCos().end());
    const std::vector<double> sines(CycleSin().begin(), CycleSin().end());
    selected_ = SelectCycles(CycleAmps(), fits_);

    const int total = n + ProjectionBars;
    std::vector<double> y(total, 0.0);
    for (int c : selected_) {
        // Phase 0 is the first source point, as in the scan.
        CycleCurve<true>(periods[c], cosines[c], sines[c], y);
    }
    if (*std::max_element(y.begin(), y.end()) == 0) {
        Host().SetAxisRange(-1, 1);
        Host().Beep();
        return;
    }
    for (int i = 0; i < n; ++i) {
        Host().AppendPoint(source.x[i], y[i]);
    }
    const double last = source.x[n - 1];
    for (int k = n; k < total; ++k) {
        Host().AppendPoint(last + (k - n + 1), y[k]);
    }
}

void TQVFunctionCyclesTrig::ScoreTrigFits(int n) {
    const int count = CycleCount();
    fits_.assign(count, 0.0);
    PeriodicFitter fitter(DetrendedValues().first(n));
    std::vector<double> shape;
    for (int k = 0; k < count; ++k) {
        // The sinusoid over the source range repeats its first period.
        shape.resize(CyclePeriods()[k]);
        CycleCurve<false>(CyclePeriods()[k], CycleCos()[k], CycleSin()[k], shape);
        fits_[k] = fitter.Fit(shape);
    }
    SetFitRange(fits_);
}

}  // namespace qv
