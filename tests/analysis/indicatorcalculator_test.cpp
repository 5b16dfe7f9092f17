// The standard indicators following a live series: each update equals a full computation, and
// the reported changes turn the previous lines into the new ones.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/indicators/bollinger.h"
#include "analysis/indicators/cci.h"
#include "analysis/indicators/exponentialaverage.h"
#include "analysis/indicators/macd.h"
#include "analysis/indicators/movingaverage.h"
#include "analysis/indicators/rsi.h"
#include "analysis/indicators/stochastic.h"
#include "livebars.h"

namespace qv {
namespace {

using bench::LiveBars;

// One indicator set-up under test. `make` builds a calculator, either the one kept across updates
// or a fresh one for comparison. `full` gives the lines that calculator must show, in the order of
// its Line(l) indices.
struct Kind {
    std::string name;
    std::function<std::unique_ptr<IndicatorCalculator>()> make;
    // What the one-shot function gives for the bars: the calculator's shown lines.
    std::function<std::vector<IndicatorLine>(const BarValues&)> full;
    // The live test uses this to allow a recomputation of the whole 300-bar window when a new bar
    // arrives, instead of only the newest two bars.
    bool fromFirstBar;  // a bar dropped at the front changes every point
};

// Builds 22 set-ups. For each of the periods 1 and 14 there are three moving averages, one
// exponential average, two Bollinger variants, two RSI styles, a stochastic and a CCI, followed by
// two MACD settings. Period 1 exercises windows of a single bar.
std::vector<Kind> Kinds() {
    std::vector<Kind> kinds;
    for (int period : {1, 14}) {
        const std::string p = std::to_string(period);
        for (auto [kind, name] : {std::pair{AverageKind::Simple, "simple"},
                                  std::pair{AverageKind::Weighted, "weighted"},
                                  std::pair{AverageKind::WeightedIndex, "weighted by index"}}) {
            // Among the moving averages, only the weighted-by-index kind is marked as running from
            // the first bar.
            kinds.push_back(
                {std::string("moving average ") + name + " " + p,
                 [=] { return std::make_unique<MovingAverageCalculator>(period, kind); },
                 [=](const BarValues& b) {
                     // Each full function wraps its result in a vector, so one comparison path
                     // serves one-line and multi-line indicators alike.
                     return std::vector{MovingAverage(b.x, b.close, period, kind)};
                 },
                 kind == AverageKind::WeightedIndex});
        }
        kinds.push_back({"exponential average " + p,
                         [=] { return std::make_unique<ExponentialAverageCalculator>(period); },
                         [=](const BarValues& b) {
                             return std::vector{ExponentialMovingAverage(b.x, b.close, period)};
                         },
                         true});
        for (bool exponential : {false, true}) {
            kinds.push_back(
                {"bollinger " + p + (exponential ? " exponential" : ""),
                 [=] { return std::make_unique<BollingerCalculator>(period, exponential, 2.5); },
                 [=](const BarValues& b) {
                     // Only the upper and lower bands are compared, in that order, and both sides
                     // get the same width factor 2.5.
                     const BollingerLines l = Bollinger(b.x, b.close, period, exponential, 2.5);
                     return std::vector{l.upper, l.lower};
                 },
                 exponential});
        }
        for (RsiStyle style : {RsiStyle::Close, RsiStyle::OpenClose}) {
            kinds.push_back({"rsi " + p + (style == RsiStyle::Close ? " close" : " open-close"),
                             [=] { return std::make_unique<RsiCalculator>(period, style); },
                             [=](const BarValues& b) { return std::vector{Rsi(b, period, style)}; },
                             true});
        }
        kinds.push_back(
            {"stochastic " + p, [=] { return std::make_unique<StochasticCalculator>(period); },
             [=](const BarValues& b) { return std::vector{Stochastic(b, period)}; }, false});
        kinds.push_back({"cci " + p, [=] { return std::make_unique<CciCalculator>(period, 0.015); },
                         [=](const BarValues& b) { return std::vector{Cci(b, period, 0.015)}; },
                         false});
    }
    // The tuple order is slow, fast, signal. In the second setting the slow period of 3 is below
    // the fast period of 5, so the calculator is checked with the two periods in either relation.
    for (auto [slow, fast, signal] : {std::tuple{26, 12, 9}, std::tuple{3, 5, 2}}) {
        kinds.push_back({"macd " + std::to_string(slow) + "/" + std::to_string(fast),
                         [=] { return std::make_unique<MacdCalculator>(slow, fast, signal); },
                         [=](const BarValues& b) {
                             const MacdLines l = Macd(b.x, b.close, slow, fast, signal);
                             return std::vector{l.macd, l.signal, l.histogram};
                         },
                         true});
    }
    return kinds;
}

// Copies every line out of the calculator, so a snapshot taken before an Update still holds the
// old points afterwards.
std::vector<IndicatorLine> Lines(const IndicatorCalculator& calculator) {
    std::vector<IndicatorLine> lines;
    for (std::size_t l = 0; l < calculator.LineCount(); ++l) {
        lines.push_back(calculator.Line(l));
    }
    return lines;
}

// What a chart series does with a change: drop at the front, cut, append the rest.
IndicatorLine Follow(IndicatorLine shown, const IndicatorLine& line, const LineChange& change) {
    // The drop comes first, so `kept` counts points of what remains. Example: 10 shown points with
    // dropped 1 and kept 7 become 9, then 7, and the new line's points from index 7 on are
    // appended.
    shown.x.erase(shown.x.begin(), shown.x.begin() + static_cast<std::ptrdiff_t>(change.dropped));
    shown.y.erase(shown.y.begin(), shown.y.begin() + static_cast<std::ptrdiff_t>(change.dropped));
    shown.x.resize(change.kept);
    shown.y.resize(change.kept);
    // Points below `kept` are not touched here, so the result equals the new line only if the
    // calculator really left them unchanged; the comparison after Follow checks exactly that.
    for (std::size_t k = change.kept; k < line.size(); ++k) {
        shown.Add(line.x[k], line.y[k]);
    }
    return shown;
}

// Stops at the first mismatch; `where` names the set-up, the step and the line index in the
// failure message.
void ExpectSameLines(const std::vector<IndicatorLine>& a, const std::vector<IndicatorLine>& b,
                     const std::string& where) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t l = 0; l < a.size(); ++l) {
        ASSERT_EQ(a[l].x, b[l].x) << where << " line " << l;
        ASSERT_EQ(a[l].y, b[l].y) << where << " line " << l;  // exactly, not nearly
    }
}

