#include <gtest/gtest.h>

#include "data/sharenet/snprotocol.h"

namespace {

struct FieldCase {
    const char* line;
    int n;
    const char* expected;
};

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

const QDate kToday(2012, 1, 23);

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
    EXPECT_EQ(RecordValue(message->record, QLatin1String("NONE")), QString());
}

TEST(PriceMessage, ZeroHighOrLowTakesTheLastPrice) {
    const auto message =
        PriceMessageFromLine(QStringLiteral("RGP,JSE,ALX,18500,b,o,10,t,p,0,0,c,09:00:01"), kToday);
    ASSERT_TRUE(message);
    EXPECT_EQ(RecordValue(message->record, QLatin1String("HIGH")), QStringLiteral("18500"));
    EXPECT_EQ(RecordValue(message->record, QLatin1String("LOW")), QStringLiteral("18500"));
    EXPECT_EQ(message->symbol, QStringLiteral("ALX"));
}

TEST(PriceMessage, DateInTheTimeFieldDropsTheMessage) {
    EXPECT_FALSE(PriceMessageFromLine(
        QStringLiteral("RGP,JSE,ALX,18500,b,o,10,t,p,1,1,c,2012/01/23"), kToday));
}

TEST(PriceMessage, EmptyFieldBeforeTheTimeLeavesTheTimeEmpty) {
    const auto message =
        PriceMessageFromLine(QStringLiteral("RGP,JSE,ALX,18500,,o,10,t,p,1,1,c,10:00:00"), kToday);
    ASSERT_TRUE(message);
    EXPECT_EQ(RecordValue(message->record, QLatin1String("TIME")), QString());
}

TEST(PriceMessage, OnlyTheFirstSuffixIsRemoved) {
    const auto message = PriceMessageFromLine(
        QStringLiteral("RGP,SPOT,XAU.XUSD.X,1,b,o,1,t,p,1,1,c,10:00:00"), kToday);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->symbol, QStringLiteral("XAUUSD.X"));
}

TEST(HeartbeatRecord, CarriesTheLocalDateAndTime) {
    const TQVUpdateRecord record = HeartbeatRecord(QDateTime(QDate(2012, 1, 23), QTime(10, 31, 5)));
    EXPECT_EQ(record, QStringList({"H3:DATE=23012012", "TIME=103105"}));
    EXPECT_TRUE(IsHeartbeat(record));
}

}  // namespace
