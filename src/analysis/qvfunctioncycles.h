#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/livescan.h"
#include "analysis/qvcyclescan.h"
#include "analysis/qvfunction.h"

namespace qv {

enum TQVCycles : std::uint8_t {
    qvcAll,
    qvcMini,
    qvcBartAll,
    qvcBartTrade,
    qvcBartTrend,
    qvcCustom,
};

enum TQVCycleDir : std::uint8_t { qvcdAbove, qvcdBelow };

// "All Cycles", "Mini Cycles", "Bartels All", "Bartels Trade", "Bartels Trend", "Custom".
std::string_view CyclesName(TQVCycles mode);

// A threshold of this value switches its filter off.
inline constexpr double FilterOff = 999999;

struct CyclePreset {
    double period;
    TQVCycleDir periodDir;
    double amplitude;
    TQVCycleDir amplitudeDir;
    double fit;
    TQVCycleDir fitDir;
    double bartels;
    TQVCycleDir bartelsDir;
};
CyclePreset PresetOf(TQVCycles mode);

// One selection filter: threshold, direction and the per-cycle values it tests.
struct CycleFilter {
    double threshold;
    TQVCycleDir direction;
    std::span<const double> values;
};

// Indices (in list order) of the first `count` cycles that pass every active filter; all of them
// when selectAll. A filter whose threshold lies outside the range of its values first gets the
// direction that keeps every cycle, so a threshold beyond the detected range selects everything.
std::vector<int> SelectCycleIndices(bool selectAll, std::span<CycleFilter> filters, int count);

// Common base of the two cycle models: smoothing and detrending of the source, spectral scan,
// Bartels scores, selection filters preset by a cycle mode, and the zero line behind the output.
class TQVFunctionCycles : public TQVFunction {
  public:
    static constexpr int ProjectionBars = 80;

    explicit TQVFunctionCycles(FunctionHost& host);

    void Recompute(const SourceValues& source) override;
    // Zero line behind the output.
    void BeforeDraw(LineCanvas& canvas) override;

    TQVCycles Cycles() const { return cycles_; }
    void SetCycles(TQVCycles mode);
    double Amplitude() const { return amplitude_; }
    void SetAmplitude(double value);
    TQVCycleDir AmplitudeDir() const { return amplitudeDir_; }
    void SetAmplitudeDir(TQVCycleDir dir);
    double Fit() const { return fit_; }
    void SetFit(double value);
    TQVCycleDir FitDir() const { return fitDir_; }
    void SetFitDir(TQVCycleDir dir);
    double Bartels() const { return bartels_; }
    void SetBartels(double value);
    TQVCycleDir BartelsDir() const { return bartelsDir_; }
    void SetBartelsDir(TQVCycleDir dir);
    TQVCycleDir PeriodDir() const { return periodDir_; }
    void SetPeriodDir(TQVCycleDir dir);

    // Read-only ranges: floor of the minimum, ceiling of the maximum.
    double MinAmplitude() const { return minAmplitude_; }
    double MaxAmplitude() const { return maxAmplitude_; }
    double MinFit() const { return minFit_; }
    double MaxFit() const { return maxFit_; }
    double MinBartels() const { return minBartels_; }
    double MaxBartels() const { return maxBartels_; }
    int MinPeriod() const { return minPeriod_; }
    int MaxPeriod() const { return maxPeriod_; }

    bool Busy() const { return busy_; }
    bool Custom() const { return custom_; }
    int MinCyclePoints() const { return ScanMinPoints; }
    std::span<const double> SmoothValues() const { return smooth_; }
    std::span<const double> DetrendedValues() const { return detrended_; }
    int CycleCount() const { return cycleList_.Count(); }
    std::span<const int> CyclePeriods() const { return cycleList_.periods; }
    std::span<const double> CycleAmps() const { return cycleList_.amps; }
    std::span<const double> CycleCos() const { return cycleList_.cos; }
    std::span<const double> CycleSin() const { return cycleList_.sin; }
    std::span<const double> CycleBartels() const { return cycleList_.bartels; }

  protected:
    void ScanSpectrum(int n);
    void ScoreBartels(int n);
    // Cycles to draw, in list order; direction fixes go through the published setters.
    std::vector<int> SelectCycles(std::span<const double> ampList, std::span<const double> fitList);
    void SetAmplitudeRange(std::span<const double> values);
    void SetFitRange(std::span<const double> values);

  private:
    void StorePreset(TQVCycles mode);

    bool busy_ = false;
    bool firstRun_ = true;
    bool custom_ = false;

    TQVCycles cycles_ = qvcAll;
    double amplitude_ = 0;
    TQVCycleDir amplitudeDir_ = qvcdAbove;
    double fit_ = 0;
    TQVCycleDir fitDir_ = qvcdAbove;
    double bartels_ = 0;
    TQVCycleDir bartelsDir_ = qvcdAbove;
    TQVCycleDir periodDir_ = qvcdAbove;

    double minAmplitude_ = 0, maxAmplitude_ = 0;
    double minFit_ = 0, maxFit_ = 0;
    double minBartels_ = 0, maxBartels_ = 0;
    int minPeriod_ = 0, maxPeriod_ = 0;

    LiveScan spectrum_;  // kept between runs: a live price reuses the last full scan
    std::vector<double> smooth_;
    std::vector<double> detrended_;
    CycleList cycleList_;
};

}  // namespace qv
