/*
 * Tests the Sharenet line-protocol helpers with table-driven gtest cases and a few single checks.
 * FieldOf picks a comma-separated field from a line. FeedSymbol adds the service suffix to a
 * symbol, depending on its market. PriceMessageFromLine turns a price line, read against a given
 * South African moment, into a market, a symbol and an update record. RecordValue and IsHeartbeat
 * read those records back, and HeartbeatRecord makes the record that has no price.
 */
#include <gtest/gtest.h>

#include "data/sharenet/snprotocol.h"

namespace {

// One row for FieldOf: a line, the field number n counted from 1, and the text expected back.
struct FieldCase {
    const char* line;
    int n;
    const char* expected;
};

// Asking past the last field gives the last field again, so "LOA,ABC" with n 9 still gives "ABC".
// An empty field ends the scan, so in "A,,C" field 3 is "" and never "C". A number of 0 or an
// empty line gives "".
const FieldCase kFieldCases[] = {
    {"LOA,ABC", 1, "LOA"},
    {"LOA,ABC", 2, "ABC"},
    {"LOA,ABC", 3, "ABC"},  // beyond the last field: the last field again
    {"LOA,ABC", 9, "ABC"},
    {"PIN", 1, "PIN"},
    {"PIN", 2, "PIN"},
    {"A,,C", 2, ""},  // an empty field stops the scan
    {"A,,C", 3, ""},
    {",A", 1, ""},
    {"A,B,", 3, ""},
    {"A,B,", 4, ""},
    {"", 1, ""},
    {"A,B", 0, ""},
    {"RGP,JSE,AGL,100", 4, "100"},
    {"MSG,hello world,again", 2, "hello world"},
    {"LOA,ABC\r", 2, "ABC\r"},  // a carriage return is part of the field
};

class FieldOfTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldOfTest, ScansCommaSeparatedFields) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(FieldOf(QString::fromLatin1(c.line), c.n), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, FieldOfTest, ::testing::ValuesIn(kFieldCases));

struct FeedSymbolCase {
    const char* market;
    const char* symbol;
    const char* expected;
};

// The ".X" suffix is added to a fixed set of FOREX pairs and to any SPOT symbol. The market is
// matched without regard to case but the symbol with it, so EURGBP, lowercase "eurusd" and every
// JSE symbol stay bare.
const FeedSymbolCase kFeedSymbolCases[] = {
    {"FOREX", "EURUSD", "EURUSD.X"}, {"forex", "EURUSD", "EURUSD.X"},
    {"Forex", "USDZAR", "USDZAR.X"}, {"FOREX", "AUDUSD", "AUDUSD.X"},
    {"FOREX", "USDCAD", "USDCAD.X"}, {"FOREX", "USDCHF", "USDCHF.X"},
    {"FOREX", "GBPUSD", "GBPUSD.X"}, {"FOREX", "USDJPY", "USDJPY.X"},
    {"FOREX", "EURGBP", "EURGBP"},   {"FOREX", "eurusd", "eurusd"},  // case-sensitive symbol
    {"SPOT", "XAUUSD", "XAUUSD.X"},  {"spot", "ANY", "ANY.X"},
    {"JSE", "ALX", "ALX"},           {"JSE", "EURUSD", "EURUSD"},
};

class FeedSymbolTest : public ::testing::TestWithParam<FeedSymbolCase> {};

TEST_P(FeedSymbolTest, AddsTheServiceSuffixWhereItBelongs) {
    const FeedSymbolCase& c = GetParam();
    EXPECT_EQ(FeedSymbol(QString::fromLatin1(c.market), QString::fromLatin1(c.symbol)),
              QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, FeedSymbolTest, ::testing::ValuesIn(kFeedSymbolCases));

// Noon of 23 January 2012 in South Africa.
const QDateTime kToday(QDate(2012, 1, 23), QTime(12, 0));

// Fields of the line: 2 is the market, 3 the symbol with its suffix removed, 4 the last price
// (used as both OPEN and CLOSE), 7 the volume, 10 and 11 the high and low, and 13 the time with
// its colons removed. The 14th field is ignored, and the date comes from kToday as ddMMyyyy.
TEST(PriceMessage, BuildsTheRecordFromTheMessageFields) {
    const auto message = PriceMessageFromLine(
        QStringLiteral("RGP,FOREX,AUDUSD.X,1.0512,b,o,250,t,p,1.0530,1.0490,c,10:14:59,s"), kToday);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->market, QStringLiteral("FOREX"));
    EXPECT_EQ(message->symbol, QStringLiteral("AUDUSD"));
    EXPECT_EQ(message->record,
              QStringList({"H3:DATE=23012012", "TIME=101459", "OPEN=1.0512", "HIGH=1.0530",
                           "LOW=1.0490", "CLOSE=1.0512", "VOLUME=250"}));
    EXPECT_FALSE(IsHeartbeat(message->record));
    EXPECT_EQ(RecordValue(message->record, QLatin1String("HIGH")), QStringLiteral("1.0530"));
    // A key that is not in the record gives a null QString.
    EXPECT_EQ(RecordValue(message->record, QLatin1String("NONE")), QString());
}

