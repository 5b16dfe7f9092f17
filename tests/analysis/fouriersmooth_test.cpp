/*
 * Checks FourierSmooth against DftSmooth, a direct O(N²) transform of the same padded series, and
 * tests the helpers beside it: PaddedLength, FitStats, RoundHalfEven and MakePeriodTable. The
 * cases cover tiny, constant, straight-line and non-finite inputs, and keeps at 0, at N/2 and
 * beyond the padded length. The last two tests run TQVFunctionFourier on a RecordingHost and
 * compare what it draws with FourierSmooth using keep 4.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/qvcalcs.h"
#include "analysis/qvfunctionfourier.h"
#include "analysistestsupport.h"

namespace qv {
namespace {

// Direct O(N^2) evaluation of the smoothing for a given padded length: ramp removal, forward
// transform, mask (harmonics below keep removed from the subtracted part, harmonic keep halved
// from both ends), inverse transform, difference.
std::vector<double> DftSmooth(const std::vector<double>& y, int keep, int N) {
    const int n = static_cast<int>(y.size());
    // The rise is spread over the padded length N, not n. Past n the series repeats the last
    // value, and dividing by N here lets the inverse sum below return the values without a further
    // factor.
    const double slope = (y[n - 1] - y[0]) / N;
    std::vector<double> r(N);
    for (int i = 0; i < N; ++i) {
        r[i] = ((i < n ? y[i] : y[n - 1]) - slope * i) / N;
    }
    std::vector<double> factor(N, 1.0);
    // Bins 0..keep-1 and their mirrors N-i are zeroed, so the low harmonics stay out of the
    // subtracted part. For i = 0 the mirror N is out of range and skipped, and keeps of N or more
    // zero every bin.
    for (int i = 0; i < keep; ++i) {
        for (int bin : {i, N - i}) {
            if (bin >= 0 && bin < N) {
                factor[bin] = 0;
            }
        }
    }
    // Bin keep and its mirror are halved. When keep = N/2 they are the same bin, so it is halved
    // twice, down to a quarter.
    for (int bin : {keep, N - keep}) {
        if (bin >= 0 && bin < N) {
            factor[bin] *= 0.5;
        }
    }
    std::vector<double> re(N), im(N);
    for (int k = 0; k < N; ++k) {
        for (int t = 0; t < N; ++t) {
            // k·t is reduced modulo N in 64-bit arithmetic before scaling, so the angle stays
            // within one turn even for large N.
            const double angle = 2 * std::numbers::pi * (static_cast<long long>(k) * t % N) / N;
            re[k] += r[t] * std::cos(angle);
            im[k] += r[t] * std::sin(angle);
        }
        re[k] *= factor[k];
        im[k] *= factor[k];
    }
    std::vector<double> out(n);
    for (int t = 0; t < n; ++t) {
        double high = 0;
        for (int k = 0; k < N; ++k) {
            const double angle = 2 * std::numbers::pi * (static_cast<long long>(k) * t % N) / N;
            high += re[k] * std::cos(angle) + im[k] * std::sin(angle);
        }
        // Only the masked high part is subtracted, so the ramp and the low harmonics stay in the
        // result.
        out[t] = y[t] - high;
    }
    return out;
}

double MaxDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        worst = std::max(worst, std::abs(a[i] - b[i]));
    }
    return worst;
}

// The result is always above n: a power of two such as 256 goes to 512.
TEST(PaddedLength, IsTheSmallestPowerOfTwoAboveN) {
    const std::pair<int, int> cases[] = {{1, 2},     {2, 4},     {3, 4},       {255, 256},
                                         {256, 512}, {300, 512}, {2000, 2048}, {2048, 4096}};
    for (auto [n, padded] : cases) {
        EXPECT_EQ(PaddedLength(n), padded) << "n=" << n;
    }
}

// Up to three values come back exactly, even with keep 4.
TEST(FourierSmooth, FewValuesComeBackUnchanged) {
    const std::vector<std::vector<double>> cases = {{42.5}, {3, -7}, {1.25, 9, 4}};
    for (const auto& values : cases) {
        const int n = static_cast<int>(values.size());
        EXPECT_EQ(FourierSmooth(n, 4, values), values) << "n=" << n;
    }
}

// A constant survives within 1e-10 for every n and keep, including keep 40, which is larger than
// several of the padded lengths.
TEST(FourierSmooth, ConstantSeriesComesBackUnchanged) {
    for (int n : {1, 5, 64, 100, 256, 1000}) {
        for (int keep : {3, 4, 40}) {
            const std::vector<double> values(n, 123.456);
            const std::vector<double> out = FourierSmooth(n, keep, values);
            for (double v : out) {
                ASSERT_NEAR(v, 123.456, 1e-10) << "n=" << n << " keep=" << keep;
            }
        }
    }
}

TEST(FourierSmooth, MatchesDirectTransformOfThePaddedSeries) {
    struct Case {
        int n, keep;
    };
    // keep 16 with n 20 is keep = N/2 (the halved harmonic is halved from both ends); keep 0
    // halves the mean, keeps beyond the padded length remove everything.
    const Case cases[] = {{4, 1},     {5, 2},  {20, 15}, {20, 16}, {20, 0},  {20, -5},
                          {20, 1000}, {57, 3}, {100, 4}, {130, 9}, {225, 4}, {300, 40}};
    for (const Case& c : cases) {
        const std::vector<double> y = test::RandomWalk(c.n, 7 + c.n);
        const std::vector<double> out = FourierSmooth(c.n, c.keep, y);
        const std::vector<double> expected = DftSmooth(y, c.keep, PaddedLength(c.n));
        EXPECT_LT(MaxDifference(out, expected), 1e-9) << "n=" << c.n << " keep=" << c.keep;
    }
}

// n 20 pads to N 32, so keep 16 is N/2.
TEST(FourierSmooth, KeepOfHalfThePaddedLengthKeepsAQuarterOfTheTopHarmonic) {
    // With keep = N/2 every bin but N/2 is removed from the subtracted part and N/2 enters it at a
    // quarter; keeping it at a half instead would change the result.
    const std::vector<double> y = test::RandomWalk(20, 3);
    const std::vector<double> out = FourierSmooth(20, 16, y);
    const std::vector<double> quarter = DftSmooth(y, 16, 32);
    EXPECT_LT(MaxDifference(out, quarter), 1e-12);
    // keep 17 removes the N/2 bin entirely: the difference is the quarter harmonic.
    const std::vector<double> none = FourierSmooth(20, 17, y);
    // The two results must differ by more than 1e-6, so the quarter harmonic is really present in
    // the keep-16 result.
    EXPECT_GT(MaxDifference(out, none), 1e-6);
    for (int t = 1; t < 20; ++t) {
        // A harmonic at N/2 alternates in sign from bar to bar with a constant magnitude.
        EXPECT_NEAR(out[t] - none[t], -(out[t - 1] - none[t - 1]), 1e-12) << t;
    }
}

// A reference of length 256 differs by more than 1e-3, so padding to 512 is required.
TEST(FourierSmooth, PadsTo512For256Values) {
    const std::vector<double> y = test::RandomWalk(256, 11);
    const std::vector<double> out = FourierSmooth(256, 4, y);
    EXPECT_LT(MaxDifference(out, DftSmooth(y, 4, 512)), 1e-9);
    EXPECT_GT(MaxDifference(out, DftSmooth(y, 4, 256)), 1e-3);
}

// 0.5 is the allowed wrap-around error at the two ends.
TEST(FourierSmooth, KeepsTheRampOfALine) {
    // A straight line is all ramp: nothing is left to subtract but the wrap-around of the padding.
    std::vector<double> y(50);
    for (int i = 0; i < 50; ++i) {
        y[i] = 10 + 0.5 * i;
    }
    const std::vector<double> out = FourierSmooth(50, 4, y);
    EXPECT_NEAR(out.front(), y.front(), 0.5);
    EXPECT_NEAR(out.back(), y.back(), 0.5);
}

TEST(FourierSmooth, NonFiniteInputIsAnArithmeticFailure) {
    std::vector<double> y = test::RandomWalk(30, 5);
    y[10] = std::numeric_limits<double>::infinity();
    EXPECT_THROW(FourierSmooth(30, 4, y), ArithmeticError);
    // n 0 returns an empty result, even though the vector holds an infinity.
    EXPECT_TRUE(FourierSmooth(0, 4, y).empty());
}

TEST(FitStats, CorrelationInPercentAndRms) {
    const std::vector<double> x = {1, 2, 3, 4};
    const std::vector<double> same = {2, 4, 6, 8};
    const std::vector<double> opposite = {8, 6, 4, 2};
    const std::vector<double> flat = {5, 5, 5, 5};
    // Perfectly correlated and anti-correlated series both give a fit of 100, and a flat series
    // gives 0.
    EXPECT_NEAR(FitStats(x, same, 4).fit, 100, 1e-12);
    EXPECT_NEAR(FitStats(x, opposite, 4).fit, 100, 1e-12);  // absolute correlation
    EXPECT_EQ(FitStats(x, flat, 4).fit, 0);                 // division fails: no fit
    EXPECT_NEAR(FitStats(x, same, 4).rms, std::sqrt((1 + 4 + 9 + 16) / 4.0), 1e-12);
    // {1,2,3,4} against {1,3,2,4}: Sxy = 4, Sxx = Syy = 5, fit = 80 %.
    EXPECT_NEAR(FitStats(x, std::vector<double>{1, 3, 2, 4}, 4).fit, 80, 1e-12);
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    const std::pair<double, long long> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},
                                                  {2.4, 2},  {2.6, 3},   {36, 36},
                                                  {-0.5, 0}, {-1.5, -2}, {199.5, 200}};
    for (auto [value, rounded] : cases) {
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
    }
}

// Entry m holds cos and sin of m·2π/period for m from 0 to period-1, within 1e-15 of direct
// evaluation.
TEST(PeriodTable, MatchesDirectEvaluation) {
    for (int period : {9, 10, 37, 100, 500}) {
        const PeriodTable table = MakePeriodTable(period);
        const double w = 2 * std::numbers::pi / period;
        for (int m = 0; m < period; ++m) {
            ASSERT_NEAR(table.cos[m], std::cos(m * w), 1e-15) << period << " " << m;
            ASSERT_NEAR(table.sin[m], std::sin(m * w), 1e-15) << period << " " << m;
        }
    }
}

// Defaults are period 1, marked not usable, and a single source. An empty source draws nothing; 40
// bars draw FourierSmooth with keep 4 at the source x positions.
TEST(FourierFunction, DrawsTheSmoothingLineAtTheSourcePositions) {
    test::RecordingHost host;
    TQVFunctionFourier fourier(host);
    EXPECT_EQ(fourier.Period(), 1);
    EXPECT_TRUE(fourier.PeriodNotUsable());
    EXPECT_TRUE(fourier.SingleSource());

    test::Source empty({});
    fourier.Recompute(empty.View());
    EXPECT_TRUE(host.y.empty());

    test::Source source(test::RandomWalk(40, 2));
    source.x = test::Positions(40, 100);
    fourier.Recompute(source.View());
    EXPECT_EQ(host.x, source.x);
    EXPECT_EQ(host.y, FourierSmooth(40, 4, source.values));
    EXPECT_FALSE(fourier.Busy());
}

// A NaN anywhere in the source draws no points, and the busy flag is cleared.
TEST(FourierFunction, NonFiniteSourceAddsNoPoints) {
    test::RecordingHost host;
    TQVFunctionFourier fourier(host);
    test::Source source(test::RandomWalk(40, 2));
    source.values[3] = std::numeric_limits<double>::quiet_NaN();
    fourier.Recompute(source.View());
    EXPECT_TRUE(host.y.empty());
    EXPECT_FALSE(fourier.Busy());
}

}  // namespace
}  // namespace qv
