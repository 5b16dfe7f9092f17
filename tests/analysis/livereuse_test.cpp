// What the analysis reuses between live recalculations (the smoothing and the spectrum when only
// the newest value moved, shared tables, the fit of a repeating curve) gives what a full
// recalculation gives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "analysis/fouriersmoother.h"
#include "analysis/livescan.h"
#include "analysis/qvcalcs.h"
#include "analysis/qvcollectinghost.h"
#include "analysis/qvcyclescan.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysis/qvfunctionfourier.h"
#include "analysis/qvfunctiontobos.h"
#include "analysis/qvfunctiontrendic.h"
#include "analysistestsupport.h"

namespace qv {
namespace {

// Returns the largest absolute difference over the common length. A length mismatch is reported as
// a failure of its own, and two empty spans give 0.
double MaxDifference(std::span<const double> a, std::span<const double> b) {
    EXPECT_EQ(a.size(), b.size());
    double worst = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        worst = std::max(worst, std::abs(a[i] - b[i]));
    }
    return worst;
}

// Copies a span result into a vector the test owns, so it can be stored and compared after later
// calls on the same object.
template <typename T>
std::vector<T> Copy(std::span<const T> values) {
    return {values.begin(), values.end()};
}

// After one full pass, changes to the newest value alone must be served by reuse and match a full
// FourierSmooth within 1e-12. Setting the value back must then give the stored pass bit for bit.
TEST(FourierSmoother, ANewestValueAloneReusesTheLastFullPass) {
    struct Case {
        int n, keep;
    };
    // Pairs of series length and kept harmonics, from a series of two values up to 2080.
    const Case cases[] = {{2, 4}, {3, 4}, {56, 3}, {300, 4}, {300, 40}, {2000, 36}, {2080, 40}};
    for (const Case& c : cases) {
        // The seed depends on the length, so each case has its own series.
        std::vector<double> values = test::RandomWalk(c.n, 40 + c.n);
        FourierSmoother smoother;
        const std::vector<double> pass = Copy<double>(smoother.Smooth(c.keep, values));
        EXPECT_FALSE(smoother.Reused());
        EXPECT_EQ(pass, FourierSmooth(c.n, c.keep, values)) << c.n;

        // Each change adds to the previous one, so the reused state is also tested after earlier
        // reused calls, not only directly after the full pass.
        for (double change : {0.37, -5.0, 1e-9}) {
            values.back() += change;
            const std::vector<double> reused = Copy<double>(smoother.Smooth(c.keep, values));
            // Every case here has n of at least 2, so each of these calls must report reuse.
            EXPECT_EQ(smoother.Reused(), c.n >= 2) << c.n;
            EXPECT_LT(MaxDifference(reused, FourierSmooth(c.n, c.keep, values)), 1e-12) << c.n;
        }
        // Back where the pass was: its result exactly.
        values.back() = test::RandomWalk(c.n, 40 + c.n).back();
        EXPECT_EQ(Copy<double>(smoother.Smooth(c.keep, values)), pass) << c.n;
    }
}

// Each change touches something besides the newest value, or alters the harmonic count. The
// smoother must therefore run a full pass and match FourierSmooth exactly.
TEST(FourierSmoother, AnyOtherChangeRunsAFullPass) {
    const std::vector<double> history = test::RandomWalk(300, 5);
    const std::function<void(std::vector<double>&, int&)> changes[] = {
        [](std::vector<double>& v, int&) { v[0] += 1; },              // the oldest value
        [](std::vector<double>& v, int&) { v[298] += 1; },            // the one before the newest
        [](std::vector<double>& v, int&) { v.push_back(v.back()); },  // a new bar
        [](std::vector<double>& v, int&) { v.erase(v.begin()); },     // a bar dropped
        [](std::vector<double>&, int& keep) { keep = 3; },            // fewer harmonics
    };
    for (const auto& change : changes) {
        FourierSmoother smoother;
        smoother.Smooth(4, history);
        std::vector<double> values = history;
        int keep = 4;
        change(values, keep);
        // The newest value moves as well, so a check that looked only at the last value would
        // still see a tick.
        values.back() += 0.5;
        const std::vector<double> result = Copy<double>(smoother.Smooth(keep, values));
        EXPECT_FALSE(smoother.Reused());
        EXPECT_EQ(result, FourierSmooth(static_cast<int>(values.size()), keep, values));
    }
}

// A non-finite newest value must throw ArithmeticError. The next call must then run a full pass
// rather than reuse anything from before the failure.
TEST(FourierSmoother, ANonFiniteNewestValueFailsAndLeavesNothingToReuse) {
    std::vector<double> values = test::RandomWalk(100, 6);
    FourierSmoother smoother;
    smoother.Smooth(4, values);
    const double newest = values.back();
    for (double bad :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        values.back() = bad;
        EXPECT_THROW(smoother.Smooth(4, values), ArithmeticError) << bad;
        // This differs from the last good pass only in the newest value, the case the first test
        // shows is otherwise served by reuse.
        values.back() = newest + 1;
        const std::vector<double> result = Copy<double>(smoother.Smooth(4, values));
        EXPECT_FALSE(smoother.Reused());
        EXPECT_EQ(result, FourierSmooth(100, 4, values));
    }
}

// After each change to the newest value, LiveScan's smoothing, detrended series and spectrum must
// match ScanSmoothing and ScanAmplitudes run from scratch. A change of 0.0 also checks an Update
// with identical values.
TEST(LiveScan, ANewestValueAloneGivesTheSpectrumOfAFullScan) {
    for (int n : {56, 224, 225, 900, 2000}) {
        std::vector<double> values = test::RandomWalk(n, n);
        LiveScan live;
        live.Update(values);
        for (double change : {0.25, -3.0, 0.0}) {
            values.back() += change;
            live.Update(values);
            // The expected detrended series is the values minus this smoothing, point by point.
            const std::vector<double> smooth = ScanSmoothing(values);
            EXPECT_LT(MaxDifference(live.Smooth(), smooth), 1e-12) << n;
            std::vector<double> detrended(n);
            for (int i = 0; i < n; ++i) {
                detrended[i] = values[i] - smooth[i];
            }
            EXPECT_LT(MaxDifference(live.Detrended(), detrended), 1e-12) << n;
            const Spectrum full = ScanAmplitudes(live.Detrended());
            const Spectrum& reused = live.Amplitudes();
            ASSERT_EQ(reused.amp.size(), full.amp.size()) << n;
            EXPECT_FALSE(live.ScanFailed());
            for (int p = ScanFirstPeriod; p <= full.LastPeriod(); ++p) {
                // A relative tolerance with a floor. For an amplitude of 1e-6 the scale is 1e-3,
                // so the allowed difference is 1e-12 absolute rather than 1e-15.
                const double scale = std::max(full.amp[p], 1e-3);
                ASSERT_LT(std::abs(reused.amp[p] - full.amp[p]) / scale, 1e-9) << n << " " << p;
                ASSERT_LT(std::abs(reused.a[p] - full.a[p]) / scale, 1e-9) << n << " " << p;
                ASSERT_LT(std::abs(reused.b[p] - full.b[p]) / scale, 1e-9) << n << " " << p;
            }
            // The chosen peak periods must be the same, not just near.
            EXPECT_EQ(PickPeaks(reused).periods, PickPeaks(full).periods) << n;
        }
    }
}

// Fit(shape) must equal FitStats of the shape repeated over all n bars. The fitter is built once
// per series and reused for every shape.
TEST(PeriodicFitter, GivesTheFitOfTheRepeatedCurve) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-3, 3);
    for (int n : {56, 300, 301, 2000}) {
        const std::vector<double> x = test::RandomWalk(n, n + 1);
        PeriodicFitter fitter(x);
        // n / 4 gives periods 14, 75, 75 and 500.
        for (int period : {9, 10, 37, n / 4}) {
            std::vector<double> shape(period);
            for (double& v : shape) {
                v = value(random);
            }
            std::vector<double> curve(n);
            for (int i = 0; i < n; ++i) {
                // curve[i] = shape[i % period]. With period 9 and n 56, the shape repeats six
                // times and then adds its first two values.
                curve[i] = shape[i % period];
            }
            EXPECT_NEAR(fitter.Fit(shape), FitStats(x, curve, n).fit, 1e-9) << n << " " << period;
        }
        // A zero shape and a constant shape both score 0.
        EXPECT_EQ(fitter.Fit(std::vector<double>(12, 0.0)), 0);
        EXPECT_EQ(fitter.Fit(std::vector<double>(12, 4.2)), 0);  // no variance: no fit
        // A curve that is the series itself (one period over everything) fits 100 %.
        EXPECT_NEAR(fitter.Fit(x), 100, 1e-9);
    }
    // A constant series scores 0 as well, here against a two-value shape.
    EXPECT_EQ(PeriodicFitter(std::vector<double>(50, 1.0)).Fit(std::vector<double>{1, 2}), 0);
}

