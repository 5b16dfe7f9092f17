#include "analysis/qvfunctioncyclesarray.h"

#include <algorithm>
#include <cmath>

#include "analysis/qvcalcs.h"

namespace qv {

std::vector<double> PhaseAverages(std::span<const double> values, int period) {
    std::vector<double> sums(period, 0.0);
    std::vector<int> counts(period, 0);
    int t = 0;
    for (double value : values) {
        sums[t] += value;
        ++counts[t];
        if (++t == period) {
            t = 0;
        }
    }
    for (int i = 0; i < period; ++i) {
        sums[i] = counts[i] > 0 ? sums[i] / counts[i] : 0;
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
            const std::vector<double>& curve = curves_[c];
            for (int k = 0; k < total; ++k) {
                y[k] += curve[k];
            }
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
    curves_.assign(count, {});
    const std::span<const double> detrended = DetrendedValues().first(n);
    const double deviation = SampleDeviation(detrended);

    for (int k = 0; k < count; ++k) {
        const int period = CyclePeriods()[k];
        const std::vector<double> shape = PhaseAverages(detrended, period);
        ampPct_[k] = CheckedDivide(100 * SampleDeviation(shape), deviation);
    }

    // Peel the cycles off shortest first, each from what the shorter ones left.
    const int total = n + ProjectionBars;
    std::vector<double> residual(detrended.begin(), detrended.end());
    for (int k = count - 1; k >= 0; --k) {
        const int period = CyclePeriods()[k];
        const std::vector<double> shape = PhaseAverages(residual, period);
        std::vector<double>& curve = curves_[k];
        curve.resize(total);
        for (int i = 0, t = 0; i < total; ++i) {
            curve[i] = shape[t];
            if (++t == period) {
                t = 0;
            }
        }
        for (int i = 0; i < n; ++i) {
            residual[i] -= curve[i];
        }
        // Scored against the full detrended series, not the residual it came from.
        fits_[k] = FitStats(detrended, curve, n).fit;
    }
    SetAmplitudeRange(ampPct_);
    SetFitRange(fits_);
}

}  // namespace qv
