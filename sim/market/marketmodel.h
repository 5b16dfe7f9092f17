#pragma once

// A deterministic synthetic market: a fixed list of instruments (JSE shares, forex pairs and
// spot metals) whose prices are a pure function of time and of a seed. Nothing here keeps
// state in time, so any process that builds a MarketModel with the same seed sees the same
// prices at the same moment: the simulator's history download and its live stream agree, and
// so does any other program built on this library.
//
// Time is counted in minutes (or seconds) since 1970-01-01 00:00 South African Standard Time
// (UTC+2, no daylight saving); the helpers below convert from Unix time and calendar dates.
//
// The price of an instrument is its base level moved by a slow drift, several superimposed
// cycles whose periods range from under an hour to a few years, and smooth deterministic noise
// at several scales, so that cycle analysis finds real cycles at minute, hourly and daily bar
// intervals. Prices are rounded to the instrument's decimals.
//
// Trading hours: JSE shares trade 09:00 to 17:00 SAST on weekdays; forex pairs and spot metals
// trade all day on weekdays. History skips periods without trading.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace market {

enum class InstrumentKind { Share, Forex, Spot };

struct Instrument {
    int id = 0;          // position in MarketModel::Instruments()
    std::string market;  // "JSE", "FOREX" or "SPOT": the folder of the symbol index
    std::string symbol;  // as listed in the symbol index, without any ".X" suffix
    std::string name;
    InstrumentKind kind = InstrumentKind::Share;
    int decimals = 0;       // prices are rounded to this many decimals
    double basePrice = 0;   // the level around which the price moves
    double baseVolume = 0;  // typical volume traded in one minute
};

struct Bar {
    int64_t startMinute = 0;  // minutes since 1970-01-01 00:00 SAST
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
};

// Minutes: intraday bars of the given length, aligned to the session open of each day (09:00
// for JSE shares, 00:00 otherwise). Daily bars start at 00:00, weekly bars on Monday 00:00,
// monthly bars on the first of the month 00:00.
enum class BarKind { Minutes, Daily, Weekly, Monthly };

// A calendar moment in South African time.
struct CivilTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 3;  // 0 Monday ... 6 Sunday
};

inline constexpr int64_t kSastOffsetSeconds = 2 * 3600;

int64_t SastSecondFromUnixSeconds(int64_t unixSeconds);
int64_t SastMinuteFromUnixSeconds(int64_t unixSeconds);
int64_t SastMinuteFromCivil(int year, int month, int day, int hour = 0, int minute = 0);
CivilTime CivilFromSastSecond(int64_t sastSecond);
CivilTime CivilFromSastMinute(int64_t sastMinute);

class MarketModel {
  public:
    explicit MarketModel(uint64_t seed = 1);

    uint64_t Seed() const { return seed_; }
    // The instruments, grouped by market: JSE, then FOREX, then SPOT. The list does not depend
    // on the seed.
    const std::vector<Instrument>& Instruments() const { return instruments_; }
    // Exact market and symbol, compared without regard to case; nullptr when unknown.
    const Instrument* Find(std::string_view market, std::string_view symbol) const;
    // By symbol alone (symbols are unique across markets), without regard to case.
    const Instrument* FindSymbol(std::string_view symbol) const;

    // The traded price at the start of a minute, or of a second.
    double PriceAt(const Instrument& instrument, int64_t minute) const;
    double PriceAtSecond(const Instrument& instrument, int64_t second) const;
    // The volume traded during one minute; 0 outside trading hours.
    double VolumeAt(const Instrument& instrument, int64_t minute) const;
    bool IsTrading(const Instrument& instrument, int64_t minute) const;

    // The newest `count` bars (fewer only if count exceeds what exists), oldest first, that
    // hold trading at or before endMinute. The newest bar is the one in progress at endMinute
    // and covers its minutes up to and including endMinute. `minutes` is the bar length for
    // BarKind::Minutes (1 to 1440) and is ignored otherwise.
    std::vector<Bar> History(const Instrument& instrument, BarKind kind, int minutes, int count,
                             int64_t endMinute) const;

  private:
    struct Cycle {
        double periodMinutes;
        double amplitude;
        double phase;
    };
    struct Dynamics {
        double logBase;
        double driftPerMinute;
        std::vector<Cycle> cycles;
        double noiseScale;
        uint64_t key;
    };

    double LogPrice(const Instrument& instrument, double minute) const;
    double Noise(const Dynamics& dynamics, double minute) const;
    double Round(const Instrument& instrument, double price) const;
    int64_t SessionOpen(const Instrument& instrument, int64_t dayStart) const;
    int64_t SessionClose(const Instrument& instrument, int64_t dayStart) const;
    bool SampleRange(const Instrument& instrument, int64_t from, int64_t to, int64_t step,
                     Bar& bar) const;
    std::vector<Bar> IntradayHistory(const Instrument& instrument, int minutes, int count,
                                     int64_t endMinute) const;
    std::vector<Bar> CalendarHistory(const Instrument& instrument, BarKind kind, int count,
                                     int64_t endMinute) const;

    uint64_t seed_;
    std::vector<Instrument> instruments_;
    std::vector<Dynamics> dynamics_;
};

}  // namespace market
