/*
 * Checks TQVHistoryCsv, which reads comma-separated history text whose header row names the
 * columns. It also checks HistoryRecordToBar, which turns a record into a PriceBar, and
 * JoinCalendarBars, which merges daily bars in place. OpenText takes the whole text, optionally
 * after skipping preamble lines. First, Next and MoveTo then place a cursor, and Record and Value
 * read the current record by column name. HistoryRecordToBar looks columns up by name, so their
 * order in the file does not matter. It reports failure through an error text and a flag that says
 * whether a number caused it.
 */
#include <gtest/gtest.h>

#include "barvalues.h"
#include "data/sharenet/snhistorycsv.h"
#include "scopedtimezone.h"

namespace {

TEST(HistoryCsv, ReadsRecordsAsNamedValuesInColumnOrder) {
    TQVHistoryCsv reader;
    // Quotes are removed, and a quoted comma stays inside the value ("EUR,USD"). The blank line
    // between the records does not count, so there are 2 records.
    reader.OpenText(
        "SYMBOL,H3:DATE,TIME,OPEN,HIGH,LOW,CLOSE,VOLUME,TRADES\r\n"
        "\"EURUSD.X\",23012012,103000,1.3051,1.3060,1.3040,1.3055,1234,17\r\n"
        "\r\n"
        "\"EUR,USD\",23012012,104500,1.3055,1.3070,1.3050,1.3066,99,3");
    EXPECT_EQ(reader.RecordCount(), 2);
    ASSERT_TRUE(reader.First());
    EXPECT_EQ(reader.Record(), QStringList({"SYMBOL=EURUSD.X", "H3:DATE=23012012", "TIME=103000",
                                            "OPEN=1.3051", "HIGH=1.3060", "LOW=1.3040",
                                            "CLOSE=1.3055", "VOLUME=1234", "TRADES=17"}));
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Value(QLatin1String("SYMBOL")), QStringLiteral("EUR,USD"));
    EXPECT_EQ(reader.Value(QLatin1String("TRADES")), QStringLiteral("3"));
    EXPECT_FALSE(reader.Next());
    // After Close there is no record, so First fails.
    reader.Close();
    EXPECT_FALSE(reader.First());
}

TEST(HistoryCsv, MissingValuesAreEmptyAndASpaceEndsAValue) {
    TQVHistoryCsv reader;
    // "1 trailing" gives "1" because the value ends at the space. The missing third value gives C
    // an empty string.
    reader.OpenText("A,B,C\n1 trailing,\"two words\"\n");
    ASSERT_TRUE(reader.First());
    EXPECT_EQ(reader.Record(), QStringList({"A=1", "B=two words", "C="}));
}

TEST(HistoryCsv, NoRecordsAfterTheColumnNames) {
    // Empty text, a header alone, and a header followed by blank or whitespace lines all give zero
    // records.
    for (const char* text : {"", "H3:DATE,TIME\r\n", "H3:DATE,TIME\r\n\r\n  \r\n"}) {
        TQVHistoryCsv reader;
        reader.OpenText(text);
        EXPECT_FALSE(reader.First()) << text;
        EXPECT_EQ(reader.RecordCount(), 0) << text;
        EXPECT_TRUE(reader.Record().isEmpty());
    }
}

TEST(HistoryCsv, SkipsThePreambleAndMovesToAPosition) {
    TQVHistoryCsv reader;
    // The second argument skips two preamble lines, one of which contains a comma, so "A,B" is
    // read as the header. MoveTo counts from 0, so 1 is the record "3,4".
    reader.OpenText("preamble one\r\npreamble,two\r\nA,B\r\n1,2\r\n3,4\r\n5,6\r\n", 2);
    ASSERT_EQ(reader.RecordCount(), 3);
    ASSERT_TRUE(reader.MoveTo(1));
    EXPECT_EQ(reader.Record(), QStringList({"A=3", "B=4"}));
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Value(QLatin1String("B")), QStringLiteral("6"));
    // Of three records, 3 is past the last and -1 is before the first, so both are refused.
    EXPECT_FALSE(reader.MoveTo(3));
    EXPECT_FALSE(reader.MoveTo(-1));
}

// A record counts as ended only when a full line break follows it. A lone "\r" or a record cut
// after a comma does not count.
TEST(HistoryCsv, TellsWhetherTheLastRecordEnded) {
    struct Case {
        const char* text;
        bool ended;
    } const cases[] = {
        {"A,B\r\n1,2\r\n3,4\r\n", true},
        {"A,B\r\n1,2\r\n3,4\r\n\r\n  ", true},  // blank lines are no records
        {"A,B\r\n1,2\r\n3,4", false},
        {"A,B\r\n1,2\r\n3,4\r", false},
        {"A,B\r\n1,2\r\n3,", false},
    };
    for (const Case& c : cases) {
        TQVHistoryCsv reader;
        reader.OpenText(c.text);
        EXPECT_EQ(reader.LastRecordEnded(), c.ended) << c.text;
    }
}

// numberError tells whether the failure is blamed on a number, and error is the exact message
// expected.
struct RecordCase {
    const char* line;
    bool ok;
    bool numberError;
    const char* error;
};