// A high or low of "0" is replaced by the last price, so both read 18500.
TEST(PriceMessage, ZeroHighOrLowTakesTheLastPrice) {
    const auto message =
        PriceMessageFromLine(QStringLiteral("RGP,JSE,ALX,18500,b,o,10,t,p,0,0,c,09:00:01"), kToday);
    ASSERT_TRUE(message);
    EXPECT_EQ(RecordValue(message->record, QLatin1String("HIGH")), QStringLiteral("18500"));
    EXPECT_EQ(RecordValue(message->record, QLatin1String("LOW")), QStringLiteral("18500"));
    EXPECT_EQ(message->symbol, QStringLiteral("ALX"));
}

// A time field that holds a date gives no message at all.
TEST(PriceMessage, DateInTheTimeFieldDropsTheMessage) {
    EXPECT_FALSE(PriceMessageFromLine(
        QStringLiteral("RGP,JSE,ALX,18500,b,o,10,t,p,1,1,c,2012/01/23"), kToday));
}

// Because FieldOf stops at the empty fifth field, field 13 reads as empty. The message is still
// built, with an empty TIME.
TEST(PriceMessage, EmptyFieldBeforeTheTimeLeavesTheTimeEmpty) {
    const auto message =
        PriceMessageFromLine(QStringLiteral("RGP,JSE,ALX,18500,,o,10,t,p,1,1,c,10:00:00"), kToday);
    ASSERT_TRUE(message);
    EXPECT_EQ(RecordValue(message->record, QLatin1String("TIME")), QString());
}

// Only the first ".X" in "XAU.XUSD.X" is removed, which leaves "XAUUSD.X".
TEST(PriceMessage, OnlyTheFirstSuffixIsRemoved) {
    const auto message = PriceMessageFromLine(
        QStringLiteral("RGP,SPOT,XAU.XUSD.X,1,b,o,1,t,p,1,1,c,10:00:00"), kToday);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->symbol, QStringLiteral("XAUUSD.X"));
}

// A price's date is the South African date that puts its time of day nearest to the South
// African clock, around midnight and month and year ends.
struct StampCase {
    const char* stamp;
    QDateTime saNow;
    const char* date;
};

// Worked case: "23:59:59" seen at 00:00:01 on 1 February is 2 s behind the clock if read as
// yesterday, but nearly a day ahead if read as today, so its date is 31012012. The 1 March row
// crosses the 2012 leap day, so it gives 29022012.
const StampCase kStampCases[] = {
    {"10:14:59", {QDate(2012, 1, 23), QTime(10, 15, 3)}, "23012012"},
    {"23:59:59", {QDate(2012, 2, 1), QTime(0, 0, 1)}, "31012012"},
    {"23:59:58", {QDate(2013, 1, 1), QTime(0, 0, 4)}, "31122012"},
    {"00:00:02", {QDate(2012, 1, 31), QTime(23, 59, 58)}, "01022012"},
    {"00:00:00", {QDate(2012, 1, 31), QTime(23, 59, 59)}, "01022012"},
    {"23:30:00", {QDate(2012, 3, 1), QTime(0, 10)}, "29022012"},
    {"00:30:00", {QDate(2012, 1, 23), QTime(23, 45)}, "24012012"},
    // A stamp up to an hour ahead of the clock is today's; more belongs to yesterday.
    {"13:00:00", {QDate(2012, 1, 23), QTime(12, 0)}, "23012012"},
    {"13:00:01", {QDate(2012, 1, 23), QTime(12, 0)}, "22012012"},
    // A stamp less than 23 hours behind the clock is today's; from then on it is tomorrow's,
    // an hour or less ahead.
    {"01:00:00", {QDate(2012, 1, 23), QTime(23, 59, 59)}, "23012012"},
    {"00:59:59", {QDate(2012, 1, 23), QTime(23, 59, 59)}, "24012012"},
};

class PriceStampDateTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(PriceStampDateTest, IsTheDateNearestToTheSouthAfricanClock) {
    const StampCase& c = GetParam();
    // The high and low are 0 so that the row varies only the time stamp, and with it the date.
    const auto message = PriceMessageFromLine(
        QStringLiteral("RGP,FOREX,EURUSD,1.3,b,o,1,t,p,0,0,c,") + QLatin1String(c.stamp), c.saNow);
    ASSERT_TRUE(message);
    EXPECT_EQ(RecordValue(message->record, QLatin1String("H3:DATE")), QLatin1String(c.date))
        << c.stamp << " at " << c.saNow.toString(Qt::ISODate).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, PriceStampDateTest, ::testing::ValuesIn(kStampCases));

// "25:61:00" is no valid time, so the date stays kToday's. TIME is still the field with its colons
// stripped, "256100".
TEST(PriceMessage, ATimeThatDoesNotConvertKeepsTodaysDate) {
    const auto message =
        PriceMessageFromLine(QStringLiteral("RGP,JSE,ALX,18500,b,o,10,t,p,0,0,c,25:61:00"), kToday);
    ASSERT_TRUE(message);
    EXPECT_EQ(RecordValue(message->record, QLatin1String("H3:DATE")), QStringLiteral("23012012"));
    EXPECT_EQ(RecordValue(message->record, QLatin1String("TIME")), QStringLiteral("256100"));
}

// A heartbeat record holds only DATE and TIME, which is what makes IsHeartbeat true here but false
// for the price record above.
TEST(HeartbeatRecord, CarriesTheLocalDateAndTime) {
    const TQVUpdateRecord record = HeartbeatRecord(QDateTime(QDate(2012, 1, 23), QTime(10, 31, 5)));
    EXPECT_EQ(record, QStringList({"H3:DATE=23012012", "TIME=103105"}));
    EXPECT_TRUE(IsHeartbeat(record));
}

}  // namespace
