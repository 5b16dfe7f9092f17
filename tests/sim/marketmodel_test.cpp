/*
 * Tests market::MarketModel, which turns a seed and a time counted in whole South African minutes
 * into instruments, prices, trading hours and bar histories. The calendar helpers convert between
 * Unix seconds, SAST minutes and civil fields. Prices must depend only on the seed and the minute,
 * and History builds bars of a chosen kind and size that end with the bar in progress at a given
 * minute. The remaining tests check trading hours per market, how bars align to sessions and
 * calendar periods, and that price moves stay plausible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "marketmodel.h"

using market::Bar;
using market::BarKind;
using market::Instrument;
using market::MarketModel;

namespace {

// Monday 23 January 2012, 10:30 SAST.
const int64_t kMonday1030 = market::SastMinuteFromCivil(2012, 1, 23, 10, 30);

// Every bar must hold its open and close between low and high, keep low positive and volume
// non-negative, and start strictly after the one before it.
void ExpectWellFormed(const std::vector<Bar>& bars) {
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        EXPECT_LE(bar.low, std::min(bar.open, bar.close)) << i;
        EXPECT_GE(bar.high, std::max(bar.open, bar.close)) << i;
        EXPECT_GT(bar.low, 0) << i;
        EXPECT_GE(bar.volume, 0) << i;
        if (i > 0) {
            EXPECT_LT(bars[i - 1].startMinute, bar.startMinute) << i;
        }
    }
}

}  // namespace

TEST(MarketModel, CalendarHelpersRoundTripInSouthAfricanTime) {
    // Unix time 0 maps to minute 120, so SAST is two hours ahead of UTC; -1 second maps to 119, so
    // partial minutes round down, not toward zero.
    EXPECT_EQ(market::SastMinuteFromUnixSeconds(0), 120);
    EXPECT_EQ(market::SastMinuteFromUnixSeconds(-1), 119);
    const market::CivilTime civil = market::CivilFromSastMinute(kMonday1030);
    EXPECT_EQ(civil.year, 2012);
    EXPECT_EQ(civil.month, 1);
    EXPECT_EQ(civil.day, 23);
    EXPECT_EQ(civil.hour, 10);
    EXPECT_EQ(civil.minute, 30);
    // Weekday 0 is Monday in these civil fields.
    EXPECT_EQ(civil.weekday, 0);
    // 2012-01-23 08:30 UTC is 10:30 SAST.
    EXPECT_EQ(market::SastMinuteFromUnixSeconds(1327307400), kMonday1030);
    // A leap day survives the round trip through a minute count.
    EXPECT_EQ(market::CivilFromSastMinute(market::SastMinuteFromCivil(2024, 2, 29, 23, 59)).day,
              29);
}

TEST(MarketModel, ListsSharesForexPairsAndSpotMetalsWithUniqueSymbols) {
    const MarketModel model;
    std::set<std::string> markets;
    std::set<std::string> symbols;
    for (const Instrument& instrument : model.Instruments()) {
        markets.insert(instrument.market);
        EXPECT_TRUE(symbols.insert(instrument.symbol).second) << instrument.symbol;
        // An instrument's id is its index in Instruments().
        EXPECT_EQ(&model.Instruments().at(static_cast<size_t>(instrument.id)), &instrument);
    }
    EXPECT_EQ(markets, (std::set<std::string>{"JSE", "FOREX", "SPOT"}));
    for (const char* pair :
         {"AUDUSD", "USDCAD", "USDCHF", "EURUSD", "GBPUSD", "USDJPY", "USDZAR", "EURGBP"}) {
        EXPECT_NE(model.Find("FOREX", pair), nullptr) << pair;
    }
    // Lookup ignores letter case in both the market and the symbol.
    EXPECT_EQ(model.Find("forex", "eurusd"), model.Find("FOREX", "EURUSD"));
    EXPECT_EQ(model.FindSymbol("xauusd")->market, "SPOT");
    // A symbol is found only under its own market.
    EXPECT_EQ(model.Find("JSE", "EURUSD"), nullptr);
    EXPECT_EQ(model.FindSymbol("NOPE"), nullptr);
}

TEST(MarketModel, PricesAreAFunctionOfSeedAndTime) {
    const MarketModel a(7);
    const MarketModel b(7);
    const MarketModel c(8);
    const Instrument& share = *a.Find("JSE", "ALX");
    EXPECT_EQ(a.PriceAt(share, kMonday1030), b.PriceAt(share, kMonday1030));
    // A price asked by second at the start of a minute equals the price of that minute.
    EXPECT_EQ(a.PriceAt(share, kMonday1030), a.PriceAtSecond(share, kMonday1030 * 60));
    EXPECT_NE(a.PriceAt(share, kMonday1030), c.PriceAt(share, kMonday1030));
    // Rounded to the instrument's decimals: cents for shares, five places for EURUSD.
    EXPECT_EQ(a.PriceAt(share, kMonday1030), std::round(a.PriceAt(share, kMonday1030)));
    const Instrument& euro = *a.Find("FOREX", "EURUSD");
    const double price = a.PriceAt(euro, kMonday1030);
    // The tolerance absorbs floating error in the scaled price, not a sixth decimal.
    EXPECT_NEAR(price * 1e5, std::round(price * 1e5), 1e-6);
}

TEST(MarketModel, TradingHoursFollowTheMarket) {
    const MarketModel model;
    const Instrument& share = *model.Find("JSE", "KRT");
    const Instrument& pair = *model.Find("FOREX", "USDZAR");
    // With no hour or minute given, these are the midnight minutes of the two days.
    const int64_t monday = market::SastMinuteFromCivil(2012, 1, 23);
    const int64_t saturday = market::SastMinuteFromCivil(2012, 1, 28);
    struct Case {
        const Instrument* instrument;
        int64_t minute;
        bool trading;
    };
    // Shares trade from 09:00 through 16:59 on weekdays; forex trades at 03:00 and 23:59 on a
    // weekday but not on Saturday; volume is positive exactly when the instrument is trading.
    const Case cases[] = {
        {&share, monday + 8 * 60 + 59, false}, {&share, monday + 9 * 60, true},
        {&share, monday + 16 * 60 + 59, true}, {&share, monday + 17 * 60, false},
        {&share, saturday + 12 * 60, false},   {&pair, monday + 3 * 60, true},
        {&pair, monday + 23 * 60 + 59, true},  {&pair, saturday + 3 * 60, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.IsTrading(*c.instrument, c.minute), c.trading)
            << c.instrument->symbol << " at " << c.minute;
        EXPECT_EQ(model.VolumeAt(*c.instrument, c.minute) > 0, c.trading);
    }
}

TEST(MarketModel, IntradayBarsAlignToTheSessionAndSkipClosedHours) {
    const MarketModel model;
    const Instrument& share = *model.Find("JSE", "NMB");
    // Two hundred 15-minute bars whose newest is the one in progress at 10:30 on the Monday.
    const std::vector<Bar> bars = model.History(share, BarKind::Minutes, 15, 200, kMonday1030);
    ASSERT_EQ(bars.size(), 200u);
    ExpectWellFormed(bars);
    for (const Bar& bar : bars) {
        const market::CivilTime civil = market::CivilFromSastMinute(bar.startMinute);
        EXPECT_LT(civil.weekday, 5);
        EXPECT_GE(civil.hour, 9);
        EXPECT_LT(civil.hour, 17);
        // Bar starts are whole multiples of 15 minutes counted from the 09:00 opening.
        EXPECT_EQ((civil.hour * 60 + civil.minute - 9 * 60) % 15, 0);
    }
    // The newest bar is the one in progress and ends at endMinute.
    EXPECT_EQ(bars.back().startMinute, kMonday1030);
    EXPECT_EQ(bars.back().close, model.PriceAt(share, kMonday1030));
    // Open equals close because the newest bar starts at the end minute itself and has only that
    // minute's price.
    EXPECT_EQ(bars.back().open, bars.back().close);
    // Friday's last bar comes right before Monday's first.
    const auto mondayOpen = std::find_if(bars.begin(), bars.end(), [](const Bar& bar) {
        return bar.startMinute == market::SastMinuteFromCivil(2012, 1, 23, 9, 0);
    });
    ASSERT_NE(mondayOpen, bars.begin());
    // The bar before Monday's opening is the previous Friday's 16:45 bar, the last one before the
    // 17:00 close, so the weekend adds no bars.
    EXPECT_EQ((mondayOpen - 1)->startMinute, market::SastMinuteFromCivil(2012, 1, 20, 16, 45));
}

TEST(MarketModel, CalendarBarsStartOnTheirPeriodAndJoinTheirDays) {
    const MarketModel model;
    const Instrument& gold = *model.Find("SPOT", "XAUUSD");
    const std::vector<Bar> days = model.History(gold, BarKind::Daily, 0, 30, kMonday1030);
    const std::vector<Bar> weeks = model.History(gold, BarKind::Weekly, 0, 6, kMonday1030);
    const std::vector<Bar> months = model.History(gold, BarKind::Monthly, 0, 14, kMonday1030);
    ASSERT_EQ(days.size(), 30u);
    ASSERT_EQ(weeks.size(), 6u);
    ASSERT_EQ(months.size(), 14u);
    ExpectWellFormed(days);
    ExpectWellFormed(weeks);
    ExpectWellFormed(months);
    for (const Bar& day : days) {
        // Minutes count from a SAST midnight, so a day bar starting at midnight is a multiple of
        // 1440.
        EXPECT_EQ(day.startMinute % 1440, 0);
        EXPECT_LT(market::CivilFromSastMinute(day.startMinute).weekday, 5);
    }
    for (const Bar& week : weeks) {
        EXPECT_EQ(market::CivilFromSastMinute(week.startMinute).weekday, 0);
    }
    for (const Bar& month : months) {
        EXPECT_EQ(market::CivilFromSastMinute(month.startMinute).day, 1);
    }
    // Fourteen monthly bars ending in the end minute's month start thirteen months before it, on
    // day 1.
    EXPECT_EQ(months.front().startMinute, market::SastMinuteFromCivil(2010, 12, 1));
    // The week before the current one ends with Friday's daily bar.
    const Bar& lastWeek = weeks[weeks.size() - 2];
    const Bar& friday = days[days.size() - 2];
    EXPECT_EQ(friday.startMinute, market::SastMinuteFromCivil(2012, 1, 20));
    // A week's close is the close of its last trading day, and its high covers that day's high.
    EXPECT_EQ(lastWeek.close, friday.close);
    EXPECT_GE(lastWeek.high, friday.high);
}

TEST(MarketModel, PricesMovePlausiblyAtEveryScale) {
    const MarketModel model(3);
    for (const Instrument& instrument : model.Instruments()) {
        for (const BarKind kind : {BarKind::Minutes, BarKind::Daily}) {
            // Five hundred bars of each kind for every instrument; the bar size of 60 applies to
            // the minute bars.
            const std::vector<Bar> bars = model.History(instrument, kind, 60, 500, kMonday1030);
            double low = bars.front().low;
            double high = bars.front().high;
            for (const Bar& bar : bars) {
                low = std::min(low, bar.low);
                high = std::max(high, bar.high);
            }
            // Over 500 bars no price leaves the range of 0.3 to 3 times the instrument's base
            // price.
            EXPECT_GT(low, instrument.basePrice * 0.3) << instrument.symbol;
            EXPECT_LT(high, instrument.basePrice * 3.0) << instrument.symbol;
            // The range is a visible fraction of the price, not a flat line.
            EXPECT_GT((high - low) / low, 0.01) << instrument.symbol;
        }
    }
}
