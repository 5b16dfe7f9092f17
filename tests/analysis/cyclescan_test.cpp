#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/qvcyclescan.h"
#include "analysistestsupport.h"
#include "literal_cycles.h"

namespace qv {
namespace {

// Detrended values as the cycle functions scan them.
std::vector<double> Detrended(const std::vector<double>& values) {
    const std::vector<double> smooth = ScanSmoothing(values);
    std::vector<double> d(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        d[i] = values[i] - smooth[i];
    }
    return d;
}

double Relative(double value, double reference, double scale) {
    return std::abs(value - reference) / std::max(std::abs(reference), scale);
}

// The table-based scan reproduces the literal one within 1e-9 relative: amplitudes and scores
// against themselves, coefficients against the amplitude of their period (a coefficient of a
// cycle whose phase makes it nearly 0 has no relative precision of its own).
TEST(CycleScan, MatchesTheLiteralEvaluation) {
    for (int n : {56, 57, 224, 225, 300, 901, 2000}) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            const std::vector<double> y = Detrended(test::RandomWalk(n, seed * 1000 + n));
            const Spectrum fast = ScanAmplitudes(y);
            const Spectrum slow = literal::ScanAmplitudes(y);
            ASSERT_EQ(fast.amp.size(), slow.amp.size());
            for (int p = ScanFirstPeriod; p <= slow.LastPeriod(); ++p) {
                ASSERT_LT(Relative(fast.amp[p], slow.amp[p], 0), 1e-9) << n << " P=" << p;
                ASSERT_LT(Relative(fast.a[p], slow.a[p], slow.amp[p]), 1e-9) << n << " P=" << p;
                ASSERT_LT(Relative(fast.b[p], slow.b[p], slow.amp[p]), 1e-9) << n << " P=" << p;
            }
            CycleList fastCycles = PickPeaks(fast);
            CycleList slowCycles = PickPeaks(slow);
            ASSERT_EQ(fastCycles.periods, slowCycles.periods) << n;
            ASSERT_EQ(ScoreBartels(y, fastCycles), fastCycles.Count());
            ASSERT_EQ(literal::ScoreBartels(y, slowCycles), slowCycles.Count());
            for (int k = 0; k < slowCycles.Count(); ++k) {
                ASSERT_LT(Relative(fastCycles.bartels[k], slowCycles.bartels[k], 0), 1e-9)
                    << n << " P=" << slowCycles.periods[k];
            }
        }
    }
}

TEST(CycleScan, NeedsFiftySixValuesAndScansToAQuarterOfThem) {
    EXPECT_TRUE(ScanAmplitudes(test::RandomWalk(55, 4)).amp.empty());
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const Spectrum spectrum = ScanAmplitudes(test::RandomWalk(56, seed));
        ASSERT_EQ(spectrum.LastPeriod(), 14);  // periods 9 .. 14
        EXPECT_GT(spectrum.amp[9], 0);
        for (int period : PickPeaks(spectrum).periods) {
            EXPECT_GE(period, 10);
            EXPECT_LE(period, 13);
        }
    }
}

TEST(CycleScan, PeaksAreStrictLocalMaximaLongestFirst) {
    Spectrum spectrum;
    //                  P: 0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17
    spectrum.amp = {0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 1, 5, 5, 2, 3, 1, 4, 9};
    spectrum.a.assign(spectrum.amp.size(), 0.5);
    spectrum.b.assign(spectrum.amp.size(), 0.25);
    const CycleList cycles = PickPeaks(spectrum);
    // 9 and 17 are the ends; 11/12 are equal neighbours; 14 is the only strict peak but 16 < 17.
    EXPECT_EQ(cycles.periods, std::vector<int>{14});
    EXPECT_EQ(cycles.amps, std::vector<double>{3});
    EXPECT_EQ(cycles.bartels, std::vector<double>{0});
}

TEST(CycleScan, KeepsTheSeventyLongestOfMorePeaks) {
    // A zigzag spectrum over periods 9 .. 300 peaks at every odd period from 11 to 299: 145 peaks.
    Spectrum spectrum;
    spectrum.amp.assign(301, 0.0);
    spectrum.a.assign(301, 0.0);
    spectrum.b.assign(301, 0.0);
    for (int p = ScanFirstPeriod; p <= 300; ++p) {
        spectrum.amp[p] = (p % 2 == 1) ? 2.0 + p : 1.0;
        spectrum.a[p] = p;
    }
    const CycleList cycles = PickPeaks(spectrum);
    ASSERT_EQ(cycles.Count(), 70);
    for (int k = 0; k < 70; ++k) {
        EXPECT_EQ(cycles.periods[k], 299 - 2 * k);
        EXPECT_EQ(cycles.cos[k], cycles.periods[k]);
    }
}

TEST(CycleScan, FindsAPureSineWithItsPhaseAndAHighBartelsScore) {
    const double amplitude = 3;
    const double phase = 0.7;
    const std::vector<double> source = test::Sine(400, 20, amplitude, phase, 50);
    const std::vector<double> y = Detrended(source);
    CycleList cycles = PickPeaks(ScanAmplitudes(y));
    const auto it = std::find(cycles.periods.begin(), cycles.periods.end(), 20);
    ASSERT_NE(it, cycles.periods.end());
    const auto k = static_cast<std::size_t>(it - cycles.periods.begin());
    EXPECT_EQ(*std::max_element(cycles.amps.begin(), cycles.amps.end()), cycles.amps[k]);
    // amplitude * sin(w j + phase) = amplitude sin(phase) cos(w j) + amplitude cos(phase) sin(w j)
    EXPECT_NEAR(cycles.cos[k], amplitude * std::sin(phase), 0.05);
    EXPECT_NEAR(cycles.sin[k], amplitude * std::cos(phase), 0.05);
    EXPECT_NEAR(cycles.amps[k], amplitude, 0.05);
    ScoreBartels(y, cycles);
    EXPECT_GT(cycles.bartels[k], 99.99);
}

TEST(CycleScan, BartelsUsesSegmentsCountedBackFromTheNewestValue) {
    // The first 40 values are noise-free zero: with period 20 over 121 values the segments are
    // [101,120], [81,100], ..., [21,40] plus an unused partial one. A sine in every used segment
    // at the same phase scores (1 - e^-5) * 100, the oldest values not counting.
    std::vector<double> y = test::Sine(121, 20, 1.0);
    for (int i = 0; i < 21; ++i) {
        y[i] = (i % 2 == 0) ? 7 : -7;  // the unused oldest segment and y[0]
    }
    CycleList cycles;
    cycles.periods = {20};
    ASSERT_EQ(ScoreBartels(y, cycles), 1);
    EXPECT_NEAR(cycles.bartels[0], (1 - std::exp(-5.0)) * 100, 1e-9);
}

TEST(CycleScan, AFlatSeriesFailsTheScoreAndLeavesZeros) {
    const std::vector<double> y(300, 0.0);
    CycleList cycles;
    cycles.periods = {40, 20};
    EXPECT_EQ(ScoreBartels(y, cycles), 0);
    EXPECT_EQ(cycles.bartels, (std::vector<double>{0, 0}));
}

}  // namespace
}  // namespace qv
