/*
 * Drives the part both cycle models share. Recompute smooths and detrends the source through the
 * kept LiveScan. ScanSpectrum and ScoreBartels then take the peaks and Bartels scores from a
 * per-thread cache keyed by the detrended values, so a second model on the same prices reuses the
 * scan. Cycle modes load preset thresholds and directions, and the property setters request a
 * recalculation only when a value changes. After Recompute, subclasses call SelectCycles with
 * their own amplitude and fit lists; it filters through SelectCycleIndices and writes any
 * direction fixes back.
 */
#include "analysis/qvfunctioncycles.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "analysis/qvcalcs.h"

namespace qv {

std::string_view CyclesName(TQVCycles mode) {
    switch (mode) {
        case qvcAll:
            return "All Cycles";
        case qvcMini:
            return "Mini Cycles";
        case qvcBartAll:
            return "Bartels All";
        case qvcBartTrade:
            return "Bartels Trade";
        case qvcBartTrend:
            return "Bartels Trend";
        case qvcCustom:
            return "Custom";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

CyclePreset PresetOf(TQVCycles mode) {
    // A threshold at FilterOff switches its filter off; for example, qvcBartTrade filters only on
    // period below 100 and Bartels score above 60.
    constexpr double off = FilterOff;
    switch (mode) {
        case qvcAll:
            return {0, qvcdAbove, off, qvcdAbove, off, qvcdAbove, off, qvcdAbove};
        case qvcMini:
            return {30, qvcdBelow, off, qvcdAbove, off, qvcdAbove, off, qvcdAbove};
        case qvcBartAll:
            return {off, qvcdAbove, off, qvcdAbove, off, qvcdAbove, 60, qvcdAbove};
        case qvcBartTrade:
            return {100, qvcdBelow, off, qvcdAbove, off, qvcdAbove, 60, qvcdAbove};
        case qvcBartTrend:
            return {100, qvcdAbove, off, qvcdAbove, off, qvcdAbove, 60, qvcdAbove};
        case qvcCustom:
            break;
    }
    // qvcCustom starts from all-zero thresholds with direction above, so every filter is active
    // and keeps values of at least 0 until the user sets their own.
    return {0, qvcdAbove, 0, qvcdAbove, 0, qvcdAbove, 0, qvcdAbove};
}

std::vector<int> SelectCycleIndices(bool selectAll, std::span<CycleFilter> filters, int count) {
    for (const CycleFilter& filter : filters) {
        // Clamps to the shortest values list so that filter.values[j] stays in range; for example,
        // count 10 with a 7-entry list gives 7.
        count = std::min(count, static_cast<int>(filter.values.size()));
    }
    // Only a threshold below FilterOff takes part; FilterOff or more switches the filter off.
    const auto active = [](const CycleFilter& filter) { return !(filter.threshold >= FilterOff); };
    // The direction fix runs only when filtering with at least one cycle, since minmax_element on
    // an empty range would return end iterators to dereference.
    if (!selectAll && count > 0) {
        for (CycleFilter& filter : filters) {
            if (!active(filter)) {
                continue;
            }
            const auto [low, high] =
                std::minmax_element(filter.values.begin(), filter.values.begin() + count);
            // Example: values {3, 5, 8} with threshold 2 get Above, with threshold 10 get Below (8
            // is not above 10), and with threshold 5 keep their direction. The new direction is
            // written into the caller's filter.
            if (*low >= filter.threshold) {
                filter.direction = qvcdAbove;
            } else if (!(*high > filter.threshold)) {
                filter.direction = qvcdBelow;
            }
        }
    }
    // A cycle passes when every active filter accepts it; the comparisons are inclusive, so a
    // value equal to the threshold passes in either direction.
    const auto passes = [&](int j) {
        return std::all_of(filters.begin(), filters.end(), [&](const CycleFilter& filter) {
            const double value = filter.values[j];
            return !active(filter) || (filter.direction == qvcdAbove ? value >= filter.threshold
                                                                     : value <= filter.threshold);
        });
    };
    std::vector<int> selected;
    // Indices come out ascending, in list order.
    for (int j = 0; j < count; ++j) {
        if (selectAll || passes(j)) {
            selected.push_back(j);
        }
    }
    return selected;
}

TQVFunctionCycles::TQVFunctionCycles(FunctionHost& host) : TQVFunction(host) {
    SetEditorHints(/*periodNotUsable=*/false);
    // cycles_ starts as qvcAll, so SetCycles(qvcAll) would return early; the preset is stored
    // directly, and no recalculation is requested during construction.
    StorePreset(qvcAll);
}

void TQVFunctionCycles::StorePreset(TQVCycles mode) {
    const CyclePreset preset = PresetOf(mode);
    StorePeriod(preset.period);
    periodDir_ = preset.periodDir;
    amplitude_ = preset.amplitude;
    amplitudeDir_ = preset.amplitudeDir;
    fit_ = preset.fit;
    fitDir_ = preset.fitDir;
    bartels_ = preset.bartels;
    bartelsDir_ = preset.bartelsDir;
}

void TQVFunctionCycles::SetCycles(TQVCycles mode) {
    // Reselecting the current mode keeps any thresholds the user has edited since.
    if (mode == cycles_) {
        return;
    }
    cycles_ = mode;
    custom_ = mode == qvcCustom;
    // StorePreset writes the fields without their setters, so a mode switch makes at most one
    // recalculation request, not one per field.
    StorePreset(mode);
    // Custom mode waits for the user's own thresholds.
    if (!custom_) {
        Host().RequestRecalculation();
    }
}

namespace {

// Assigns and requests a recalculation only on change, so setting a property to its current value
// does nothing.
template <typename T>
void SetAndRecalculate(T& field, T value, FunctionHost& host) {
    if (field != value) {
        field = value;
        host.RequestRecalculation();
    }
}

}  // namespace

void TQVFunctionCycles::SetAmplitude(double value) {
    SetAndRecalculate(amplitude_, value, Host());
}
void TQVFunctionCycles::SetAmplitudeDir(TQVCycleDir dir) {
    SetAndRecalculate(amplitudeDir_, dir, Host());
}
void TQVFunctionCycles::SetFit(double value) {
    SetAndRecalculate(fit_, value, Host());
}
void TQVFunctionCycles::SetFitDir(TQVCycleDir dir) {
    SetAndRecalculate(fitDir_, dir, Host());
}
void TQVFunctionCycles::SetBartels(double value) {
    SetAndRecalculate(bartels_, value, Host());
}
void TQVFunctionCycles::SetBartelsDir(TQVCycleDir dir) {
    SetAndRecalculate(bartelsDir_, dir, Host());
}
void TQVFunctionCycles::SetPeriodDir(TQVCycleDir dir) {
    SetAndRecalculate(periodDir_, dir, Host());
}

void TQVFunctionCycles::Recompute(const SourceValues& source) {
    // A recalculation requested while this run is in progress re-enters here and is dropped.
    if (busy_) {
        return;
    }
    Host().BeginUpdate();
    // The bracket ends the host update on every exit, early returns and exceptions included. It is
    // declared before the busy mark, so the mark is destroyed first and busy_ is already false
    // when EndUpdate runs.
    struct UpdateBracket {
        FunctionHost& host;
        ~UpdateBracket() { host.EndUpdate(); }
    } bracket{Host()};
    BusyMark mark(busy_);

    Host().ClearOutput();
    // The before-draw handler is installed once, on the first run rather than at construction.
    if (firstRun_) {
        Host().InstallBeforeDraw();
        firstRun_ = false;
    }
    const int n = static_cast<int>(source.size());
    // With too few points the output is cleared, but the lists and ranges of the previous analysis
    // are kept.
    if (n < MinCyclePoints()) {
        return;  // the previous analysis stands
    }
    try {
        // Only the first n values are passed, n being the shorter of the two source spans.
        spectrum_.Update(source.values.first(n));
    } catch (const ArithmeticError&) {
        // Without a smooth line there is nothing to analyse: no cycles this time.
        smooth_.clear();
        detrended_.clear();
        // The ranges keep their earlier values; subclasses detect this failure as detrended values
        // shorter than the source.
        cycleList_ = {};
        return;
    }
    // Copied into the function's own vectors, which SmoothValues and DetrendedValues expose.
    smooth_.assign(spectrum_.Smooth().begin(), spectrum_.Smooth().end());
    detrended_.assign(spectrum_.Detrended().begin(), spectrum_.Detrended().end());
    // The scan must come before the scoring, because ScoreBartels reads the Bartels scores that
    // ScanSpectrum copied into cycleList_.
    ScanSpectrum(n);
    ScoreBartels(n);
}

namespace {

// The cycles found in the detrended values scanned last, with their scores. A chart's Cycles-Trig
// and Cycles-Array detrend the same prices alike, and the scan, the costly part of both, depends
// on nothing else: the second one takes the first one's result.
struct CycleScan {
    std::vector<double> detrended;
    bool failed = false;  // no peak is picked before the whole spectrum is known
    CycleList cycles;
    int scored = 0;
};

const CycleScan& ScanOf(const LiveScan& spectrum) {
    // One cached scan per thread; held marks whether last is complete.
    thread_local CycleScan last;
    thread_local bool held = false;
    const std::span<const double> detrended = spectrum.Detrended();
    // A hit needs equal length and equal values, compared element by element.
    if (held && std::equal(detrended.begin(), detrended.end(), last.detrended.begin(),
                           last.detrended.end())) {
        return last;
    }
    // Cleared before rebuilding, so that if anything below throws, the half-written entry is never
    // returned as a hit.
    held = false;
    last.detrended.assign(detrended.begin(), detrended.end());
    last.failed = spectrum.ScanFailed();
    // A failed scan yields an empty list, which is still scored and cached.
    last.cycles = last.failed ? CycleList{} : PickPeaks(spectrum.Amplitudes());
    last.scored = qv::ScoreBartels(detrended, last.cycles);
    held = true;
    return last;
}

}  // namespace

void TQVFunctionCycles::ScanSpectrum(int n) {
    // ScanMinPoints is also what MinCyclePoints returns, so when called from Recompute this check
    // always passes.
    if (n < ScanMinPoints) {
        return;
    }
    const CycleScan& scan = ScanOf(spectrum_);
    cycleList_ = scan.cycles;  // scored already; ScoreBartels takes the scores' range
    // A failed scan leaves the list empty and the period range as it was.
    if (scan.failed) {
        return;
    }
    // An empty list also keeps the previous period range.
    if (CycleCount() > 0) {
        const auto [low, high] =
            std::minmax_element(cycleList_.periods.begin(), cycleList_.periods.end());
        minPeriod_ = *low;
        maxPeriod_ = *high;
    }
}

// Called after ScanSpectrum; its ScanOf finds the same detrended values and returns the cached
// scan without scanning again.
void TQVFunctionCycles::ScoreBartels(int n) {
    if (n < ScanMinPoints) {
        return;
    }
    // Scores not computed stay 0 and count in the range, as they do while scoring runs.
    if (ScanOf(spectrum_).scored > 0) {
        const auto [low, high] =
            std::minmax_element(cycleList_.bartels.begin(), cycleList_.bartels.end());
        // Example: scores {0, 2.3, 7.6} give the range 0 to 8.
        minBartels_ = std::floor(*low);
        maxBartels_ = std::ceil(*high);
    }
}

std::vector<int> TQVFunctionCycles::SelectCycles(std::span<const double> ampList,
                                                 std::span<const double> fitList) {
    // The periods are ints and CycleFilter needs doubles, so a local copy lives for the duration
    // of the call.
    const std::vector<double> periods(cycleList_.periods.begin(), cycleList_.periods.end());
    // The filter order fixes which setter each direction goes back to below.
    CycleFilter filters[] = {
        {Period(), periodDir_, periods},
        {amplitude_, amplitudeDir_, ampList},
        {fit_, fitDir_, fitList},
        {bartels_, bartelsDir_, cycleList_.bartels},
    };
    // qvcAll selects every cycle and leaves the directions as they were.
    std::vector<int> selected = SelectCycleIndices(cycles_ == qvcAll, filters, CycleCount());
    // Each setter requests a recalculation only if SelectCycleIndices changed that direction; the
    // returned selection already used the new directions.
    SetPeriodDir(filters[0].direction);
    SetAmplitudeDir(filters[1].direction);
    SetFitDir(filters[2].direction);
    SetBartelsDir(filters[3].direction);
    return selected;
}

namespace {

void FloorCeilRange(std::span<const double> values, double& minimum, double& maximum) {
    // An empty list leaves the earlier range. Example: {12.4, 87.1} gives 12 and 88.
    if (values.empty()) {
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    minimum = std::floor(*low);
    maximum = std::ceil(*high);
}

}  // namespace

void TQVFunctionCycles::SetAmplitudeRange(std::span<const double> values) {
    FloorCeilRange(values, minAmplitude_, maxAmplitude_);
}

void TQVFunctionCycles::SetFitRange(std::span<const double> values) {
    FloorCeilRange(values, minFit_, maxFit_);
}

void TQVFunctionCycles::BeforeDraw(LineCanvas& canvas) {
    try {
        // Drawn at axis value 0 in black with width 1, and only while the output has points.
        if (canvas.OutputPointCount() > 0) {
            canvas.DrawHorizontalLine(0, colors::Black, 1);
        }
    } catch (const std::exception&) {
        // A zero line that cannot be drawn is simply missing.
    }
}

}  // namespace qv