// For each set-up, applies 500 random changes to a 300-bar window with a fixed seed. After each
// change, the kept calculator must equal the one-shot function and a fresh Compute. A shown copy
// patched only through Change must also equal the new lines.
TEST(IndicatorCalculators, FiveHundredLiveChangesEqualFullComputations) {
    for (const Kind& kind : Kinds()) {
        LiveBars bars(300);
        std::mt19937 random(3);
        std::uniform_real_distribution<double> move(-0.8, 0.8);
        // Values 0 to 6 tick (seven in ten), 7 and 8 add a bar (two in ten), and 9 does both
        // before a single Update.
        std::uniform_int_distribution<int> pick(0, 9);
        const std::unique_ptr<IndicatorCalculator> live = kind.make();
        live->Update(bars.Bars());
        // From here on, `shown` changes only through Follow, as a chart series would.
        std::vector<IndicatorLine> shown = Lines(*live);
        for (int step = 0; step < 500; ++step) {
            const int what = pick(random);
            if (what < 7) {
                bars.Tick(move(random));  // the newest close moves
            } else if (what < 9) {
                bars.NewBar();  // a new bar, the oldest goes
            } else {
                bars.Tick(move(random));  // the newest bar changes and a new one comes, as one
                bars.NewBar();            // notification brings them
            }
            live->Update(bars.Bars());
            const std::string where = kind.name + " step " + std::to_string(step);
            const std::vector<IndicatorLine> lines = Lines(*live);
            ExpectSameLines(lines, kind.full(bars.Bars()), where);
            const std::unique_ptr<IndicatorCalculator> fresh = kind.make();
            fresh->Compute(bars.Bars());
            ExpectSameLines(lines, Lines(*fresh), where);
            for (std::size_t l = 0; l < lines.size(); ++l) {
                shown[l] = Follow(shown[l], lines[l], live->Change(l));
            }
            ExpectSameLines(shown, lines, where + " followed");
            // A tick works out the newest bar only; a new bar the newest two at most, unless the
            // indicator runs from the first bar on.
            const std::size_t most = what < 7 ? 1 : kind.fromFirstBar ? 300 : 2;
            ASSERT_LE(live->ComputedBars(), most) << where;
        }
    }
}

