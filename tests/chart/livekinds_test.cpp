// The standard indicator kinds on a live chart: their lines follow every change of the candles
// and always equal, bit for bit, the whole indicator worked out again from the same bars; a new
// binding or another source starts them again.
#include <QList>
#include <bit>
#include <cstdint>
#include <functional>
#include <ostream>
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
#include "indicfixture.h"
#include "plot/qvfunctionseries.h"

namespace {

using Lines = std::vector<qv::IndicatorLine>;
// The whole indicator from the bars: the main line, then the companions in the kind's order.
using Reference = std::function<Lines(const qv::BarValues&, const TQVIndicator&)>;

struct LiveKindCase {
    std::string name;
    IndicatorType code;
    std::function<void(TQVIndicator&)> settings;  // changes to the kind's defaults
    Reference reference;
};

void PrintTo(const LiveKindCase& kind, std::ostream* out) {
    *out << kind.name;
}

void Defaults(TQVIndicator&) {}

qv::AverageKind AverageOf(const TQVIndicator& s) {
    if (s.Weighted != 0) {
        return qv::AverageKind::Weighted;
    }
    return s.WeightedIndex != 0 ? qv::AverageKind::WeightedIndex : qv::AverageKind::Simple;
}

Lines MovingAverageLines(const qv::BarValues& bars, const TQVIndicator& s) {
    return {qv::MovingAverage(bars.x, bars.close, s.Period, AverageOf(s))};
}

Lines BollingerLines(const qv::BarValues& bars, const TQVIndicator& s) {
    qv::BollingerLines lines =
        qv::Bollinger(bars.x, bars.close, s.Period, s.Exponential != 0, s.Deviation());
    return {lines.upper, lines.lower};
}

Lines MacdLines(const qv::BarValues& bars, const TQVIndicator& s) {
    qv::MacdLines lines = qv::Macd(bars.x, bars.close, s.Period, s.Small, s.Signal);
    return {lines.macd, lines.signal, lines.histogram};
}

Lines RsiLines(const qv::BarValues& bars, const TQVIndicator& s) {
    return {
        qv::Rsi(bars, s.Period, s.Weighted == 1 ? qv::RsiStyle::Close : qv::RsiStyle::OpenClose)};
}

const LiveKindCase kLiveKinds[] = {
    {"MovingAverage", qvitMovingAverage, Defaults, MovingAverageLines},
    {"WeightedMovingAverage", qvitMovingAverage, [](TQVIndicator& s) { s.Weighted = 1; },
     MovingAverageLines},
    // Weights by bar number: every point changes when the oldest bar goes.
    {"IndexWeightedMovingAverage", qvitMovingAverage, [](TQVIndicator& s) { s.WeightedIndex = 1; },
     MovingAverageLines},
    {"ExponentialMovingAverage", qvitExpMovingAverage, Defaults,
     [](const qv::BarValues& bars, const TQVIndicator& s) {
         return Lines{qv::ExponentialMovingAverage(bars.x, bars.close, s.Period)};
     }},
    {"Bollinger", qvitBollinger, [](TQVIndicator& s) { s.SetDeviation(2.5); }, BollingerLines},
    {"ExponentialBollinger", qvitBollinger, [](TQVIndicator& s) { s.Exponential = 1; },
     BollingerLines},
    {"MACD", qvitMACD, Defaults, MacdLines},
    {"RSIOpenClose", qvitRSI, Defaults, RsiLines},
    {"RSIClose", qvitRSI, [](TQVIndicator& s) { s.Weighted = 1; }, RsiLines},
    {"Stochastic", qvitStochastic, Defaults,
     [](const qv::BarValues& bars, const TQVIndicator& s) {
         return Lines{qv::Stochastic(bars, s.Period)};
     }},
    {"CCI", qvitCCI, [](TQVIndicator& s) { s.SetConstant(0.02); },
     [](const qv::BarValues& bars, const TQVIndicator& s) {
         return Lines{qv::Cci(bars, s.Period, s.Constant())};
     }},
};

qv::BarValues BarsOf(const TQVSeries& source) {
    return {source.XValues(), source.OpenValues(), source.HighValues(), source.LowValues(),
            source.YValues()};
}

bool SameBits(std::span<const double> a, const std::vector<double>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double p, double q) {
        return std::bit_cast<std::uint64_t>(p) == std::bit_cast<std::uint64_t>(q);
    });
}

class LiveKindsTest : public IndicChartFixture {
  protected:
    TQVFunctionSeries* BoundLine(const TQVIndicator& settings) {
        auto* line = new TQVFunctionSeries(plot);
        EXPECT_TRUE(TQVIndicatorKinds::Of(settings.Function).Bind(*line, settings));
        line->SetSource(candles);
        return line;
    }

