#include <gtest/gtest.h>

#include <vector>

#include "barvalues.h"
#include "data/textfile/pricereader.h"

namespace {

double Day(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute, 0);
}

std::vector<BarValues> Values(const std::vector<PriceBar>& bars) {
    std::vector<BarValues> values;
    for (const PriceBar& bar : bars) {
        values.emplace_back(bar);
    }
    return values;
}

TEST(PriceReaderTest, EveryLayoutIsReadFromItsHeader) {
    const std::vector<BarValues> twoDays = {{Day(2024, 3, 14), 10, 12, 9, 11, 1500},
                                            {Day(2024, 3, 15), 11, 13.5, 10.25, 13, 2000}};
    const std::vector<BarValues> twoMinutes = {{Day(2024, 3, 15, 9, 30), 10, 12, 9, 11, 1500},
                                               {Day(2024, 3, 15, 9, 35), 11, 13.5, 10.25, 13, 0}};
    struct Case {
        const char* name;
        const char* text;
        std::vector<BarValues> bars;
    } cases[] = {
        {"comma, ISO dates",
         "Date,Open,High,Low,Close,Volume\n"
         "2024-03-14,10,12,9,11,1500\n2024-03-15,11,13.5,10.25,13,2000\n",
         twoDays},
        {"adjusted close beside the close, CRLF line ends",
         "Date,Open,High,Low,Close,Adj Close,Volume\r\n"
         "2024-03-14,10,12,9,11,10.5,1500\r\n2024-03-15,11,13.5,10.25,13,12.4,2000\r\n",
         twoDays},
        {"time column, volume left empty",
         "Date,Time,Open,High,Low,Close,Volume\n"
         "2024-03-15,09:30,10,12,9,11,1500\n2024-03-15,09:35:00,11,13.5,10.25,13,\n",
         twoMinutes},
        {"ticker layout",
         "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\n"
         "EURUSD,5,20240315,093000,10,12,9,11,1500\nEURUSD,5,20240315,093500,11,13.5,10.25,13,0\n",
         twoMinutes},
        {"semicolons, decimal commas, day-first dates",
         "Date;Open;High;Low;Close;Volume\n"
         "14/03/2024;10;12;9;11;1500\n15/03/2024;11;13,5;10,25;13;2000\n",
         twoDays},
        {"tabs, dotted dates, quoted header and fields",
         "\"Date\"\t\"Open\"\t\"High\"\t\"Low\"\t\"Close\"\t\"Volume\"\n"
         "\"2024.03.14\"\t10\t12\t9\t11\t1500\n2024.03.15\t11\t13.5\t10.25\t13\t2000\n",
         twoDays},
        {"date and time in one field, columns in another order, no volume",
         "Close;Date;High;Low;Open\n11;2024-03-15 "
         "09:30;12;9;10\n13;2024-03-15T09:35;13.5;10.25;11\n",
         {{Day(2024, 3, 15, 9, 30), 10, 12, 9, 11, 0},
          {Day(2024, 3, 15, 9, 35), 11, 13.5, 10.25, 13, 0}}},
        {"newest row first, byte-order mark, blank lines",
         "\xEF\xBB\xBF"
         "Date,Open,High,Low,Close,Volume\n\n2024-03-15,11,13.5,10.25,13,2000\n"
         "2024-03-14,10,12,9,11,1500\n\n",
         twoDays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQVPriceReading reading = ReadPriceText(c.text);
        EXPECT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
        EXPECT_EQ(Values(reading.bars), c.bars);
        EXPECT_EQ(reading.skipped.count, 0);
    }
}

TEST(PriceReaderTest, EveryDateFormat) {
    struct Case {
        const char* first;
        const char* second;
        TQVDateFormat format;
    } cases[] = {
        {"2024-03-05", "2024-03-15", TQVDateFormat::Iso},
        {"20240305", "20240315", TQVDateFormat::Compact},
        {"2024.03.05", "2024.03.15", TQVDateFormat::Dotted},
        {"2024/03/05", "2024/03/15", TQVDateFormat::YearFirst},
        // The values decide: a first number over 12 is a day, a second over 12 too.
        {"05/03/2024", "15/03/2024", TQVDateFormat::DayFirst},
        {"3/5/2024", "3/15/2024", TQVDateFormat::MonthFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const QByteArray text = QByteArray("Date,Open,High,Low,Close\n") + c.first +
                                ",1,2,0.5,1.5\n" + c.second + ",1,2,0.5,1.5\n";
        const TQVPriceReading reading = ReadPriceText(text);
        EXPECT_EQ(reading.dateFormat, c.format);
        EXPECT_FALSE(reading.dateFormatGuessed);
        ASSERT_EQ(reading.bars.size(), 2u);
        EXPECT_EQ(BarValues(reading.bars[0]).dateTime, Day(2024, 3, 5));
        EXPECT_EQ(BarValues(reading.bars[1]).dateTime, Day(2024, 3, 15));
    }
}

TEST(PriceReaderTest, AmbiguousDatesAreReadTheWayThatPutsThemInOrder) {
    struct Case {
        const char* name;
        std::vector<const char*> dates;
        TQVDateFormat format;
        double newest;
    } cases[] = {
        // Day-first: 12 Jan, 1 Feb, 2 Feb; month-first would go back from 1 Dec to 2 Jan.
        {"day-first in order",
         {"12/01/2024", "01/02/2024", "02/02/2024"},
         TQVDateFormat::DayFirst,
         Day(2024, 2, 2)},
        // Month-first: 12 Jan, 1 Feb, 2 Feb; day-first would go back from 1 Dec to 2 Jan.
        {"month-first in order",
         {"01/12/2024", "02/01/2024", "02/02/2024"},
         TQVDateFormat::MonthFirst,
         Day(2024, 2, 2)},
        // Both readings are in order: day-first is taken.
        {"either way",
         {"01/02/2024", "02/02/2024", "05/02/2024"},
         TQVDateFormat::DayFirst,
         Day(2024, 2, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = "Date,Open,High,Low,Close\n";
        for (const char* date : c.dates) {
            text += QByteArray(date) + ",1,2,0.5,1.5\n";
        }
        const TQVPriceReading reading = ReadPriceText(text);
        EXPECT_TRUE(reading.dateFormatGuessed);
        EXPECT_EQ(reading.dateFormat, c.format);
        ASSERT_EQ(reading.bars.size(), 3u);
        EXPECT_EQ(BarValues(reading.bars.back()).dateTime, c.newest);
    }
}

TEST(PriceReaderTest, MalformedRowsAreSkippedAndTheFirstIsNamed) {
    const TQVPriceReading reading = ReadPriceText(
        "Date,Open,High,Low,Close,Volume\n"
        "2024-03-11,1,2,0.5,1.5,100\n"
        "2024-03-12,1,2,x,1.5,100\n"  // line 3: a price that is no number
        "2024-03-13,1,2,0.5,1.5,100\n"
        "2024-02-30,1,2,0.5,1.5,100\n"  // line 5: no such date
        "2024-03-14,1,2\n"              // line 6: too few fields
        "2024-03-15,1,2,0.5,1.5,100\n");
    EXPECT_TRUE(reading.problem.isEmpty());
    EXPECT_EQ(reading.bars.size(), 3u);
    EXPECT_EQ(reading.skipped.count, 3);
    EXPECT_EQ(reading.skipped.firstLine, 3);
    EXPECT_EQ(reading.skipped.firstProblem, QStringLiteral("\"x\" is not a number"));

    const TQVPriceReading dates =
        ReadPriceText("Date,Open,High,Low,Close\n2024-02-30,1,2,0.5,1.5\n");
    EXPECT_EQ(dates.problem, QStringLiteral("none of its rows can be read (line 2: \"2024-02-30\" "
                                            "is not a date written as yyyy-MM-dd)"));
}

TEST(PriceReaderTest, TextsThatHoldNoHistorySayWhy) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "it is empty"},
        {"\n  \n", "it is empty"},
        {"Symbol,Last,Bid,Ask\nABC,1,2,3\n",
         "it has no header naming Date, Open, High, Low and Close"},
        {"2024-03-15,1,2,0.5,1.5\n", "it has no header naming Date, Open, High, Low and Close"},
        {"Date,Open,High,Low,Close\n", "it holds no price rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TQVPriceReading reading = ReadPriceText(c.text);
        EXPECT_EQ(reading.problem, QLatin1String(c.problem));
        EXPECT_TRUE(reading.bars.empty());
    }
}

TEST(PriceReaderTest, AnUnfinishedLastLineIsLeftForTheNextReading) {
    const QByteArray complete = "Date,Open,High,Low,Close\n2024-03-14,1,2,0.5,1.5\n";
    // A partial row is passed over without complaint; a row that reads is taken but marked.
    const TQVPriceReading partial = ReadPriceText(complete + "2024-03-15,1,2");
    EXPECT_EQ(partial.bars.size(), 1u);
    EXPECT_EQ(partial.skipped.count, 0);
    EXPECT_FALSE(partial.provisional);
    EXPECT_EQ(partial.completeBytes, complete.size());
    EXPECT_EQ(partial.completeLines, 2);

    const TQVPriceReading whole = ReadPriceText(complete + "2024-03-15,1,2,0.5,1.6");
    EXPECT_EQ(whole.bars.size(), 2u);
    EXPECT_TRUE(whole.provisional);
    EXPECT_EQ(whole.completeBytes, complete.size());

    const TQVPriceTail tail =
        ReadPriceTail("2024-03-15,1,2,0.5,1.7\n2024-03-18,1,2,0.5,x\n2024-03-19,1", whole, 3);
    ASSERT_EQ(tail.bars.size(), 1u);
    EXPECT_EQ(BarValues(tail.bars[0]).close, 1.7);
    EXPECT_EQ(tail.skipped.count, 1);
    EXPECT_EQ(tail.skipped.firstLine, 4);
    EXPECT_EQ(tail.completeLines, 2);
    EXPECT_FALSE(tail.provisional);
}

TEST(PriceReaderTest, TimesOfDay) {
    struct Case {
        const char* text;
        std::optional<int> seconds;
    } cases[] = {{"09:30", 34200},
                 {"9:30", 34200},
                 {"09:30:15", 34215},
                 {"09:30:15.250", 34215},
                 {"093015", 34215},
                 {"0930", 34200},
                 {"930", 34200},
                 {"0", 0},
                 {"", 0},
                 {"24:00", std::nullopt},
                 {"09:60", std::nullopt},
                 {"9h30", std::nullopt},
                 {"1234567", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(SecondsOfDay(c.text), c.seconds) << c.text;
    }
}

}  // namespace
