#include "analysis/qvfunctiontrendic.h"

#include <cmath>
#include <exception>
#include <vector>

#include "analysis/qvcalcs.h"

namespace qv {

namespace {
constexpr double DegreesPerRadian = 57.29577951308232;
// Fixed starting values of the range scan: a smooth line wholly beyond them keeps them.
constexpr double RangeStartMax = -32000;
constexpr double RangeStartMin = 32000;
}  // namespace

TQVFunctionTrendic::TQVFunctionTrendic(FunctionHost& host) : TQVFunction(host) {
    SetEditorHints(/*periodNotUsable=*/false);
    StorePeriod(defPeriod_);
}

void TQVFunctionTrendic::SetDefPeriod(double period) {
    if (period != defPeriod_) {
        defPeriod_ = period;
        StorePeriod(period);
    }
}

void TQVFunctionTrendic::Recompute(const SourceValues& source) {
    if (busy_) {
        return;
    }
    BusyMark mark(busy_);
    Host().ClearOutput();
    if (firstDraw_) {
        Host().SetAxisFormat("#,##0.### deg");
        Host().InstallBeforeDraw();
    }
    // Through the published setter: asks for a recalculation, which the busy mark holds off, and
    // this run goes on with the clamped value.
    if (Period() < MinPeriod) {
        SetPeriod(MinPeriod);
    }
    if (Period() > MaxPeriod) {
        SetPeriod(MaxPeriod);
    }

    const int n = static_cast<int>(source.size());
    // A single bar has no slope to measure.
    if (n < Period() || n < 2) {
        Host().SetAxisRange(-1, 1);
        return;
    }
    try {
        const auto keep = static_cast<int>(RoundHalfEven(Period()));
        const std::span<const double> smooth = smoother_.Smooth(keep, source.values.first(n));
        double maximum = RangeStartMax;
        double minimum = RangeStartMin;
        for (double s : smooth) {
            if (s >= maximum) {
                maximum = s;
            }
            if (s < minimum) {
                minimum = s;
            }
        }
        const double scale = CheckedDivide(n, maximum - minimum);
        std::vector<double> angles(n);
        for (int i = 1; i < n; ++i) {
            angles[i] =
                CheckedFinite(std::atan((smooth[i] - smooth[i - 1]) * scale)) * DegreesPerRadian;
        }
        angles[0] = angles[1];
        Host().AssignPoints(source.x.first(n), angles);
        Host().Repaint();
    } catch (const ArithmeticError&) {
        // No line this time.
    }
}

void TQVFunctionTrendic::BeforeDraw(LineCanvas& canvas) {
    try {
        if (firstDraw_) {
            if (defParams_) {
                Host().SetOutputPen(defColor_, defWidth_);
            }
            firstDraw_ = false;
        }
        canvas.DrawHorizontalLine(0, colors::Grey, 1);
    } catch (const std::exception&) {
        Host().ShowError("DrawLines Exception!");
    }
}

}  // namespace qv
