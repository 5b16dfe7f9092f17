/*
 * Checks ApplyUpdateToBars, which applies one live record (a priced update or a date-and-time
 * heartbeat) to a bar vector of a given kind and minute count, and returns whether the bars
 * changed. One parameterised test runs the UpdateCase table in the Johannesburg zone, putting a
 * marker bar ahead of each newest bar so that only the newest bar onward may change. Separate
 * tests pin the time rules: intraday prices are South African times moved to local time,
 * calendar-bar prices keep the South African date, and heartbeats carry local time. A second table
 * checks calendar heartbeats from zones ahead of and behind South Africa.
 */
#include <gtest/gtest.h>

#include <optional>

#include "barvalues.h"
#include "data/barmodel.h"
#include "data/sharenet/snbarupdate.h"
#include "scopedtimezone.h"

namespace {

// Builds a priced record as KEY=value strings, the first tagged H3:. Open, high, low and close all
// take the one price, so a bar opened by it is flat at that price. The default volume of 5 is
// counted in the cases: PriceOfTheNewestBarsStartCounts expects 10 + 5 = 15.
TQVUpdateRecord Price(const char* date, const char* time, const char* close,
                      const char* volume = "5") {
    return {QStringLiteral("H3:DATE=") + QLatin1String(date),
            QStringLiteral("TIME=") + QLatin1String(time),
            QStringLiteral("OPEN=") + QLatin1String(close),
            QStringLiteral("HIGH=") + QLatin1String(close),
            QStringLiteral("LOW=") + QLatin1String(close),
            QStringLiteral("CLOSE=") + QLatin1String(close),
            QStringLiteral("VOLUME=") + QLatin1String(volume)};
}

// A heartbeat has only the date and time. In the cases it never alters the newest bar; it may
// append one bar flat at the newest close with volume 0.
TQVUpdateRecord Heartbeat(const char* date, const char* time) {
    return {QStringLiteral("H3:DATE=") + QLatin1String(date),
            QStringLiteral("TIME=") + QLatin1String(time)};
}

// One table row. The kind is u'I', u'D', u'W' or u'M'. Minutes is the intraday bar length and is 0
// for the calendar kinds; u'I' with 0 minutes takes no records. The changed field is the expected
// return value.
struct UpdateCase {
    const char* name;
    QChar kind;
    int minutes;
    PriceBar newest;
    TQVUpdateRecord record;
    bool changed;
    std::vector<PriceBar> expectedTail;  // the bars from the former newest one on
};

// Encodes a civil moment with zero seconds; the defaults give midnight, the start of daily, weekly
// and monthly bars.
double At(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute, 0);
}

