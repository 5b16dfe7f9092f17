/*
 * Computes the synthetic market's prices, volumes and bars from time alone. The constructor
 * derives each instrument's dynamics once, by hashing the seed with the instrument's id and fixed
 * salts, and nothing changes afterwards. LogPrice adds drift, cycles and value noise, PriceAt
 * exponentiates and rounds the result, and VolumeAt draws a per-minute volume inside trading
 * hours. History samples those prices into bars: by session for minute bars and by calendar period
 * otherwise. It merges the parts in time order and reverses its newest-first walk at the end.
 */
#include "marketmodel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <numbers>

namespace market {

namespace {

constexpr int64_t kMinutesPerDay = 1440;

// Integer division that rounds toward negative infinity, where C++ division truncates toward zero:
// FloorDiv(-1, 1440) gives -1, not 0, so minutes before 1970 fall into the day before. The
// quotient is lowered only when there is a remainder and the signs of value and divisor differ.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

int64_t DayStart(int64_t minute) {
    // Start of the day that holds minute: 1500 gives 1440, and -1 gives -1440.
    return FloorDiv(minute, kMinutesPerDay) * kMinutesPerDay;
}

// 0 Monday ... 6 Sunday; day 0 (1970-01-01) was a Thursday.
int Weekday(int64_t minute) {
    // The double modulo keeps days before 1970 in 0 to 6: day -4 gives ((-1 % 7) + 7) % 7 = 6, a
    // Sunday.
    return static_cast<int>(((FloorDiv(minute, kMinutesPerDay) + 3) % 7 + 7) % 7);
}

bool IsWeekday(int64_t minute) {
    // Monday to Friday only.
    return Weekday(minute) < 5;
}

// Scrambles a 64-bit value so that nearby inputs give unrelated outputs; unsigned arithmetic
// wraps, so the overflow is defined.
uint64_t SplitMix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

uint64_t Mix(uint64_t a, uint64_t b) {
    // Combines two keys into one, and the order matters, as b is scrambled before a is mixed in.
    // Called with a small salt as b, it derives separate random streams from one key.
    return SplitMix(a ^ SplitMix(b));
}

// Uniform in [0, 1).
double Unit(uint64_t hash) {
    // The shift keeps the top 53 bits and the constant is 2 to the power 53, so the largest input
    // maps just below 1.
    return static_cast<double>(hash >> 11) * (1.0 / 9007199254740992.0);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Sizes are compared first so std::equal never reads past b. Each char goes through unsigned
    // char because toupper on a negative char is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// One row of the fixed instrument table; the constructor copies each row into an Instrument whose
// id is its position here.
struct Listing {
    const char* market;
    const char* symbol;
    const char* name;
    InstrumentKind kind;
    int decimals;
    double basePrice;
    double baseVolume;
};

// Prices of JSE shares are in cents.
constexpr std::array kListings = {
    Listing{"JSE", "ALX", "Aloe Ridge Holdings", InstrumentKind::Share, 0, 18500, 4200},
    Listing{"JSE", "KRT", "Karoo Telecom", InstrumentKind::Share, 0, 9650, 6100},
    Listing{"JSE", "NMB", "Namib Bank Group", InstrumentKind::Share, 0, 14420, 5300},
    Listing{"JSE", "PRL", "Protea Retail", InstrumentKind::Share, 0, 5230, 8800},
    Listing{"JSE", "VLD", "Veld Resources", InstrumentKind::Share, 0, 62100, 1900},
    Listing{"JSE", "ZBR", "Zebra Industrials", InstrumentKind::Share, 0, 2875, 12500},
    Listing{"FOREX", "AUDUSD", "Australian Dollar / US Dollar", InstrumentKind::Forex, 5, 0.6620,
            90},
    Listing{"FOREX", "USDCAD", "US Dollar / Canadian Dollar", InstrumentKind::Forex, 5, 1.3610, 80},
    Listing{"FOREX", "USDCHF", "US Dollar / Swiss Franc", InstrumentKind::Forex, 5, 0.8830, 70},
    Listing{"FOREX", "EURUSD", "Euro / US Dollar", InstrumentKind::Forex, 5, 1.0915, 160},
    Listing{"FOREX", "GBPUSD", "British Pound / US Dollar", InstrumentKind::Forex, 5, 1.2705, 120},
    Listing{"FOREX", "USDJPY", "US Dollar / Japanese Yen", InstrumentKind::Forex, 3, 149.52, 130},
    Listing{"FOREX", "USDZAR", "US Dollar / South African Rand", InstrumentKind::Forex, 4, 18.412,
            110},
    Listing{"FOREX", "EURGBP", "Euro / British Pound", InstrumentKind::Forex, 5, 0.8553, 60},
    Listing{"FOREX", "EURJPY", "Euro / Japanese Yen", InstrumentKind::Forex, 3, 162.31, 70},
    Listing{"FOREX", "EURZAR", "Euro / South African Rand", InstrumentKind::Forex, 4, 20.105, 50},
    Listing{"FOREX", "GBPZAR", "British Pound / South African Rand", InstrumentKind::Forex, 4,
            23.391, 40},
    Listing{"SPOT", "XAUUSD", "Gold Spot (USD per ounce)", InstrumentKind::Spot, 2, 2051.40, 30},
    Listing{"SPOT", "XPTUSD", "Platinum Spot (USD per ounce)", InstrumentKind::Spot, 2, 951.20, 12},
};

// Cycle periods from under an hour to a few years, with amplitudes (in log price) that grow
// with the period so that each shows at the bar intervals that suit it.
constexpr std::array<double, 7> kCyclePeriods = {47, 203, 1307, 7411, 42013, 211003, 1102001};
// Paired with kCyclePeriods by index; each amplitude is multiplied by the instrument's KindScale
// and by a random factor.
constexpr std::array<double, 7> kCycleAmplitudes = {0.0011, 0.0028, 0.006, 0.013,
                                                    0.032,  0.065,  0.11};
// Lattice spacing in minutes of the four noise octaves, paired by index with kNoiseAmplitudes.
constexpr std::array<double, 4> kNoiseScales = {4, 23, 131, 877};
constexpr std::array<double, 4> kNoiseAmplitudes = {0.0005, 0.0011, 0.0022, 0.0045};

// Shrinks cycle and noise amplitudes for forex (0.35) and spot (0.7) relative to shares; the
// return after the switch covers a value outside the enum.
double KindScale(InstrumentKind kind) {
    switch (kind) {
        case InstrumentKind::Share:
            return 1.0;
        case InstrumentKind::Forex:
            return 0.35;
        case InstrumentKind::Spot:
            return 0.7;
    }
    return 1.0;
}

// Days since 1970-01-01 for a proleptic Gregorian date, computed with std::chrono; it is constexpr
// so kReferenceMinute is fixed at compile time.
constexpr int64_t DaysFromCivil(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days days{std::chrono::year{year} / static_cast<unsigned>(month) /
                        static_cast<unsigned>(day)};
    return days.time_since_epoch().count();
}

// Prices sit near their base level at the start of 2024.
constexpr int64_t kReferenceMinute = DaysFromCivil(2024, 1, 1) * kMinutesPerDay;

// Start of the daily, weekly or monthly period that holds minute. Weekly steps back by the
// weekday: Wednesday 3 January 2024 10:00 goes back two days to Monday 1 January 00:00. Monthly
// goes through the calendar date to the first of the month. Minutes falls through to the day
// start.
int64_t PeriodStart(BarKind kind, int64_t minute) {
    const int64_t day = DayStart(minute);
    switch (kind) {
        case BarKind::Weekly:
            return day - Weekday(minute) * kMinutesPerDay;
        case BarKind::Monthly: {
            const CivilTime civil = CivilFromSastMinute(minute);
            return SastMinuteFromCivil(civil.year, civil.month, 1);
        }
        case BarKind::Minutes:
        case BarKind::Daily:
            break;
    }
    return day;
}

// Folds part into into. The first part sets open, high and low, and later parts widen high and
// low. Close is the latest part's and volumes add up. Parts must arrive in time order, and
// into.volume must start at 0, as it does in every Bar the callers build.
void Merge(Bar& into, const Bar& part, bool& has) {
    if (!has) {
        into.open = part.open;
        into.high = part.high;
        into.low = part.low;
        has = true;
    } else {
        into.high = std::max(into.high, part.high);
        into.low = std::min(into.low, part.low);
    }
    into.close = part.close;
    into.volume += part.volume;
}

}  // namespace

int64_t SastSecondFromUnixSeconds(int64_t unixSeconds) {
    // Adds the fixed two-hour offset; SAST has no daylight saving, so no date lookup is needed.
    return unixSeconds + kSastOffsetSeconds;
}

int64_t SastMinuteFromUnixSeconds(int64_t unixSeconds) {
    // Floors so that a negative second lands in the earlier minute. Unix second 59 becomes SAST
    // second 7259, which is minute 120.
    return FloorDiv(SastSecondFromUnixSeconds(unixSeconds), 60);
}

int64_t SastMinuteFromCivil(int year, int month, int day, int hour, int minute) {
    // Hour and minute are not range-checked, so an hour of 25 carries into the next day.
    return DaysFromCivil(year, month, day) * kMinutesPerDay + hour * 60 + minute;
}

CivilTime CivilFromSastSecond(int64_t sastSecond) {
    using namespace std::chrono;
    // FloorDiv keeps secondOfDay in 0 to 86399 before 1970 too, so the date and the time of day
    // stay consistent.
    const int64_t days = FloorDiv(sastSecond, 86400);
    const int64_t secondOfDay = sastSecond - days * 86400;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    CivilTime civil;
    civil.year = static_cast<int>(date.year());
    civil.month = static_cast<int>(static_cast<unsigned>(date.month()));
    civil.day = static_cast<int>(static_cast<unsigned>(date.day()));
    civil.hour = static_cast<int>(secondOfDay / 3600);
    civil.minute = static_cast<int>(secondOfDay / 60 % 60);
    civil.second = static_cast<int>(secondOfDay % 60);
    // The weekday is taken from the first minute of the day through Weekday.
    civil.weekday = Weekday(days * kMinutesPerDay);
    return civil;
}

CivilTime CivilFromSastMinute(int64_t sastMinute) {
    return CivilFromSastSecond(sastMinute * 60);
}

// Builds the fixed instrument list and, in parallel, each instrument's dynamics; instruments_[i]
// and dynamics_[i] share index i, which is the id. All randomness comes from hashing the seed with
// the id and fixed salts, so the same seed gives the same prices.
MarketModel::MarketModel(uint64_t seed) : seed_(seed) {
    for (const Listing& listing : kListings) {
        Instrument instrument;
        instrument.id = static_cast<int>(instruments_.size());
        instrument.market = listing.market;
        instrument.symbol = listing.symbol;
        instrument.name = listing.name;
        instrument.kind = listing.kind;
        instrument.decimals = listing.decimals;
        instrument.basePrice = listing.basePrice;
        instrument.baseVolume = listing.baseVolume;

        Dynamics dynamics;
        // The instrument's key; every other random value of the instrument is hashed from it with
        // its own salt.
        dynamics.key = Mix(seed, static_cast<uint64_t>(instrument.id) + 1);
        const double scale = KindScale(listing.kind);
        dynamics.logBase = std::log(listing.basePrice);
        // Unit * 0.10 - 0.04 lies in [-0.04, 0.06), a yearly log drift. Dividing by 525600, the
        // minutes in a 365-day year, turns it into a drift per minute.
        dynamics.driftPerMinute = (Unit(Mix(dynamics.key, 1)) * 0.10 - 0.04) / 525600.0;
        for (size_t i = 0; i < kCyclePeriods.size(); ++i) {
            const uint64_t cycleKey = Mix(dynamics.key, 100 + i);
            // Each cycle's period becomes 0.85 to 1.2 times its base period. Its amplitude becomes
            // 0.7 to 1.3 times its base amplitude times KindScale, and its phase is drawn from 0
            // to 2π. Salts 1, 2 and 3 keep the three draws apart.
            dynamics.cycles.push_back(
                {kCyclePeriods[i] * (0.85 + 0.35 * Unit(Mix(cycleKey, 1))),
                 kCycleAmplitudes[i] * scale * (0.7 + 0.6 * Unit(Mix(cycleKey, 2))),
                 2 * std::numbers::pi * Unit(Mix(cycleKey, 3))});
        }
        dynamics.noiseScale = scale;
        instruments_.push_back(std::move(instrument));
        dynamics_.push_back(std::move(dynamics));
    }
}

// Linear scan that returns the first instrument whose market and symbol both match, ignoring case:
// ("forex", "eurusd") finds EURUSD.
const Instrument* MarketModel::Find(std::string_view market, std::string_view symbol) const {
    for (const Instrument& instrument : instruments_) {
        if (EqualsNoCase(instrument.market, market) && EqualsNoCase(instrument.symbol, symbol)) {
            return &instrument;
        }
    }
    return nullptr;
}

const Instrument* MarketModel::FindSymbol(std::string_view symbol) const {
    for (const Instrument& instrument : instruments_) {
        if (EqualsNoCase(instrument.symbol, symbol)) {
            return &instrument;
        }
    }
    return nullptr;
}

double MarketModel::Noise(const Dynamics& dynamics, double minute) const {
    // Value noise: random values at lattice points, joined by a smooth step.
    double sum = 0;
    // Each octave uses its own salt (1000 + octave), so octaves do not share lattice values.
    for (size_t octave = 0; octave < kNoiseScales.size(); ++octave) {
        const double x = minute / kNoiseScales[octave];
        const double cell = std::floor(x);
        const double f = x - cell;
        const uint64_t key = Mix(dynamics.key, 1000 + octave);
        const auto lattice = static_cast<int64_t>(cell);
        // Lattice values at the two ends of the cell, each in [-1, 1). A negative lattice index
        // wraps when cast to uint64_t, which still gives each cell its own key.
        const double a = Unit(Mix(key, static_cast<uint64_t>(lattice))) * 2 - 1;
        const double b = Unit(Mix(key, static_cast<uint64_t>(lattice + 1))) * 2 - 1;
        // Smoothstep: u is 0 at f = 0 and 1 at f = 1, with zero slope at both ends, so the noise
        // has no kinks at lattice points; f = 0.5 gives u = 0.5.
        const double u = f * f * (3 - 2 * f);
        sum += kNoiseAmplitudes[octave] * (a + (b - a) * u);
    }
    return sum * dynamics.noiseScale;
}

// Takes a fractional minute so that PriceAtSecond can ask between minutes. t counts from
// 2024-01-01 00:00 SAST, where the drift term is zero, so prices start near their base then.
double MarketModel::LogPrice(const Instrument& instrument, double minute) const {
    const Dynamics& dynamics = dynamics_.at(static_cast<size_t>(instrument.id));
    const double t = minute - static_cast<double>(kReferenceMinute);
    double value = dynamics.logBase + dynamics.driftPerMinute * t;
    for (const Cycle& cycle : dynamics.cycles) {
        value += cycle.amplitude *
                 std::sin(2 * std::numbers::pi * t / cycle.periodMinutes + cycle.phase);
    }
    return value + Noise(dynamics, t);
}

double MarketModel::Round(const Instrument& instrument, double price) const {
    // Rounds half away from zero to the instrument's decimals: with 5 decimals, 1.091537 becomes
    // 1.09154.
    const double factor = std::pow(10.0, instrument.decimals);
    return std::round(price * factor) / factor;
}

double MarketModel::PriceAt(const Instrument& instrument, int64_t minute) const {
    // Goes through seconds, so the price of a minute equals the price at its first second.
    return PriceAtSecond(instrument, minute * 60);
}

double MarketModel::PriceAtSecond(const Instrument& instrument, int64_t second) const {
    return Round(instrument, std::exp(LogPrice(instrument, static_cast<double>(second) / 60.0)));
}

double MarketModel::VolumeAt(const Instrument& instrument, int64_t minute) const {
    // Outside trading hours the volume is 0.
    if (!IsTrading(instrument, minute)) {
        return 0;
    }
    const Dynamics& dynamics = dynamics_.at(static_cast<size_t>(instrument.id));
    // A per-minute draw with salt 7, fixed for a given seed. The factor 0.25 + 1.5u keeps the
    // volume between a quarter and 1.75 times baseVolume, rounded to whole units.
    const double u = Unit(Mix(Mix(dynamics.key, 7), static_cast<uint64_t>(minute)));
    return std::round(instrument.baseVolume * (0.25 + 1.5 * u));
}

int64_t MarketModel::SessionOpen(const Instrument& instrument, int64_t dayStart) const {
    // Shares open at 09:00 (minute 540 of the day); other kinds open at 00:00.
    return instrument.kind == InstrumentKind::Share ? dayStart + 9 * 60 : dayStart;
}

int64_t MarketModel::SessionClose(const Instrument& instrument, int64_t dayStart) const {
    // The close is exclusive: 17:00 for shares, the next midnight for other kinds.
    return instrument.kind == InstrumentKind::Share ? dayStart + 17 * 60
                                                    : dayStart + kMinutesPerDay;
}

bool MarketModel::IsTrading(const Instrument& instrument, int64_t minute) const {
    // Weekends have no trading for any kind.
    const int64_t day = DayStart(minute);
    return IsWeekday(minute) && minute >= SessionOpen(instrument, day) &&
           minute < SessionClose(instrument, day);
}

// Returns false and leaves bar untouched when from >= to.
bool MarketModel::SampleRange(const Instrument& instrument, int64_t from, int64_t to, int64_t step,
                              Bar& bar) const {
    // Samples minutes from, from + step, ... and always the last minute, to - 1.
    bool has = false;
    for (int64_t minute = from; minute < to; minute += step) {
        const int64_t sampled = std::min(minute, to - 1);
        const double price = PriceAt(instrument, sampled);
        // Each sample stands for up to step minutes, so its one-minute volume is multiplied by the
        // minutes it covers; a final partial step counts only its remaining minutes.
        Bar part{sampled,
                 price,
                 price,
                 price,
                 price,
                 VolumeAt(instrument, sampled) * static_cast<double>(std::min(step, to - minute))};
        Merge(bar, part, has);
        // When the last step misses to - 1, that minute's price is merged with zero volume so the
        // close is the range's last minute. For example, from 540 to 1020 with step 10 samples 540
        // to 1010 and then adds 1019.
        if (minute + step >= to && sampled != to - 1) {
            const double last = PriceAt(instrument, to - 1);
            Merge(bar, Bar{to - 1, last, last, last, last, 0}, has);
        }
    }
    return has;
}

std::vector<Bar> MarketModel::IntradayHistory(const Instrument& instrument, int minutes, int count,
                                              int64_t endMinute) const {
    // The bar length is held in 1 to 1440 whatever is asked for.
    const int64_t length = std::clamp(minutes, 1, 1440);
    std::vector<Bar> newestFirst;
    int64_t day = DayStart(endMinute);
    int64_t limit = endMinute;  // the last minute that may be sampled, inclusive
    // Walks back one day at a time until count bars are found; weekend days and end minutes before
    // the session open yield none.
    while (static_cast<int>(newestFirst.size()) < count) {
        if (IsWeekday(day)) {
            const int64_t open = SessionOpen(instrument, day);
            const int64_t close = SessionClose(instrument, day);
            // On the end day the limit is endMinute; on earlier days it is their last minute, so
            // their whole sessions count.
            const int64_t last = std::min(limit, close - 1);
            // k indexes the newest bar counted from the open, and last < open (for example 08:00
            // for a share) gives -1 and no bar. For a share with length 5 and endMinute 10:00,
            // last is minute 600 of the day and k = 60 / 5 = 12, so the newest bar starts at
            // 10:00.
            for (int64_t k = last >= open ? (last - open) / length : -1;
                 k >= 0 && static_cast<int>(newestFirst.size()) < count; --k) {
                Bar bar{open + k * length, 0, 0, 0, 0, 0};
                // The bar ends at its full length, at the close, or just after last, whichever
                // comes first. In the example above it covers only minute 600, the bar in
                // progress. With length 7, a share's final bar starts at 16:56 and holds 4
                // minutes.
                const int64_t end = std::min({bar.startMinute + length, close, last + 1});
                if (SampleRange(instrument, bar.startMinute, end, 1, bar)) {
                    newestFirst.push_back(bar);
                }
            }
        }
        day -= kMinutesPerDay;
        limit = day + kMinutesPerDay - 1;
    }
    // Built newest first while walking back, then reversed to oldest first.
    return {newestFirst.rbegin(), newestFirst.rend()};
}

std::vector<Bar> MarketModel::CalendarHistory(const Instrument& instrument, BarKind kind, int count,
                                              int64_t endMinute) const {
    // Each trading day is sampled every ten minutes; weeks and months join their days.
    constexpr int64_t kDaySampleStep = 10;
    std::vector<Bar> newestFirst;
    int64_t periodEnd = endMinute + 1;  // exclusive
    while (static_cast<int>(newestFirst.size()) < count) {
        // The period holding the minute just before periodEnd. After each period, periodEnd moves
        // to its start, so the next round takes the period before.
        const int64_t periodStart = PeriodStart(kind, periodEnd - 1);
        Bar bar{periodStart, 0, 0, 0, 0, 0};
        bool has = false;
        // Steps through the days of the period; the last day is cut at periodEnd.
        for (int64_t day = periodStart; day < periodEnd; day += kMinutesPerDay) {
            if (!IsWeekday(day)) {
                continue;
            }
            const int64_t open = SessionOpen(instrument, day);
            // Clipping the close at periodEnd limits an in-progress day to minutes up to
            // endMinute. A share with endMinute 08:00 gets close <= open and adds nothing that
            // day.
            const int64_t close = std::min(SessionClose(instrument, day), periodEnd);
            Bar part{day, 0, 0, 0, 0, 0};
            if (close > open && SampleRange(instrument, open, close, kDaySampleStep, part)) {
                Merge(bar, part, has);
            }
        }
        // A period without trading, such as a Saturday asked for as a daily bar, adds no bar.
        if (has) {
            newestFirst.push_back(bar);
        }
        periodEnd = periodStart;
    }
    return {newestFirst.rbegin(), newestFirst.rend()};
}

std::vector<Bar> MarketModel::History(const Instrument& instrument, BarKind kind, int minutes,
                                      int count, int64_t endMinute) const {
    // A count of zero or less returns an empty list before any work.
    if (count <= 0) {
        return {};
    }
    if (kind == BarKind::Minutes) {
        return IntradayHistory(instrument, minutes, count, endMinute);
    }
    return CalendarHistory(instrument, kind, count, endMinute);
}

}  // namespace market