// In "1,5,2,1,1e400" the unquoted commas shift the values, so VOLUME gets 1e400, which overflows a
// double. In "1.5,2,1,1," VOLUME is empty. A bad date or time gives the date and time joined by a
// space, with numberError false.
const RecordCase kRecordCases[] = {
    {"23012012,103000,1.5,2,1,1.75,300", true, false, ""},
    {"23012012,103000,1.5,2,1,abc,300", false, true, "'abc' is not a valid floating point value"},
    {"23012012,103000,1.5,2,1,1,", false, true, "'' is not a valid floating point value"},
    {"23012012,103000,1,5,2,1,1e400", false, true, "'1e400' is not a valid floating point value"},
    {"23012012,103000,1.5,2,1,1,nan", false, true, "'nan' is not a valid floating point value"},
    {"23012012,103000,\"1,5\",2,1,1,1", false, true, "'1,5' is not a valid floating point value"},
    {"31022012,103000,1,1,1,1,1", false, false, "'31022012 103000' is not a valid date and time"},
    {"23012012,10:30,1,1,1,1,1", false, false, "'23012012 10:30' is not a valid date and time"},
};

class HistoryRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(HistoryRecordTest, ConvertsOrExplains) {
    const RecordCase& c = GetParam();
    TQVHistoryCsv reader;
    reader.OpenText(QByteArray("H3:DATE,TIME,OPEN,HIGH,LOW,CLOSE,VOLUME\n") + c.line);
    ASSERT_TRUE(reader.First());
    PriceBar bar;
    QString error;
    bool numberError = false;
    // false means no time conversion, so the bar keeps 10:30.
    EXPECT_EQ(HistoryRecordToBar(reader, false, bar, error, numberError), c.ok);
    EXPECT_EQ(numberError, c.numberError);
    EXPECT_EQ(error, QString::fromLatin1(c.error));
    if (c.ok) {
        // Values are listed in the order date-time, open, high, low, close, volume.
        EXPECT_EQ(BarValues(bar),
                  (BarValues{EncodeDateTime(2012, 1, 23, 10, 30, 0), 1.5, 2, 1, 1.75, 300}));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HistoryRecordTest, ::testing::ValuesIn(kRecordCases));

TEST(HistoryRecord, ConvertsSouthAfricanTimeWhenAsked) {
    const ScopedTimeZone zone("UTC");
    TQVHistoryCsv reader;
    // TIME comes before H3:DATE and CLOSE comes before OPEN, which shows that lookup is by name.
    // On a UTC machine, 10:30 becomes 08:30.
    reader.OpenText("TIME,H3:DATE,CLOSE,OPEN,HIGH,LOW,VOLUME\n103000,23012012,1,1,1,1,1");
    ASSERT_TRUE(reader.First());
    PriceBar bar;
    QString error;
    bool numberError = false;
    ASSERT_TRUE(HistoryRecordToBar(reader, true, bar, error, numberError));
    EXPECT_EQ(BarValues(bar).dateTime, EncodeDateTime(2012, 1, 23, 8, 30, 0));
}

// Builds a daily bar at midnight of the given day.
PriceBar Day(int year, int month, int day, double open, double high, double low, double close,
             double volume) {
    return MakeBar(EncodeDateTime(year, month, day, 0, 0, 0), open, high, low, close, volume);
}

TEST(JoinCalendarBars, JoinsDaysIntoWeeksFromMonday) {
    // Thursday and Friday join into the week of Monday 16 January: open 1 from the first bar, high
    // 3 as the maximum, low 1 as the minimum, close 3 from the last bar, and volume 10 + 10 = 20.
    // The Monday and Wednesday week gives 3, 6, 1, 5 and 5 + 5 = 10.
    std::vector<PriceBar> bars = {
        Day(2012, 1, 19, 1, 2, 1, 2, 10),  // Thursday
        Day(2012, 1, 20, 2, 3, 2, 3, 10),  // Friday
        Day(2012, 1, 23, 3, 4, 1, 2, 5),   // Monday
        Day(2012, 1, 25, 2, 6, 2, 5, 5),   // Wednesday
    };
    JoinCalendarBars(bars, u'W');
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(BarValues(bars[0]),
              (BarValues{EncodeDateTime(2012, 1, 16, 0, 0, 0), 1, 3, 1, 3, 20}));
    EXPECT_EQ(BarValues(bars[1]),
              (BarValues{EncodeDateTime(2012, 1, 23, 0, 0, 0), 3, 6, 1, 5, 10}));

    // Joining weeks again changes nothing.
    const std::vector<PriceBar> weeks = bars;
    // Bars that already start on a Monday stay as they are.
    JoinCalendarBars(bars, u'W');
    ASSERT_EQ(bars.size(), weeks.size());
    EXPECT_EQ(BarValues(bars[1]), BarValues(weeks[1]));
}

TEST(JoinCalendarBars, JoinsDaysIntoMonthsAndLeavesOtherKinds) {
    std::vector<PriceBar> bars = {
        Day(2012, 1, 30, 1, 2, 1, 2, 1),
        Day(2012, 1, 31, 2, 2, 2, 2, 1),
        Day(2012, 2, 1, 3, 3, 3, 3, 1),
    };
    std::vector<PriceBar> daily = bars;
    // The 'D' kind leaves daily bars untouched.
    JoinCalendarBars(daily, u'D');
    EXPECT_EQ(daily.size(), 3u);
    // 30 and 31 January join into 1 January with open 1, high 2, low 1, close 2 and volume 2. 1
    // February starts a month of its own.
    JoinCalendarBars(bars, u'M');
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(BarValues(bars[0]), (BarValues{EncodeDateTime(2012, 1, 1, 0, 0, 0), 1, 2, 1, 2, 2}));
    EXPECT_EQ(BarValues(bars[1]), (BarValues{EncodeDateTime(2012, 2, 1, 0, 0, 0), 3, 3, 3, 3, 1}));
}

}  // namespace
