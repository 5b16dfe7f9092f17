/*
 * Fills in the starting settings for a new indicator of a given kind. Every kind gets its code as
 * Function, a width of 1 and is made visible. Most kinds then get their own period, colour and
 * extra parameters in the switch. Fields a case does not assign are left as they were, so the
 * caller decides whether they start cleared or keep an earlier definition's values.
 */
#include "chart/indicatordefaults.h"

#include "analysis/qvfunctioncycles.h"
#include "chart/qvcolor.h"

namespace {

constexpr TQVColor kTeal = 0x808000;

}  // namespace

void SetKindDefaults(TQVIndicator& def, int code) {
    // The int code is narrowed to std::uint8_t, so the codes must fit in 0..255 to round-trip.
    def.Function = static_cast<std::uint8_t>(code);
    def.Width = 1;
    def.Visible = true;
    // Each case sets only the fields its kind reads. Trendic, for example, touches just Period
    // (36) and Color, so any Small or Signal left by an earlier MACD definition survives a change
    // of kind.
    switch (code) {
        case qvitMovingAverage:
            def.Period = 18;
            def.Color = qvcolor::Fuchsia;
            def.Weighted = 0;
            def.WeightedIndex = 0;
            break;
        case qvitExpMovingAverage:
            def.Period = 18;
            def.Color = kTeal;
            break;
        case qvitBollinger:
            def.Period = 20;
            def.Color = qvcolor::Blue;
            def.Exponential = 0;
            def.SetDeviation(2.0);
            def.SetSubColor(qvcolor::Green);
            def.SetSubWidth(1);
            def.SubVisible = 1;
            break;
        // The two cycles kinds set no Period, so whatever period the definition held carries over.
        case qvitCyclesTrig:
            def.SetCycles(qv::qvcAll);
            def.Color = qvcolor::Red;
            break;
        case qvitCyclesArray:
            def.SetCycles(qv::qvcAll);
            def.Color = qvcolor::Red;
            def.SetSubColor(qvcolor::Blue);
            def.SetSubWidth(1);
            def.SubVisible = 1;
            break;
        case qvitTrendic:
            def.Period = 36;
            def.Color = qvcolor::Blue;
            break;
        case qvitTrueOBOS:
            def.Color = qvcolor::Blue;
            break;
        case qvitMACD:
            def.Period = 26;
            def.Color = qvcolor::Blue;
            def.Small = 12;
            def.Signal = 9;
            def.SetSubColor(qvcolor::Black);
            def.SetSubWidth(1);
            def.SubVisible = 1;
            def.HistColor = qvcolor::Red;
            def.SetHistWidth(1);
            def.Exponential = 1;
            break;
        case qvitRSI:
            def.Period = 22;
            def.Weighted = 0;
            def.Color = qvcolor::Blue;
            break;
        case qvitStochastic:
            def.Period = 11;
            def.Color = qvcolor::Red;
            break;
        case qvitCCI:
            def.Period = 20;
            def.SetConstant(0.015);
            def.Color = qvcolor::Red;
            break;
        // An unknown code keeps only the three common fields set above.
        default:
            break;
    }
}
