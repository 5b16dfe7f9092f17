/*
 * Tests detecting how far apart a series' bars are and building longer chart intervals from them.
 * BarsAt makes bars with predictable prices: bar i opens at 100+i, has a high of 101+i and a low
 * of 99+i, closes at 100.5+i, and has volume 10. DetectSpacing gives a TQVBarSpacing, which
 * SpacingName names and IntervalsBuiltFrom turns into the set of intervals it can make. BuildBars
 * then groups the bars into one of those intervals, so each expected open, high, low, close and
 * volume follows by simple sums.
 */
#include <gtest/gtest.h>

#include <vector>

#include "barvalues.h"
#include "data/interfacedata.h"
#include "data/textfile/barspacing.h"

namespace {

// Bar date-times count days as whole numbers, so adding 1 gives the next day and 7 the same
// weekday a week later.
double Day(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute, 0);
}

// Bars at the given date-times, each opening at its position, 1 above and below, closing half
// up, with volume 10.
std::vector<PriceBar> BarsAt(const std::vector<double>& times) {
    std::vector<PriceBar> bars;
    for (size_t i = 0; i < times.size(); ++i) {
        const double open = 100 + static_cast<double>(i);
        bars.push_back(MakeBar(times[i], open, open + 1, open - 1, open + 0.5, 10));
    }
    return bars;
}

// Weekdays from a Monday on.
std::vector<double> Weekdays(int count) {
    std::vector<double> times;
    // Steps one whole day at a time and keeps Qt day numbers 1 to 5, Monday to Friday, starting
    // from Monday 1 January 2024.
    for (double day = Day(2024, 1, 1); static_cast<int>(times.size()) < count; ++day) {
        if (FromBarDateTime(day).date().dayOfWeek() <= 5) {
            times.push_back(day);
        }
    }
    return times;
}

// Minute bars of a session from 09:00, count of them, length minutes apart.
std::vector<double> Session(int count, int length) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing by 1440 turns the minute offset into a fraction of a day.
        times.push_back(Day(2024, 3, 15, 9, 0) + i * length / 1440.0);
    }
    return times;
}

std::bitset<kIntervalCount> Of(std::initializer_list<TQVInterval> intervals) {
    std::bitset<kIntervalCount> set;
    for (const TQVInterval interval : intervals) {
        set.set(interval);
    }
    return set;
}

TEST(BarSpacingTest, TheSpacingTellsTheIntervalAndWhatCanBeBuiltFromIt) {
    std::vector<double> weekly;
    std::vector<double> monthly;
    for (int i = 0; i < 6; ++i) {
        weekly.push_back(Day(2024, 1, 1) + 7 * i);
        monthly.push_back(Day(2024, 1 + i, 1));
    }
    const std::bitset<kIntervalCount> days = Of({qviDaily, qviWeekly, qviMonthly});
    std::vector<double> lateEvening = Session(3, 5);
    // Three 5-minute bars on Friday 15 March, then one on Monday 18 March at 09:00. The weekend
    // gap must not change the detected spacing from 5 minutes.
    lateEvening.push_back(Day(2024, 3, 18, 9, 0));
    struct Case {
        const char* name;
        std::vector<double> times;
        QString spacing;
        std::bitset<kIntervalCount> intervals;
    } cases[] = {
        {"daily with weekends", Weekdays(20), "Daily", Of({qviDaily, qviWeekly, qviMonthly})},
        {"one day", {Day(2024, 3, 15)}, "Daily", Of({qviDaily, qviWeekly, qviMonthly})},
        {"weekly", weekly, "Weekly", Of({qviWeekly})},
        {"monthly", monthly, "Monthly", Of({qviMonthly})},
        // Minute bars also make days, weeks and months.
        {"1 minute", Session(30, 1), "1 Minute", IntradayIntervals() | days},
        {"5 minutes over two days", lateEvening, "5 Minutes",
         Of({qviMin5, qviMin10, qviMin15, qviMin20, qviMin30, qviMin60, qviMin90, qviMin120,
             qviMin180, qviMin300}) |
             days},
        {"2 minutes", Session(30, 2), "2 Minutes",
         Of({qviMin10, qviMin20, qviMin30, qviMin60, qviMin90, qviMin120, qviMin180, qviMin300}) |
             days},
        {"60 minutes", Session(8, 60), "60 Minutes",
         Of({qviMin60, qviMin120, qviMin180, qviMin300}) | days},
    };
    // Every expected set holds only whole multiples of the spacing, together with the day, week
    // and month intervals for minute bars.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQVBarSpacing spacing = DetectSpacing(BarsAt(c.times));
        EXPECT_EQ(SpacingName(spacing), c.spacing);
        EXPECT_EQ(IntervalsBuiltFrom(spacing), c.intervals);
    }
}