// Intraday rows against the 10:00 bar. 10:14:59 is still inside [10:00, 10:15), so the close
// becomes 102.5, the high stays 104 and the volume is 10 + 7 = 17. 10:47:00 opens the 10:45 bar
// directly, with no bars for 10:15 or 10:30 in between. 09:59:59 is older and is ignored, while
// 10:00:00 counts. A heartbeat at 10:31 adds only the 10:30 bar, at the old close of 101.
std::vector<UpdateCase> Cases() {
    // The newest bar of the intraday cases: 15 minutes from 10:00 on 23 January 2012.
    const PriceBar kTen = MakeBar(At(2012, 1, 23, 10, 0), 100, 104, 98, 101, 10);
    // Calendar rows. A daily price on 30 January after a 27 January bar is dated 30 January. A
    // weekly bar of 23 January rolls seven days on, to 30 January. A monthly bar of 31 January
    // rolls to 29 February, the last day of that month. Values that do not convert, an empty time
    // and an empty record each return false and leave the bars alone.
    return {
        {"PriceInsideTheBarMovesCloseAndVolume",
         u'I',
         15,
         kTen,
         Price("23012012", "101459", "102.5", "7"),
         true,
         {MakeBar(kTen.DateTime, 100, 104, 98, 102.5, 17)}},
        {"PriceAtTheBoundaryOpensTheNextBar",
         u'I',
         15,
         kTen,
         Price("23012012", "101500", "103", "7"),
         true,
         {kTen, MakeBar(At(2012, 1, 23, 10, 15), 103, 103, 103, 103, 7)}},
        {"PriceLaterOpensTheBarItFallsIn",
         u'I',
         15,
         kTen,
         Price("23012012", "104700", "99", "3"),
         true,
         {kTen, MakeBar(At(2012, 1, 23, 10, 45), 99, 99, 99, 99, 3)}},
        {"PriceBelowLowLowersLow",
         u'I',
         15,
         kTen,
         Price("23012012", "100500", "97.5", "1"),
         true,
         {MakeBar(kTen.DateTime, 100, 104, 97.5, 97.5, 11)}},
        {"PriceEqualToHighLeavesHigh",
         u'I',
         15,
         kTen,
         Price("23012012", "100500", "104", "0"),
         true,
         {MakeBar(kTen.DateTime, 100, 104, 98, 104, 10)}},
        {"PriceAboveHighRaisesHigh",
         u'I',
         15,
         kTen,
         Price("23012012", "100500", "105", "0"),
         true,
         {MakeBar(kTen.DateTime, 100, 105, 98, 105, 10)}},
        {"OlderPriceIsIgnored", u'I', 15, kTen, Price("23012012", "095959", "50"), false, {kTen}},
        {"PriceOfTheNewestBarsStartCounts",
         u'I',
         15,
         kTen,
         Price("23012012", "100000", "100"),
         true,
         {MakeBar(kTen.DateTime, 100, 104, 98, 100, 15)}},
        {"HeartbeatInsideTheBarChangesNothing",
         u'I',
         15,
         kTen,
         Heartbeat("23012012", "101459"),
         false,
         {kTen}},
        {"HeartbeatAddsOneFlatBarWhereTimeHasReached",
         u'I',
         15,
         kTen,
         Heartbeat("23012012", "103100"),
         true,
         {kTen, MakeBar(At(2012, 1, 23, 10, 30), 101, 101, 101, 101, 0)}},
        {"HeartbeatAtTheBoundaryAddsTheNextBar",
         u'I',
         15,
         kTen,
         Heartbeat("23012012", "101500"),
         true,
         {kTen, MakeBar(At(2012, 1, 23, 10, 15), 101, 101, 101, 101, 0)}},
        {"DailyRollsToTheNextDay",
         u'D',
         0,
         MakeBar(At(2012, 1, 31), 5, 6, 4, 5.5, 100),
         Price("01022012", "100000", "6.5", "20"),
         true,
         {MakeBar(At(2012, 1, 31), 5, 6, 4, 5.5, 100),
          MakeBar(At(2012, 2, 1), 6.5, 6.5, 6.5, 6.5, 20)}},
        {"DailyPriceOfTheSameDayUpdates",
         u'D',
         0,
         MakeBar(At(2012, 1, 31), 5, 6, 4, 5.5, 100),
         Price("31012012", "235959", "3", "20"),
         true,
         {MakeBar(At(2012, 1, 31), 5, 6, 3, 3, 120)}},
        {"DailySkipsDaysWithoutPrices",
         u'D',
         0,
         MakeBar(At(2012, 1, 27), 5, 6, 4, 5.5, 100),
         Price("30012012", "090000", "7", "1"),
         true,
         {MakeBar(At(2012, 1, 27), 5, 6, 4, 5.5, 100), MakeBar(At(2012, 1, 30), 7, 7, 7, 7, 1)}},
        {"WeeklyRollsSevenDaysOn",
         u'W',
         0,
         MakeBar(At(2012, 1, 23), 5, 6, 4, 5.5, 100),
         Price("31012012", "090000", "7", "1"),
         true,
         {MakeBar(At(2012, 1, 23), 5, 6, 4, 5.5, 100), MakeBar(At(2012, 1, 30), 7, 7, 7, 7, 1)}},
        {"MonthlyDecemberRollsToJanuary",
         u'M',
         0,
         MakeBar(At(2012, 12, 1), 5, 6, 4, 5.5, 100),
         Price("05012013", "090000", "7", "1"),
         true,
         {MakeBar(At(2012, 12, 1), 5, 6, 4, 5.5, 100), MakeBar(At(2013, 1, 1), 7, 7, 7, 7, 1)}},
        {"MonthlyOnThe31stRollsToTheLastDayOfFebruary",
         u'M',
         0,
         MakeBar(At(2012, 1, 31), 5, 6, 4, 5.5, 100),
         Price("29022012", "090000", "7", "1"),
         true,
         {MakeBar(At(2012, 1, 31), 5, 6, 4, 5.5, 100), MakeBar(At(2012, 2, 29), 7, 7, 7, 7, 1)}},
        {"ZeroMinuteIntradayTakesNoLiveRecords",
         u'I',
         0,
         kTen,
         Price("23012012", "110000", "120"),
         false,
         {kTen}},
        {"PriceThatDoesNotConvertIsIgnored",
         u'I',
         15,
         kTen,
         Price("23012012", "100500", "abc"),
         false,
         {kTen}},
        {"VolumeThatDoesNotConvertIsIgnored",
         u'I',
         15,
         kTen,
         Price("23012012", "100500", "101", "n/a"),
         false,
         {kTen}},
        {"EmptyTimeIsIgnored", u'I', 15, kTen, Price("23012012", "", "101"), false, {kTen}},
        {"EmptyRecordIsIgnored", u'I', 15, kTen, {}, false, {kTen}},
    };
}

