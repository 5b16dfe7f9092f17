/*
 * Checks how feed dates written as ddMMyyyy and times written as hhmmss become bar date-times, how
 * NextBarStart steps from one bar start to the next, and the BarMilliseconds and BarDate helpers.
 * Each time-zone case runs twice: once with an explicit QTimeZone pointer, and once through the
 * machine zone that ScopedTimeZone sets for that scope. Both runs must give the same local text.
 * Results are compared through AsText, so only local date and time of day are compared and the
 * zone offset of the QDateTime values plays no part.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "data/barmodel.h"
#include "data/sharenet/snfeedtime.h"
#include "scopedtimezone.h"

namespace {

// A bar date-time as local date and time of day, compared as text so that no time zone enters.
QString AsText(double value) {
    return FromBarDateTime(value).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Uses the same format as the bar overload, so both sides of each comparison are formatted the
// same way.
QString AsText(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// One table row, with zone as an IANA id, date as ddMMyyyy and time as hhmmss.
struct ZoneCase {
    const char* zone;
    const char* date;
    const char* time;
    QDateTime expected;  // local date and time of day
};

// 23 January 2012 10:30 in South Africa, and the days around the 2012 daylight-saving changes
// of London (25 March, 28 October) and New York (11 March).
const ZoneCase kZoneCases[] = {
    {"Africa/Johannesburg", "23012012", "103000", {QDate(2012, 1, 23), QTime(10, 30)}},
    {"UTC", "23012012", "103000", {QDate(2012, 1, 23), QTime(8, 30)}},
    {"UTC", "01012012", "013000", {QDate(2011, 12, 31), QTime(23, 30)}},
    {"Europe/London", "23032012", "100000", {QDate(2012, 3, 23), QTime(8, 0)}},
    {"Europe/London", "26032012", "100000", {QDate(2012, 3, 26), QTime(9, 0)}},
    {"Europe/London", "26102012", "100000", {QDate(2012, 10, 26), QTime(9, 0)}},
    {"Europe/London", "29102012", "100000", {QDate(2012, 10, 29), QTime(8, 0)}},
    {"America/New_York", "09032012", "160000", {QDate(2012, 3, 9), QTime(9, 0)}},
    {"America/New_York", "12032012", "160000", {QDate(2012, 3, 12), QTime(10, 0)}},
    {"Australia/Sydney", "23012012", "103000", {QDate(2012, 1, 23), QTime(19, 30)}},
};

class ParseFeedDateTimeZones : public ::testing::TestWithParam<ZoneCase> {};

// The feed time is read as UTC+2: 10:30 stays 10:30 in Johannesburg and becomes 08:30 in UTC.
// London on 23 March is on GMT, so 10:00 gives 08:00; on 26 March, after the change, BST gives
// 09:00. Sydney in January is UTC+11, so 10:30 gives 19:30.
TEST_P(ParseFeedDateTimeZones, ConvertsSouthAfricanTimeWithTheRulesOfTheBarsOwnDate) {
    const ZoneCase& c = GetParam();
    const QTimeZone zone(c.zone);
    // Stops the case if the zone id is unknown to the installed time-zone database, because the
    // conversion would then mean nothing.
    ASSERT_TRUE(zone.isValid()) << c.zone;
    // Passing true asks for conversion, and the pointer names the target zone.
    const auto value =
        ParseFeedDateTime(QString::fromLatin1(c.date), QString::fromLatin1(c.time), true, &zone);
    ASSERT_TRUE(value);
    EXPECT_EQ(AsText(*value), AsText(c.expected)) << c.zone << ' ' << c.date;

    // The same through the machine's own time zone.
    const ScopedTimeZone machine(c.zone);
    // Without the zone argument the machine zone is used, which the ScopedTimeZone above has just
    // set to c.zone.
    const auto local =
        ParseFeedDateTime(QString::fromLatin1(c.date), QString::fromLatin1(c.time), true);
    ASSERT_TRUE(local);
    EXPECT_EQ(AsText(*local), AsText(c.expected)) << c.zone << ' ' << c.date;
}

INSTANTIATE_TEST_SUITE_P(Table, ParseFeedDateTimeZones, ::testing::ValuesIn(kZoneCases));

// With false the text is kept as written: 10:30 stays 10:30 even on a UTC machine, where true
// gives 08:30.
TEST(ParseFeedDateTime, WithoutConversionKeepsTheTimeAsWritten) {
    const ScopedTimeZone machine("UTC");
    const auto value =
        ParseFeedDateTime(QStringLiteral("23012012"), QStringLiteral("103000"), false);
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(*value, EncodeDateTime(2012, 1, 23, 10, 30, 0));
}

TEST(ParseFeedDateTime, RejectsWhatIsNoDateOrTime) {
    // Each row breaks exactly one rule: a date of 7 or 9 digits, a time of 5 digits, non-digits,
    // 31 February, day 0, month 13, hour 24, minute 60, separators, a space or a minus sign. Every
    // row must fail with and without conversion.
    const char* const cases[][2] = {
        {"", "103000"},          {"23012012", ""},       {"2301201", "103000"},
        {"230120120", "103000"}, {"23012012", "10300"},  {"3a012012", "103000"},
        {"31022012", "103000"},  {"00012012", "103000"}, {"23132012", "103000"},
        {"23012012", "243000"},  {"23012012", "106000"}, {"23012012", "10:30:"},
        {"23 12012", "103000"},  {"23012012", "-10000"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseFeedDateTime(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), true))
            << c[0] << ' ' << c[1];
        EXPECT_FALSE(ParseFeedDateTime(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), false))
            << c[0] << ' ' << c[1];
    }
    // 29 February of the leap year 2012 and 23:59:59 are accepted, so the rejections above come
    // from the ranges and not from every input failing.
    EXPECT_TRUE(ParseFeedDateTime(QStringLiteral("29022012"), QStringLiteral("235959"), false));
}

// minutes is used only with kind 'I', and the other kinds pass 0.
struct NextCase {
    QDateTime start;
    QChar kind;
    int minutes;
    QDateTime next;
};

// 'I' 60 from 23:30 crosses into the next day at 00:30. 'D' from 10:00 goes to the following
// midnight. 'W' goes from Monday 27 February to Monday 5 March. 'M' keeps the day of month where
// it can (15 January to 15 February) and clamps to the month end where it cannot: 31 January gives
// 29 February 2012 and 28 February 2013.
const NextCase kNextCases[] = {
    {{QDate(2012, 1, 23), QTime(10, 0)}, u'I', 15, {QDate(2012, 1, 23), QTime(10, 15)}},
    {{QDate(2012, 1, 23), QTime(23, 30)}, u'I', 60, {QDate(2012, 1, 24), QTime(0, 30)}},
    {{QDate(2012, 1, 23), QTime(10, 0)}, u'I', 300, {QDate(2012, 1, 23), QTime(15, 0)}},
    {{QDate(2012, 1, 31), QTime(0, 0)}, u'D', 0, {QDate(2012, 2, 1), QTime(0, 0)}},
    {{QDate(2012, 12, 31), QTime(10, 0)}, u'D', 0, {QDate(2013, 1, 1), QTime(0, 0)}},
    {{QDate(2012, 2, 27), QTime(0, 0)}, u'W', 0, {QDate(2012, 3, 5), QTime(0, 0)}},
    {{QDate(2012, 12, 1), QTime(0, 0)}, u'M', 0, {QDate(2013, 1, 1), QTime(0, 0)}},
    {{QDate(2012, 1, 31), QTime(0, 0)}, u'M', 0, {QDate(2012, 2, 29), QTime(0, 0)}},
    {{QDate(2013, 1, 31), QTime(0, 0)}, u'M', 0, {QDate(2013, 2, 28), QTime(0, 0)}},
    {{QDate(2012, 3, 31), QTime(0, 0)}, u'M', 0, {QDate(2012, 4, 30), QTime(0, 0)}},
    {{QDate(2012, 1, 15), QTime(0, 0)}, u'M', 0, {QDate(2012, 2, 15), QTime(0, 0)}},
};

class NextBarStartTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextBarStartTest, StepsByTheInterval) {
    const NextCase& c = GetParam();
    EXPECT_EQ(AsText(NextBarStart(ToBarDateTime(c.start), c.kind, c.minutes)), AsText(c.next));
}

INSTANTIATE_TEST_SUITE_P(Table, NextBarStartTest, ::testing::ValuesIn(kNextCases));

TEST(BarMilliseconds, RoundTripsBarDateTimes) {
    // Two values 15 minutes apart must differ by 15 × 60000 milliseconds.
    const double value = EncodeDateTime(2012, 1, 23, 10, 15, 0);
    EXPECT_EQ(BarMilliseconds(value),
              BarMilliseconds(EncodeDateTime(2012, 1, 23, 10, 0, 0)) + 15 * 60000);
    EXPECT_EQ(BarDate(value), QDate(2012, 1, 23));
    // A noon time on 29 December 1899 must still give its own calendar day.
    EXPECT_EQ(BarDate(EncodeDateTime(1899, 12, 29, 12, 0, 0)), QDate(1899, 12, 29));
}

}  // namespace
