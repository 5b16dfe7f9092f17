#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>

#include "analysis/qvcollectinghost.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysis/trigcutscorer.h"

namespace qv {

// A cycle passes the Bartels test with a score of at least this many percent, the threshold of
// the Bartels cycle modes.
inline constexpr double BartelsPassScore = 60;
// How many of the newest cut points the projection score of a scan covers.
inline constexpr int ScanScoreCuts = 20;

enum class TurnKind : std::uint8_t { None, Top, Bottom };

// "top", "bottom"; empty for None.
std::string_view TurnKindName(TurnKind kind);

// What the scan of one symbol's closes found, in the terms of the Cycles-Trig model run in the
// given cycle mode on every close (oldest first).
struct CycleScanRow {
    int bars = 0;
    double lastClose = 0;
    bool tooFewBars = false;  // fewer than the ScanMinPoints the model needs: nothing below is set

    // The dominant cycle: of the cycles the mode selects, the one of the largest amplitude.
    bool hasCycle = false;
    int cycleLength = 0;    // bars
    double amplitude = 0;   // price units: the fitted sinusoid's amplitude
    double bartels = 0;     // percent
    double strength = 0;    // the amplitude in percent of the last close, per bar of length
    int bartelsCycles = 0;  // selected cycles scoring at least BartelsPassScore

    // The next turning point of the projected line after the last bar: the bar where it stops
    // rising (top) or falling (bottom), and the line's change up to it in percent of the last
    // close.
    TurnKind turn = TurnKind::None;
    int turnBars = 0;
    double turnChange = 0;

    // The projection score over the last ScanScoreCuts cut points, as ScoreCuts and Summarise
    // define it: the direction hit rate and the correlation, over the cuts that scored.
    int scoredCuts = 0;
    double hitRate = 0;
    double correlation = 0;
};

// Scans symbols one after another with function objects of its own, so that each worker thread
// of a scan keeps one.
class CycleScanner {
  public:
    explicit CycleScanner(TQVCycles mode);
    CycleScanner(const CycleScanner&) = delete;
    CycleScanner& operator=(const CycleScanner&) = delete;

    TQVCycles Mode() const { return mode_; }

    // The row of a symbol whose closes are given, but for its projection score: one run of the
    // model.
    CycleScanRow Rank(std::span<const double> closes);
    // Adds the projection score to a row that Rank made of the same closes: a run of the model
    // at each cut point. False, with the row as it was, when stop was requested meanwhile.
    bool Score(std::span<const double> closes, CycleScanRow& row, std::stop_token stop = {});
    // Rank and Score; nothing when stopped.
    std::optional<CycleScanRow> Scan(std::span<const double> closes, std::stop_token stop = {});

  private:
    void FindDominantCycle(CycleScanRow& row) const;
    void FindNextTurn(CycleScanRow& row, int n) const;

    TQVCycles mode_;
    CollectingHost host_;
    TQVFunctionCyclesTrig trig_;
    TrigCutScorer scorer_;
};

}  // namespace qv