    // The line and its companions hold exactly the reference's points for the source's bars.
    static ::testing::AssertionResult EqualsReference(const TQVFunctionSeries& line,
                                                      const TQVIndicator& settings,
                                                      const Reference& reference) {
        const Lines expected = reference(BarsOf(*line.Source()), settings);
        const QList<TQVCompanion> companions =
            TQVIndicatorKinds::Of(settings.Function).Companions();
        if (expected.size() != static_cast<std::size_t>(companions.size()) + 1) {
            return ::testing::AssertionFailure() << "the kind draws other lines";
        }
        for (std::size_t l = 0; l < expected.size(); ++l) {
            const TQVSeries* series =
                l == 0 ? &line : line.Companion(companions[static_cast<qsizetype>(l) - 1]);
            if (series == nullptr) {
                return ::testing::AssertionFailure() << "line " << l << " is missing";
            }
            if (expected[l].size() == 0) {
                return ::testing::AssertionFailure() << "line " << l << " has no points to compare";
            }
            if (!SameBits(series->XValues(), expected[l].x) ||
                !SameBits(series->YValues(), expected[l].y)) {
                return ::testing::AssertionFailure()
                       << "line " << l << " differs: " << series->Count() << " points, expected "
                       << expected[l].size() << ", last y " << series->Y(series->Count() - 1)
                       << " expected " << expected[l].y.back();
            }
        }
        return ::testing::AssertionSuccess();
    }

    // One change as a live chart makes it, in one update bracket: mostly a tick rewriting the
    // newest bar, sometimes one or two new bars with as many of the oldest dropped.
    void LiveChange(std::mt19937& random) {
        const int roll = static_cast<int>(random() % 10);
        std::normal_distribution<double> step(0, 0.3);
        candles->BeginUpdate();
        if (roll < 7) {
            const int last = candles->Count() - 1;
            TQVOhlc bar = candles->Ohlc(last);
            bar.Close += step(random);
            bar.High = std::max(bar.High, bar.Close);
            bar.Low = std::min(bar.Low, bar.Close);
            candles->SetOhlc(last, bar);
        } else {
            const int added = roll < 9 ? 1 : 2;
            for (int i = 0; i < added; ++i) {
                const double x = candles->X(candles->Count() - 1) + 1;
                const double open = candles->Y(candles->Count() - 1);
                const double close = open + step(random);
                candles->AddOhlc(
                    x, {open, std::max(open, close) + 0.2, std::min(open, close) - 0.2, close});
            }
            candles->DeleteFirst(added);
        }
        candles->EndUpdate();
    }
};

class LiveKindTest : public LiveKindsTest, public ::testing::WithParamInterface<LiveKindCase> {};

TEST_P(LiveKindTest, FiveHundredLiveChangesEqualAFullRecomputation) {
    const LiveKindCase& kind = GetParam();
    TQVIndicator settings = Definition(kind.code);
    kind.settings(settings);
    FillCandles(WavyBars(300));
    TQVFunctionSeries* line = BoundLine(settings);
    Settle();
    ASSERT_TRUE(EqualsReference(*line, settings, kind.reference));

    std::mt19937 random(20261213);
    for (int change = 0; change < 500; ++change) {
        LiveChange(random);
        QCoreApplication::processEvents();  // the recomputation the change asked for
        ASSERT_FALSE(line->RecomputePending());
        ASSERT_TRUE(EqualsReference(*line, settings, kind.reference)) << "after change " << change;
    }
    EXPECT_EQ(candles->Count(), 300);
}

INSTANTIATE_TEST_SUITE_P(StandardKinds, LiveKindTest, ::testing::ValuesIn(kLiveKinds),
                         [](const auto& info) { return info.param.name; });

// A new binding, another source (even one with the same bars) and an emptied source leave
// nothing of before in the line and its companions.
TEST_F(LiveKindsTest, ANewBindingOrSourceStartsTheLinesAgain) {
    FillCandles(WavyBars(300));
    TQVIndicator macd = Definition(qvitMACD);
    TQVFunctionSeries* line = BoundLine(macd);
    line->RecomputeNow();
    ASSERT_TRUE(EqualsReference(*line, macd, MacdLines));

    macd.Period = 30;
    macd.Small = 8;
    macd.Signal = 4;
    TQVIndicatorKinds::Of(qvitMACD).Bind(*line, macd);
    line->RecomputeNow();
    EXPECT_TRUE(EqualsReference(*line, macd, MacdLines));

    // The same bars in another series: the lines are drawn again, not taken as unchanged.
    TQVCandleSeries* first = candles;
    candles = new TQVCandleSeries(plot);
    FillCandles(WavyBars(300));
    line->SetSource(candles);
    line->RecomputeNow();
    EXPECT_TRUE(EqualsReference(*line, macd, MacdLines));

    // Back to the first series, which got other bars meanwhile, fewer of them.
    std::vector<TestBar> other = WavyBars(400);
    other.erase(other.begin(), other.begin() + 280);
    candles = first;
    FillCandles(other);
    line->SetSource(candles);
    line->RecomputeNow();
    EXPECT_TRUE(EqualsReference(*line, macd, MacdLines));

    candles->Clear();
    Settle();
    EXPECT_EQ(line->Count(), 0);
    EXPECT_EQ(line->Companion(TQVCompanion::Signal)->Count(), 0);
    EXPECT_EQ(line->Companion(TQVCompanion::Histogram)->Count(), 0);
    FillCandles(WavyBars(200));
    Settle();
    EXPECT_TRUE(EqualsReference(*line, macd, MacdLines));

    // Another kind: its own companion only, with its own points.
    const TQVIndicator bands = Definition(qvitBollinger);
    TQVIndicatorKinds::Of(qvitBollinger).Bind(*line, bands);
    line->RecomputeNow();
    EXPECT_TRUE(EqualsReference(*line, bands, BollingerLines));
    EXPECT_EQ(line->Companion(TQVCompanion::Signal), nullptr);
}

}  // namespace
