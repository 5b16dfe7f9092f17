/*
 * Smooths the source values with a Fourier smoother kept at four harmonics and appends one point
 * per bar to the host's line. The busy flag, held by BusyMark for the run, turns away a nested
 * call, and an ArithmeticError ends the run with the points already appended left in place.
 */
#include "analysis/qvfunctionfourier.h"

#include "analysis/qvcalcs.h"

namespace qv {

TQVFunctionFourier::TQVFunctionFourier(FunctionHost& host) : TQVFunction(host) {
    StorePeriod(1);
    SetEditorHints(/*periodNotUsable=*/true);
}

void TQVFunctionFourier::Recompute(const SourceValues& source) {
    if (busy_) {
        return;
    }
    const int n = static_cast<int>(source.size());
    if (n <= 0) {
        return;
    }
    BusyMark mark(busy_);
    try {
        const std::span<const double> smooth = smoother_.Smooth(Harmonics, source.values.first(n));
        for (int i = 0; i < n; ++i) {
            Host().AppendPoint(source.x[i], smooth[i]);
        }
    } catch (const ArithmeticError&) {
        // The line stays as far as it got.
    }
}

}  // namespace qv