// The zone is a member, so it is in force for the whole test body, and the expected times of the
// table can be written in South African time.
class ApplyUpdateTest : public ::testing::TestWithParam<UpdateCase> {
  protected:
    // Prices are South African time; on a South African machine they are local time as well.
    ScopedTimeZone zone_{"Africa/Johannesburg"};
};

TEST_P(ApplyUpdateTest, MovesTheNewestBarOrOpensTheNext) {
    const UpdateCase& c = GetParam();
    // A marker bar one unit older than the newest, with every value 1; checking that it is
    // untouched proves the update works only from the newest bar on.
    const PriceBar older = MakeBar(c.newest.DateTime - 1, 1, 1, 1, 1, 1);
    std::vector<PriceBar> bars = {older, c.newest};
    EXPECT_EQ(ApplyUpdateToBars(bars, c.kind, c.minutes, c.record), c.changed);
    // expectedTail starts at the former newest bar, so the vector must hold the tail plus the
    // marker; the ASSERT keeps the loop below from indexing past the end.
    ASSERT_EQ(bars.size(), c.expectedTail.size() + 1);
    EXPECT_EQ(BarValues(bars.front()), BarValues(older));
    for (size_t i = 0; i < c.expectedTail.size(); ++i) {
        // Comparing the date-times on their own first prints a wrong bar start as a readable
        // QDateTime; the full comparison after it covers prices and volume, and the streamed index
        // names the failing bar.
        EXPECT_EQ(FromBarDateTime(BarValues(bars[i + 1]).dateTime),
                  FromBarDateTime(BarValues(c.expectedTail[i]).dateTime))
            << i;
        EXPECT_EQ(BarValues(bars[i + 1]), BarValues(c.expectedTail[i])) << i;
    }
}

// Each instance is named by its name field, which gtest accepts only if it is unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ApplyUpdateTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Read as South African time, the heartbeat would be 06:30 local, older than the bar, and it would
// change nothing; because it counts as local 08:30, it appends the 08:30 bar.
TEST(ApplyUpdate, IntradayPricesAreConvertedToLocalTime) {
    const ScopedTimeZone zone("UTC");
    // 10:20 in South Africa is 08:20 on a UTC machine: inside the 08:15 bar, not a new bar.
    std::vector<PriceBar> bars = {MakeBar(At(2012, 1, 23, 8, 15), 1, 1, 1, 1, 1)};
    EXPECT_TRUE(ApplyUpdateToBars(bars, u'I', 15, Price("23012012", "102000", "2", "1")));
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(BarValues(bars.back()).close, 2);
    // Heartbeats carry local time already.
    EXPECT_TRUE(ApplyUpdateToBars(bars, u'I', 15, Heartbeat("23012012", "083000")));
    EXPECT_EQ(FromBarDateTime(BarValues(bars.back()).dateTime).time(), QTime(8, 30));
}

// Converted to New York time, the price would fall at 18:00 on 31 January and only update the
// newest bar; keeping the South African date opens a second bar instead.
TEST(ApplyUpdate, DailyPricesKeepTheSouthAfricanDate) {
    const ScopedTimeZone zone("America/New_York");
    // 01:00 on 1 February in South Africa is still 31 January in New York, but the trading day
    // of a daily bar is the South African one.
    std::vector<PriceBar> bars = {MakeBar(At(2012, 1, 31), 1, 1, 1, 1, 1)};
    EXPECT_TRUE(ApplyUpdateToBars(bars, u'D', 0, Price("01022012", "010000", "2", "1")));
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(FromBarDateTime(BarValues(bars.back()).dateTime),
              QDateTime(QDate(2012, 2, 1), QTime(0, 0)));
}