// Uses a 120-bar window. The first Update computes every bar; an identical second one computes
// none and reports every point kept and none dropped.
TEST(IndicatorCalculators, UnchangedBarsComputeNothingAndOtherBarsEverything) {
    for (const Kind& kind : Kinds()) {
        const LiveBars bars(120);
        const std::unique_ptr<IndicatorCalculator> calculator = kind.make();
        calculator->Update(bars.Bars());
        EXPECT_EQ(calculator->ComputedBars(), 120u) << kind.name;
        const std::vector<IndicatorLine> before = Lines(*calculator);
        calculator->Update(bars.Bars());
        EXPECT_EQ(calculator->ComputedBars(), 0u) << kind.name;
        for (std::size_t l = 0; l < calculator->LineCount(); ++l) {
            EXPECT_EQ(calculator->Change(l), (LineChange{0, before[l].size()})) << kind.name;
        }
        // Another security: the same positions, other prices. Nothing is kept.
        LiveBars other(120);
        // The tick followed by doubling every close leaves the x positions as in `bars` but
        // changes each price. Nothing may be kept, so Change reads {0, 0} and the follower
        // replaces the whole line.
        other.Tick(1);
        for (double& close : other.close) {
            close *= 2;
        }
        calculator->Update(other.Bars());
        EXPECT_EQ(calculator->ComputedBars(), 120u) << kind.name;
        ExpectSameLines(Lines(*calculator), kind.full(other.Bars()), kind.name);
        for (std::size_t l = 0; l < calculator->LineCount(); ++l) {
            EXPECT_EQ(calculator->Change(l), (LineChange{0, 0})) << kind.name;
        }
        // Bars at positions the previous ones never held: every point goes.
        const std::vector<IndicatorLine> doubled = Lines(*calculator);
        // Shifted by 1000, the new positions lie past every previous one, so Change must drop all
        // points of the previous line.
        for (double& x : other.x) {
            x += 1000;
        }
        calculator->Update(other.Bars());
        ExpectSameLines(Lines(*calculator), kind.full(other.Bars()), kind.name);
        for (std::size_t l = 0; l < calculator->LineCount(); ++l) {
            EXPECT_EQ(calculator->Change(l), (LineChange{doubled[l].size(), 0})) << kind.name;
        }
        // Compute always starts again.
        calculator->Compute(other.Bars());
        EXPECT_EQ(calculator->ComputedBars(), 120u) << kind.name;
    }
}

// Feeds growing prefixes of a 60-bar series, from zero bars up, so each Update adds exactly one
// bar. The lines must match the one-shot result at every length, including the empty and short
// ones before the first window fills.
TEST(IndicatorCalculators, ASeriesGrowingPastThePeriodFromNoBars) {
    for (const Kind& kind : Kinds()) {
        LiveBars all(60);
        const std::unique_ptr<IndicatorCalculator> calculator = kind.make();
        for (std::size_t count = 0; count <= 60; ++count) {
            // The spans follow the BarValues order x, open, high, low, close; with count 0 every
            // span is empty.
            const BarValues bars{std::span(all.x).first(count), std::span(all.open).first(count),
                                 std::span(all.high).first(count), std::span(all.low).first(count),
                                 std::span(all.close).first(count)};
            calculator->Update(bars);
            ExpectSameLines(Lines(*calculator), kind.full(bars),
                            kind.name + " bars " + std::to_string(count));
            // Adding one bar at the end may cost at most one computed bar, for every set-up
            // including those marked as running from the first bar.
            EXPECT_LE(calculator->ComputedBars(), 1u) << kind.name;
        }
    }
}

}  // namespace
}  // namespace qv