// Up to MaxSharedPeriodTable, PeriodTableOf returns a shared table, the same object on every call.
// Above it, it returns the caller's `own` table, filled for that period. Both must equal
// MakePeriodTable value for value.
TEST(PeriodTables, SharedTablesAreTheTablesOfTheirPeriod) {
    PeriodTable own;
    for (int period : {9, 100, MaxSharedPeriodTable}) {
        const PeriodTable& shared = PeriodTableOf(period, own);
        const PeriodTable made = MakePeriodTable(period);
        EXPECT_EQ(shared.cos, made.cos);
        EXPECT_EQ(shared.sin, made.sin);
        EXPECT_NE(&shared, &own);
        EXPECT_EQ(&PeriodTableOf(period, own), &shared);  // built once
    }
    const PeriodTable& longer = PeriodTableOf(MaxSharedPeriodTable + 1, own);
    EXPECT_EQ(&longer, &own);
    EXPECT_EQ(longer.cos, MakePeriodTable(MaxSharedPeriodTable + 1).cos);
}

// Four threads smooth and scan series of different lengths at once. Each result must equal the
// same work repeated on this thread after the join.
TEST(SharedTables, ThreadsComputeWhatOneThreadComputes) {
    // Tables built on first use by whichever thread comes first; results must not depend on it.
    const std::vector<int> lengths = {3000, 1500, 700, 5000};
    std::vector<std::vector<double>> smoothed(lengths.size());
    std::vector<std::vector<int>> periods(lengths.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < lengths.size(); ++t) {
        // The lambda takes the result vectors by reference and t by value; each thread writes only
        // its own index t.
        threads.emplace_back([&, t] {
            const std::vector<double> values = test::RandomWalk(lengths[t], t);
            smoothed[t] = FourierSmooth(lengths[t], 4, values);
            periods[t] = PickPeaks(ScanAmplitudes(smoothed[t])).periods;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t t = 0; t < lengths.size(); ++t) {
        const std::vector<double> values = test::RandomWalk(lengths[t], t);
        const std::vector<double> smooth = FourierSmooth(lengths[t], 4, values);
        EXPECT_EQ(smoothed[t], smooth) << lengths[t];
        EXPECT_EQ(periods[t], PickPeaks(ScanAmplitudes(smooth)).periods) << lengths[t];
    }
}

// The functions of a live chart, kept from change to change, against new ones that compute every
// change from scratch.
struct ChartFunctions {
    // A separate host per function keeps their outputs apart; the array function gets arrayHost
    // for both of its host parameters.
    CollectingHost trigHost, arrayHost, trendicHost, tobosHost, fourierHost;
    TQVFunctionCyclesTrig trig{trigHost};
    TQVFunctionCyclesArray array{arrayHost, arrayHost};
    TQVFunctionTrendic trendic{trendicHost};
    TQVFunctionTOBOS tobos{tobosHost};
    TQVFunctionFourier fourier{fourierHost};

    // Period 36 is set at construction, so the live and the fresh set run with the same setting.
    ChartFunctions() { trendic.SetDefPeriod(36); }
    // Every host's output is cleared before the functions run, so the hosts hold only this
    // change's results.
    void Recompute(const SourceValues& source) {
        for (CollectingHost* host :
             {&trigHost, &arrayHost, &trendicHost, &tobosHost, &fourierHost}) {
            host->ClearOutput();
        }
        trig.Recompute(source);
        array.Recompute(source);
        trendic.Recompute(source);
        tobos.Recompute(source);
        fourier.Recompute(source);
    }
};

// For series of 300 and 2000 bars, functions kept across changes must give what newly built ones
// give: cycle periods exactly, and every output within 1e-9.
TEST(LiveFunctions, ALiveRunMatchesRecomputingEveryChangeFromScratch) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> move(-1, 1);
    for (int n : {300, 2000}) {
        test::Source source(test::RandomWalk(n, 90 + n));
        ChartFunctions live;
        // Fewer changes on the longer series: 150 for 300 bars, 25 for 2000.
        const int changes = n == 300 ? 150 : 25;
        for (int step = 0; step < changes; ++step) {
            // Steps 5, 11, 17 and so on slide the window. The oldest bar goes and a new one
            // follows the newest at the next position, so the length stays n.
            if (step % 6 == 5) {  // a new bar: the window slides on
                source.values.erase(source.values.begin());
                source.values.push_back(source.values.back() + move(random));
                source.x.erase(source.x.begin());
                source.x.push_back(source.x.back() + 1);
            } else {
                source.values.back() += move(random);
            }
            live.Recompute(source.View());
            // Built anew for each change, so it holds nothing from earlier changes.
            ChartFunctions fresh;
            fresh.Recompute(source.View());
            const std::string where = std::to_string(n) + " step " + std::to_string(step);
            // Cycle periods must match exactly.
            ASSERT_EQ(Copy(live.trig.CyclePeriods()), Copy(fresh.trig.CyclePeriods())) << where;
            ASSERT_EQ(Copy(live.array.CyclePeriods()), Copy(fresh.array.CyclePeriods())) << where;
            ASSERT_LT(MaxDifference(live.trigHost.y, fresh.trigHost.y), 1e-9) << where;
            ASSERT_LT(MaxDifference(live.arrayHost.y, fresh.arrayHost.y), 1e-9) << where;
            ASSERT_LT(MaxDifference(live.arrayHost.smoothY, fresh.arrayHost.smoothY), 1e-9)
                << where;
            ASSERT_LT(MaxDifference(live.trendicHost.y, fresh.trendicHost.y), 1e-9) << where;
            ASSERT_LT(MaxDifference(live.tobosHost.y, fresh.tobosHost.y), 1e-9) << where;
            ASSERT_LT(MaxDifference(live.fourierHost.y, fresh.fourierHost.y), 1e-9) << where;
            ASSERT_LT(MaxDifference(live.trig.CycleBartels(), fresh.trig.CycleBartels()), 1e-9)
                << where;
        }
    }
}

}  // namespace
}  // namespace qv