// A heartbeat eighteen years on with 1-minute bars appends a single bar at its own minute, without
// filling the minutes between. A daily heartbeat in 2045 on the same vector again appends just one
// bar.
TEST(ApplyUpdate, AHeartbeatYearsLaterAddsOneBar) {
    const ScopedTimeZone zone("Africa/Johannesburg");
    std::vector<PriceBar> bars = {MakeBar(At(2012, 1, 23, 10, 0), 100, 104, 98, 101, 10)};
    EXPECT_TRUE(ApplyUpdateToBars(bars, u'I', 1, Heartbeat("23012030", "101010")));
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(FromBarDateTime(BarValues(bars.back()).dateTime),
              QDateTime(QDate(2030, 1, 23), QTime(10, 10)));
    EXPECT_TRUE(ApplyUpdateToBars(bars, u'D', 0, Heartbeat("23012045", "101010")));
    EXPECT_EQ(bars.size(), 3u);
}

// Heartbeats carry the user's local time, but daily, weekly and monthly bars are dates of the
// South African calendar: a heartbeat adds the next such bar only once South Africa has reached
// it, wherever the user is. Each case is a newest bar and a heartbeat in the user's local time.
struct CalendarHeartbeatCase {
    const char* zone;
    QChar kind;
    QDate newest;
    const char* date;  // the heartbeat's local date and time
    const char* time;
    std::optional<QDate> added;  // the bar it adds, if any
};

// Each pair of rows straddles South African midnight: the earlier heartbeat adds nothing, and the
// later one adds the next bar. The last row also crosses into a new year.
const CalendarHeartbeatCase kCalendarHeartbeatCases[] = {
    // Sydney is nine hours ahead of South Africa in January: 08:30 on 1 February there is
    // 23:30 on 31 January in South Africa.
    {"Australia/Sydney", u'D', QDate(2012, 1, 31), "01022012", "083000", std::nullopt},
    {"Australia/Sydney", u'D', QDate(2012, 1, 31), "01022012", "090010", QDate(2012, 2, 1)},
    {"Australia/Sydney", u'M', QDate(2012, 1, 1), "01022012", "083000", std::nullopt},
    {"Australia/Sydney", u'M', QDate(2012, 1, 1), "01022012", "090010", QDate(2012, 2, 1)},
    {"Australia/Sydney", u'W', QDate(2012, 1, 23), "30012012", "083000", std::nullopt},
    {"Australia/Sydney", u'W', QDate(2012, 1, 23), "30012012", "090010", QDate(2012, 1, 30)},
    // New York is seven hours behind: 17:30 on 31 January there is 00:30 on 1 February in
    // South Africa.
    {"America/New_York", u'D', QDate(2012, 1, 31), "31012012", "165930", std::nullopt},
    {"America/New_York", u'D', QDate(2012, 1, 31), "31012012", "173000", QDate(2012, 2, 1)},
    {"America/New_York", u'M', QDate(2012, 12, 1), "31122012", "173000", QDate(2013, 1, 1)},
};

class CalendarHeartbeatTest : public ::testing::TestWithParam<CalendarHeartbeatCase> {};

TEST_P(CalendarHeartbeatTest, FollowsTheSouthAfricanCalendar) {
    const CalendarHeartbeatCase& c = GetParam();
    const ScopedTimeZone zone(c.zone);
    // The newest bar closes at 2, so an added heartbeat bar must be flat at 2 with volume 0, dated
    // at midnight of its South African day.
    const PriceBar newest =
        MakeBar(At(c.newest.year(), c.newest.month(), c.newest.day()), 1, 2, 1, 2, 5);
    std::vector<PriceBar> bars = {newest};
    EXPECT_EQ(ApplyUpdateToBars(bars, c.kind, 0, Heartbeat(c.date, c.time)), c.added.has_value());
    ASSERT_EQ(bars.size(), c.added ? 2u : 1u);
    if (c.added) {
        EXPECT_EQ(
            BarValues(bars.back()),
            (BarValues{At(c.added->year(), c.added->month(), c.added->day()), 2, 2, 2, 2, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CalendarHeartbeatTest,
                         ::testing::ValuesIn(kCalendarHeartbeatCases));

}  // namespace
