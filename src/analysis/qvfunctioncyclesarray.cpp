#include "analysis/qvfunctioncyclesarray.h"

#include <algorithm>
#include <cmath>

#include "analysis/qvcalcs.h"
#include "analysis/vectorloops.h"

namespace qv {

QV_VECTOR_CLONES
std::vector<double> PhaseAverages(std::span<const double> values, int period) {
    const int n = static_cast<int>(values.size());
    std::vector<double> sums(period);
    vec::Fold(values.data(), n, period, sums.data());
    const int whole = n / period;
    const int extra = n % period;
    for (int i = 0; i < period; ++i) {
        const int count = whole + (i < extra ? 1 : 0);
        sums[i] = count > 0 ? sums[i] / count : 0;
    }
    return sums;
}

namespace {

// Sample standard deviation from the sums; a radicand below zero can only be rounding noise of a
// constant series and counts as 0.
double SampleDeviation(std::span<const double> values) {
    double sum = 0, sumSquares = 0;
    for (double v : values) {
        sum += v;
        sumSquares += v * v;
    }
    const double count = static_cast<double>(values.size());
    return std::sqrt(std::max(0.0, (sumSquares - sum * sum / count) / (count - 1)));
}

}  // namespace

TQVFunctionCyclesArray::TQVFunctionCyclesArray(FunctionHost& host, SmoothLineHost& smoothLine)
    : TQVFunctionCycles(host), smoothHost_(smoothLine) {}

void TQVFunctionCyclesArray::Clear() {
    smoothHost_.ClearSmoothLine();
}

void TQVFunctionCyclesArray::Recompute(const SourceValues& source) {
    TQVFunctionCycles::Recompute(source);
    if (arrayBusy_) {
        return;
    }
    const int n = static_cast<int>(source.size());
    if (n < MinCyclePoints()) {
        Host().SetAxisRange(-1, 1);
        return;
    }
    // Without an analysis of this very source (its smoothing failed) there is nothing to draw.
    if (DetrendedValues().size() != static_cast<std::size_t>(n)) {
        return;
    }
    BusyMark mark(arrayBusy_);
    try {
        BuildCycleCurves(n);
        selected_ = SelectCycles(ampPct_, fits_);

        const int total = n + ProjectionBars;
        std::vector<double> y(total, 0.0);
        for (int c : selected_) {
            vec::AddTo(y, curves_[c]);
        }
        std::vector<double> x(total);
        std::copy_n(source.x.begin(), n, x.begin());
        for (int i = n; i < total; ++i) {
            x[i] = x[i - 1] + 1;
        }
        Host().AssignPoints(x, y);

        if (*std::max_element(y.begin(), y.end()) == 0) {
            Host().SetAxisRange(-1, 1);
            Host().Beep();
        } else {
            smoothHost_.AttachSmoothLine();
            smoothLine_ = FourierSmooth(total, SmoothHarmonics, y);
            smoothHost_.ClearSmoothLine();
            smoothHost_.AssignSmoothLine(x, smoothLine_);
        }
    } catch (const ArithmeticError&) {
        // The output stays as far as it got.
    }
}

void TQVFunctionCyclesArray::BuildCycleCurves(int n) {
    const int count = CycleCount();
    ampPct_.assign(count, 0.0);
    fits_.assign(count, 0.0);
    const std::span<const double> detrended = DetrendedValues().first(n);
    const double deviation = SampleDeviation(detrended);

    try {
        for (int k = 0; k < count; ++k) {
            const int period = CyclePeriods()[k];
            const std::vector<double> shape = PhaseAverages(detrended, period);
            ampPct_[k] = CheckedDivide(100 * SampleDeviation(shape), deviation);
        }
    } catch (const ArithmeticError&) {
        curves_.assign(count, {});  // no curve this time
        throw;
    }

    // Peel the cycles off shortest first, each from what the shorter ones left. The curves keep
    // their storage from run to run.
    const int total = n + ProjectionBars;
    curves_.resize(count);
    PeriodicFitter fitter(detrended);
    std::vector<double> residual(detrended.begin(), detrended.end());
    for (int k = count - 1; k >= 0; --k) {
        const int period = CyclePeriods()[k];
        const std::vector<double> shape = PhaseAverages(residual, period);
        std::vector<double>& curve = curves_[k];
        curve.resize(total);
        // The shape repeated: each copy doubles the part written.
        std::copy_n(shape.begin(), std::min(period, total), curve.begin());
        for (int written = period; written < total; written *= 2) {
            std::copy_n(curve.begin(), std::min(written, total - written), curve.begin() + written);
        }
        vec::SubtractFrom(residual, std::span<const double>(curve).first(n));
        // Scored against the full detrended series, not the residual it came from.
        fits_[k] = fitter.Fit(shape);
    }
    SetAmplitudeRange(ampPct_);
    SetFitRange(fits_);
}

}  // namespace qv
