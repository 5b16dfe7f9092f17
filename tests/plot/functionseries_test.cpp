// Function series: recomputation from the source (coalesced), companions, analysis hosting.
#include <QSignalSpy>
#include <cmath>

#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysis/qvfunctionfourier.h"
#include "analysis/qvfunctiontobos.h"
#include "indicatorcomputations.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plotfixture.h"

namespace {

class FunctionSeriesTest : public PlotFixture {
  protected:
    // A source of n bars whose closes swing around a rising trend.
    TQVCandleSeries* WavySource(int n) {
        auto* source = new TQVCandleSeries(plot);
        source->BeginUpdate();
        for (int i = 0; i < n; ++i) {
            const double close = 100 + 0.05 * i + 5 * std::sin(i * 2 * M_PI / 20);
            source->AddOhlc(i, {close - 0.3, close + 1, close - 1, close}, QString());
        }
        source->EndUpdate();
        return source;
    }
};

TEST_F(FunctionSeriesTest, RecomputesOncePerEventLoopPassWhenTheSourceChanges) {
    TQVCandleSeries* source = WavySource(100);
    auto* average = new TQVFunctionSeries(plot);
    average->SetSource(source);
    TestIndicators::MovingAverage(*average, 10);
    Settle();
    ASSERT_EQ(average->RecomputeCount(), 1);
    EXPECT_EQ(average->Count(), 91);
    EXPECT_DOUBLE_EQ(average->X(0), 9);

    // Three changes in one pass: one recomputation.
    source->AddOhlc(100, {1, 2, 0, 150}, QString());
    source->SetOhlc(100, {1, 2, 0, 160});
    source->DeleteFirst(1);
    EXPECT_TRUE(average->RecomputePending());
    EXPECT_EQ(average->RecomputeCount(), 1);
    Settle();
    EXPECT_EQ(average->RecomputeCount(), 2);
    EXPECT_EQ(average->Count(), 91);
    EXPECT_DOUBLE_EQ(average->X(90), 100);
    double sum = 0;
    for (int i = 91; i <= 100; ++i) {
        sum += source->Y(source->LocateX(i));
    }
    EXPECT_DOUBLE_EQ(average->Y(90), sum / 10);
}

TEST_F(FunctionSeriesTest, ADrawRecomputesWhatIsPending) {
    TQVCandleSeries* source = WavySource(60);
    auto* average = new TQVFunctionSeries(plot);
    average->SetSource(source);
    TestIndicators::ExponentialAverage(*average, 5);
    plot.ReplotNow();  // before the event loop ran
    EXPECT_EQ(average->RecomputeCount(), 1);
    EXPECT_EQ(average->Count(), 56);
    Settle();
    EXPECT_EQ(average->RecomputeCount(), 1);
}

TEST_F(FunctionSeriesTest, CompanionLinesFollowTheirFunction) {
    TQVCandleSeries* source = WavySource(120);
    auto* macd = new TQVFunctionSeries(plot);
    macd->SetSource(source);
    TestIndicators::Macd(*macd, 26, 12, 9);
    macd->RecomputeNow();
    TQVSeries* signal = macd->Companion(TQVCompanion::Signal);
    TQVSeries* histogram = macd->Companion(TQVCompanion::Histogram);
    ASSERT_NE(signal, nullptr);
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(macd->Companion(TQVCompanion::LowerBand), nullptr);
    EXPECT_EQ(macd->Count(), 95);
    EXPECT_EQ(signal->Count(), 87);
    EXPECT_EQ(histogram->Count(), 87);
    EXPECT_DOUBLE_EQ(histogram->Y(0), macd->Y(8) - signal->Y(0));

    TQVAxis* box = plot.AddCustomAxis(Qt::Vertical);
    macd->SetVerticalAxis(box);
    EXPECT_EQ(signal->VerticalAxis(), box);
    EXPECT_EQ(histogram->VerticalAxis(), box);
    signal->SetVisible(false);
    EXPECT_TRUE(histogram->Visible());

    // Another function drops the companions it does not draw.
    QPointer<TQVSeries> gone = signal;
    TestIndicators::Bollinger(*macd, 20, 2);
    Settle();
    EXPECT_TRUE(gone.isNull());
    ASSERT_NE(macd->Companion(TQVCompanion::LowerBand), nullptr);
    EXPECT_EQ(macd->Companion(TQVCompanion::LowerBand)->VerticalAxis(), box);
    EXPECT_EQ(macd->Companion(TQVCompanion::LowerBand)->Count(), 101);
}

TEST_F(FunctionSeriesTest, PriceIndicatorsReadTheCandles) {
    TQVCandleSeries* source = WavySource(50);
    auto* stochastic = new TQVFunctionSeries(plot);
    stochastic->SetSource(source);
    TestIndicators::Stochastic(*stochastic, 14);
    stochastic->RecomputeNow();
    ASSERT_EQ(stochastic->Count(), 37);
    for (int i = 0; i < stochastic->Count(); ++i) {
        EXPECT_GE(stochastic->Y(i), 0);
        EXPECT_LE(stochastic->Y(i), 100);
    }
}

TEST_F(FunctionSeriesTest, HostsAnAnalysisFunctionWithItsProjection) {
    TQVCandleSeries* source = WavySource(300);
    auto* trig = new TQVFunctionSeries(plot);
    trig->SetSource(source);
    auto& function = trig->SetAnalysis<qv::TQVFunctionCyclesTrig>();
    EXPECT_EQ(trig->Analysis(), &function);
    trig->RecomputeNow();
    ASSERT_EQ(trig->Count(), 380);
    EXPECT_DOUBLE_EQ(trig->X(379), 299 + 80);
    EXPECT_GT(function.CycleCount(), 0);
    plot.ReplotNow();  // draws the zero line through the host's canvas
}

TEST_F(FunctionSeriesTest, CyclesArrayDrawsItsSmoothingLine) {
    TQVCandleSeries* source = WavySource(300);
    auto* cycles = new TQVFunctionSeries(plot);
    cycles->SetSource(source);
    cycles->SetAnalysis<qv::TQVFunctionCyclesArray>();
    cycles->RecomputeNow();
    TQVSeries* smooth = cycles->Companion(TQVCompanion::Smooth);
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(cycles->Count(), 380);
    EXPECT_EQ(smooth->Count(), 380);
}

TEST_F(FunctionSeriesTest, TrueObosLabelsItsAxis) {
    TQVCandleSeries* source = WavySource(200);
    auto* obos = new TQVFunctionSeries(plot);
    TQVAxis* box = plot.AddCustomAxis(Qt::Vertical);
    obos->SetVerticalAxis(box);
    obos->SetSource(source);
    obos->SetAnalysis<qv::TQVFunctionTOBOS>();
    obos->RecomputeNow();
    EXPECT_EQ(obos->Count(), 200);
    EXPECT_FALSE(box->Automatic());
    EXPECT_EQ(box->ValueFormat(), QStringLiteral("#,##0.###%"));
    ASSERT_EQ(box->CustomLabels().size(), 5);
    EXPECT_EQ(box->CustomLabels()[2].Text, QStringLiteral("0%"));
    EXPECT_TRUE(box->CustomLabels()[0].Bold);
    plot.ReplotNow();
}

// A flat source gives Cycles-Trig no cycle: it beeps, through the plot's hook, after the
// computation rather than inside it.
TEST_F(FunctionSeriesTest, BeepsReachTheHookFromTheEventLoop) {
    int beeps = 0;
    plot.SetBeepHook([&beeps] { ++beeps; });
    auto* flat = new TQVLineSeries(plot);
    for (int i = 0; i < 100; ++i) {
        flat->AddXY(i, 50);
    }
    auto* trig = new TQVFunctionSeries(plot);
    trig->SetSource(flat);
    trig->SetAnalysis<qv::TQVFunctionCyclesTrig>();
    trig->RecomputeNow();
    EXPECT_EQ(beeps, 0);
    Settle();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(trig->Count(), 0);
    EXPECT_DOUBLE_EQ(trig->VerticalAxis()->Minimum(), -1);
    EXPECT_DOUBLE_EQ(trig->VerticalAxis()->Maximum(), 1);
}

// A property change asks for recalculation; the request is coalesced, and requests made while
// computing (Trendic clamping its own period) are ignored.
TEST_F(FunctionSeriesTest, RecalculationRequestsAreCoalescedAndIgnoredWhileComputing) {
    TQVCandleSeries* source = WavySource(100);
    auto* fourier = new TQVFunctionSeries(plot);
    fourier->SetSource(source);
    auto& function = fourier->SetAnalysis<qv::TQVFunctionFourier>();
    Settle();
    const int before = fourier->RecomputeCount();
    function.SetPeriod(2);
    function.SetPeriod(3);
    Settle();
    EXPECT_EQ(fourier->RecomputeCount(), before + 1);
    EXPECT_EQ(fourier->Count(), 100);
}

TEST_F(FunctionSeriesTest, RemovingTheFunctionOrTheSourceEmptiesTheOutput) {
    TQVCandleSeries* source = WavySource(40);
    auto* average = new TQVFunctionSeries(plot);
    average->SetSource(source);
    TestIndicators::MovingAverage(*average, 5, qv::AverageKind::Weighted);
    average->RecomputeNow();
    EXPECT_EQ(average->Count(), 36);
    average->RemoveFunction();
    average->RecomputeNow();
    EXPECT_EQ(average->Count(), 0);
    EXPECT_FALSE(average->HasFunction());

    TestIndicators::Cci(*average, 10);
    average->RecomputeNow();
    EXPECT_GT(average->Count(), 0);
    delete source;
    Settle();
    EXPECT_EQ(average->Count(), 0);
}

// An updating computation finds its lines as it left them, and is told when they were emptied:
// on its first call, after SetSource, while the source is empty and after a new binding.
TEST_F(FunctionSeriesTest, AnUpdatingComputationKeepsItsLinesUntilTheyStartAgain) {
    TQVCandleSeries* source = WavySource(10);
    auto* line = new TQVFunctionSeries(plot);
    std::vector<std::pair<bool, int>> calls;  // restart, the points found
    const auto appendLastClose = [&calls](const TQVSeries& from, TQVFunctionSeries& output,
                                          bool restart) {
        calls.emplace_back(restart, output.Count());
        const double x[] = {static_cast<double>(output.Count())};
        const double y[] = {from.Y(from.Count() - 1)};
        output.ReplaceTail(0, output.Count(), x, y);
        TQVSeries* signal = output.Companion(TQVCompanion::Signal);
        signal->ReplaceTail(0, signal->Count(), x, y);
    };
    line->SetUpdatingComputation(appendLastClose, {TQVCompanion::Signal});
    line->SetSource(source);
    Settle();
    source->SetOhlc(9, {1, 2, 0, 150});
    Settle();
    source->DeleteFirst(1);
    Settle();
    using Calls = std::vector<std::pair<bool, int>>;
    EXPECT_EQ(calls, (Calls{{true, 0}, {false, 1}, {false, 2}}));
    EXPECT_EQ(line->Count(), 3);
    EXPECT_EQ(line->Companion(TQVCompanion::Signal)->Count(), 3);
    EXPECT_EQ(line->Y(1), 150);

    // Emptied from outside (as a back test does before the bars are cut): the next change
    // starts the lines again.
    calls.clear();
    line->Clear();
    source->SetOhlc(8, {1, 2, 0, 120});
    Settle();
    EXPECT_EQ(calls, (Calls{{true, 0}}));
    EXPECT_EQ(line->Count(), 1);
    EXPECT_EQ(line->Companion(TQVCompanion::Signal)->Count(), 1);

    calls.clear();
    TQVCandleSeries* other = WavySource(5);
    line->SetSource(other);
    Settle();
    other->Clear();
    Settle();
    FillBars(*other, 3);
    Settle();
    line->SetUpdatingComputation(appendLastClose, {TQVCompanion::Signal});
    Settle();
    line->RecomputeNow();
    EXPECT_EQ(calls, (Calls{{true, 0}, {true, 0}, {false, 1}, {true, 0}, {false, 1}}));
    EXPECT_EQ(line->Companion(TQVCompanion::Signal)->Count(), 2);
}

// ReplaceTail drops points at the front, keeps the next ones and puts the new ones after them,
// as one change; a candle series keeps each new value as its open, high and low.
TEST_F(FunctionSeriesTest, ReplaceTailDropsKeepsAndAppendsInOneChange) {
    auto* candles = new TQVCandleSeries(plot);
    FillBars(*candles, 6);
    QSignalSpy changed(candles, &TQVSeries::DataChanged);
    const double x[] = {10, 11};
    const double y[] = {7, 8};
    candles->ReplaceTail(2, 3, x, y);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(candles->Count(), 5);
    EXPECT_EQ(std::vector<double>(candles->XValues().begin(), candles->XValues().end()),
              (std::vector<double>{2, 3, 4, 10, 11}));
    EXPECT_EQ(candles->Y(2), 104);
    EXPECT_EQ(candles->Label(2), QStringLiteral("bar 4"));
    EXPECT_EQ(candles->Label(3), QString());
    EXPECT_EQ(candles->Ohlc(4), (TQVOhlc{8, 8, 8, 8}));
    EXPECT_EQ(candles->LocateX(10), 3);

    // More than there is: everything goes, and x values out of order are still found.
    const double back[] = {1, 0};
    candles->ReplaceTail(9, 9, back, y);
    EXPECT_EQ(candles->Count(), 2);
    EXPECT_EQ(candles->LocateX(0), 1);
}

}  // namespace