// Each spacing here is Unknown, with a reason and no buildable interval. For example, 1 January to
// 1 April 2024 is 31+29+31 = 91 days.
TEST(BarSpacingTest, SpacingsThatMakeNoChartIntervalSayWhy) {
    struct Case {
        const char* name;
        std::vector<double> times;
        const char* problem;
    } cases[] = {
        {"no bars", {}, "holds no bars"},
        {"quarterly",
         {Day(2024, 1, 1), Day(2024, 4, 1), Day(2024, 7, 1)},
         "has bars 91 days apart, which is no chart interval"},
        {"7 minutes", Session(10, 7), "has bars 7 minutes apart, which build no chart interval"},
        {"seconds",
         {Day(2024, 3, 15, 9, 0), Day(2024, 3, 15, 9, 0) + 10 / 86400.0},
         "has bars less than a minute apart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQVBarSpacing spacing = DetectSpacing(BarsAt(c.times));
        EXPECT_EQ(spacing.kind, TQVBarSpacing::Kind::Unknown);
        EXPECT_EQ(spacing.problem, QLatin1String(c.problem));
        EXPECT_TRUE(IntervalsBuiltFrom(spacing).none());
    }
}

TEST(BarSpacingTest, DailyBarsMakeWeeksFromMondayAndMonthsFromTheFirst) {
    // Thursday 25 January to Tuesday 6 February 2024: nine weekdays.
    std::vector<double> times;
    // Keeps the weekdays only: 25, 26, 29, 30 and 31 January, then 1, 2, 5 and 6 February.
    for (double day = Day(2024, 1, 25); day <= Day(2024, 2, 6); ++day) {
        if (FromBarDateTime(day).date().dayOfWeek() <= 5) {
            times.push_back(day);
        }
    }
    const std::vector<PriceBar> days = BarsAt(times);
    ASSERT_EQ(days.size(), 9u);
    const TQVBarSpacing spacing = DetectSpacing(days);

    // Weeks start on Monday even with no bar there, so Thursday 25 and Friday 26 January land in
    // the week of 22 January. That week holds bars 0 and 1: open 100, high 102, low 99, close
    // 101.5, volume 20.
    const std::vector<PriceBar> weeks = BuildBars(days, spacing, qviWeekly);
    ASSERT_EQ(weeks.size(), 3u);
    // Thu 25 and Fri 26; Mon 29 to Fri 2; Mon 5 and Tue 6.
    EXPECT_EQ(BarValues(weeks[0]), BarValues(Day(2024, 1, 22), 100, 102, 99, 101.5, 20));
    EXPECT_EQ(BarValues(weeks[1]), BarValues(Day(2024, 1, 29), 102, 107, 101, 106.5, 50));
    EXPECT_EQ(BarValues(weeks[2]), BarValues(Day(2024, 2, 5), 107, 109, 106, 108.5, 20));

    // January holds bars 0 to 4 (high 105, volume 50), and February holds bars 5 to 8 (open 105,
    // close 108.5, volume 40).
    const std::vector<PriceBar> months = BuildBars(days, spacing, qviMonthly);
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(BarValues(months[0]), BarValues(Day(2024, 1, 1), 100, 105, 99, 104.5, 50));
    EXPECT_EQ(BarValues(months[1]), BarValues(Day(2024, 2, 1), 105, 109, 104, 108.5, 40));

    // Their own interval leaves them as they are; what they cannot build is nothing.
    EXPECT_EQ(BuildBars(days, spacing, qviDaily).size(), 9u);
    EXPECT_TRUE(BuildBars(days, spacing, qviMin60).empty());
}

TEST(BarSpacingTest, FiveMinuteBarsMakeQuartersAndHoursFromTheClock) {
    // 09:50 to 11:05, sixteen bars.
    std::vector<double> times;
    for (int i = 0; i < 16; ++i) {
        times.push_back(Day(2024, 3, 15, 9, 50) + i * 5 / 1440.0);
    }
    const std::vector<PriceBar> bars = BarsAt(times);
    const TQVBarSpacing spacing = DetectSpacing(bars);

    // Quarters line up with the clock, not with the first bar. 10:00 to 10:10 is bars 2 to 4,
    // giving open 102, high 105, close 104.5 and volume 30. 11:00 and 11:05 are bars 14 and 15.
    const std::vector<PriceBar> quarters = BuildBars(bars, spacing, qviMin15);
    ASSERT_EQ(quarters.size(), 6u);
    // 09:50 and 09:55 make the 09:45 bar; 10:00 to 10:10 the next.
    EXPECT_EQ(BarValues(quarters[0]), BarValues(Day(2024, 3, 15, 9, 45), 100, 102, 99, 101.5, 20));
    EXPECT_EQ(BarValues(quarters[1]), BarValues(Day(2024, 3, 15, 10, 0), 102, 105, 101, 104.5, 30));
    EXPECT_EQ(BarValues(quarters[5]), BarValues(Day(2024, 3, 15, 11, 0), 114, 116, 113, 115.5, 20));

    const std::vector<PriceBar> hours = BuildBars(bars, spacing, qviMin60);
    ASSERT_EQ(hours.size(), 3u);
    EXPECT_EQ(BarValues(hours[0]), BarValues(Day(2024, 3, 15, 9, 0), 100, 102, 99, 101.5, 20));
    // The 10:00 hour holds bars 2 to 13, which is twelve bars: high 114, close 113.5, volume 120.
    EXPECT_EQ(BarValues(hours[1]), BarValues(Day(2024, 3, 15, 10, 0), 102, 114, 101, 113.5, 120));
    EXPECT_EQ(BarValues(hours[2]), BarValues(Day(2024, 3, 15, 11, 0), 114, 116, 113, 115.5, 20));

    // 3 minutes is no multiple of 5, so nothing is built. Building days instead takes in all
    // sixteen bars, giving volume 160.
    EXPECT_TRUE(BuildBars(bars, spacing, qviMin3).empty());
    const std::vector<PriceBar> days = BuildBars(bars, spacing, qviDaily);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(BarValues(days[0]), BarValues(Day(2024, 3, 15), 100, 116, 99, 115.5, 160));
}

}  // namespace
