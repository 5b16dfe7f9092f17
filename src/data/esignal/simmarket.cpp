/*
 * Makes a price that depends only on the symbol and the second: six layers of smooth noise at
 * growing time scales and five sine cycles are summed as a log price and applied to a base price.
 * Asking again for the same second always gives the same price. Bar volume is likewise derived
 * from a hash of the bar's start.
 */
#include "data/esignal/simmarket.h"

#include <array>
#include <cmath>
#include <numbers>

#include "data/esignal/simsecurities.h"

namespace {

// Scrambles the bits of a 64-bit value; all the randomness here comes from it.
uint64_t Mix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// A uniform value in [-1, 1] for a key.
double Noise(uint64_t key) {
    // The top 53 bits divided by 2^52 lie in [0, 2), so the result is at least -1 and stays below
    // 1.
    return static_cast<double>(Mix(key) >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// Hashes each UTF-16 unit of the symbol.
uint64_t SymbolSeed(const QString& symbol) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (const QChar c : symbol) {
        hash = (hash ^ c.unicode()) * 1099511628211ull;
    }
    return hash;
}

// Smooth noise: random values at knots spaced `spacing` seconds apart, eased between.
double ValueNoise(uint64_t seed, qint64 second, qint64 spacing) {
    const qint64 knot = second >= 0 ? second / spacing : (second - spacing + 1) / spacing;
    const double t = static_cast<double>(second - knot * spacing) / static_cast<double>(spacing);
    const double ease = t * t * (3 - 2 * t);
    const double a = Noise(seed ^ static_cast<uint64_t>(knot));
    const double b = Noise(seed ^ static_cast<uint64_t>(knot + 1));
    return a + (b - a) * ease;
}

struct Scale {
    qint64 spacing;  // seconds
    double amplitude;
};

// Roughness grows with the square root of the time scale, as in a random walk.
constexpr std::array<Scale, 6> kScales = {{
    {60, 0.0006},
    {900, 0.0023},
    {14400, 0.0093},
    {86400, 0.023},
    {604800, 0.06},
    {2592000, 0.12},
}};

struct Cycle {
    double days;
    double amplitude;
};

// The longest cycle stands in for the trend of a chart of a few hundred bars.
constexpr std::array<Cycle, 5> kCycles = {{
    {0.125, 0.003},
    {21, 0.04},
    {55, 0.07},
    {160, 0.09},
    {1100, 0.2},
}};

}  // namespace

// A listed symbol uses its base price; any other symbol gets a price from 10 up to 200 chosen by
// its seed.
TQVSimMarket::TQVSimMarket(const QString& symbol) : seed_(SymbolSeed(symbol)) {
    const TQVSimSecurity* security = FindSimSecurity(symbol);
    basePrice_ = security ? security->BasePrice : 10 + 190 * (Noise(seed_) + 1) / 2;
}

// Each scale draws from its own seed, and each cycle gets a phase between -π and π from the seed.
// Taking exp keeps the price positive.
double TQVSimMarket::PriceAt(qint64 second) const {
    double logPrice = 0;
    for (size_t i = 0; i < kScales.size(); ++i) {
        logPrice += kScales[i].amplitude * ValueNoise(Mix(seed_ + i), second, kScales[i].spacing);
    }
    for (size_t i = 0; i < kCycles.size(); ++i) {
        const double phase = std::numbers::pi * Noise(seed_ ^ (0x6379636Cull + i));
        logPrice +=
            kCycles[i].amplitude * std::sin(2 * std::numbers::pi * static_cast<double>(second) /
                                                (kCycles[i].days * 86400) +
                                            phase);
    }
    return basePrice_ * std::exp(logPrice);
}

// Between 100 and 700 per minute, times the minutes; for example, 400 per minute over a 5-minute
// bar gives 2000.
double TQVSimMarket::BarVolume(qint64 start, qint64 seconds) const {
    const double perMinute = 400 + 300 * Noise(seed_ ^ static_cast<uint64_t>(start) ^ 0x766F6Cull);
    return std::round(perMinute * static_cast<double>(seconds) / 60);
}
