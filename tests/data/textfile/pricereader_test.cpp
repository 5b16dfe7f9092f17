/*
 * Tests the price-text reader from end to end. Raw bytes go into ReadPriceText, which works out
 * the encoding, line ends, layout, date order and number style from the file alone. It returns
 * bars along with a problem, a tally of skipped rows and the date-order decision. Other cases
 * check the helpers it is built from (ParsePrice, ParseVolume, ChooseNumberStyle and SecondsOfDay)
 * and the incremental path, where ReadPriceTail continues from an earlier TQVPriceReading. Tests
 * that depend on the default locale or the TZ variable set it only for their own run and then put
 * it back, so no case leaks into the next.
 */
#include <QLocale>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <vector>

#include "barvalues.h"
#include "data/bardatetext.h"
#include "data/textfile/pricenumbers.h"
#include "data/textfile/pricereader.h"

namespace {

// Builds the program's double date-time for a bar with the seconds always zero, so expected values
// compare exactly with what the reader makes of the same calendar fields.
double Day(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute, 0);
}

// Sets the locale the program reads and writes dates with, for one test.
class LocaleScope {
  public:
    // previous_ is initialised before this body runs, so it holds the default locale from before
    // the change. The destructor restores it even when an ASSERT ends the test early.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

  private:
    QLocale previous_;
};

// Every layout the source reads by itself, each from a file written as its program writes it:
// the first and last bar of each, and how many.
TEST(PriceReaderTest, EveryLayoutIsToldFromTheFileItself) {
    // Each case is one file with its expected bar count and its first and last bars. Bars come out
    // oldest first whatever order the file uses: in the newest-first quoted case, first is dated
    // 13 March.
    struct Case {
        const char* name;
        QByteArray text;
        size_t count;
        // The reader picks one volume column for the whole file. The forex tab export takes the
        // tick counts because its real column is all zero. The share export takes the real column
        // even though its second row holds 0 there.
        BarValues first;
        // In the quoted case this is 15 March, with the volume 123.45K read as 123450. Its first
        // bar, 13 March, has the volume "-", which reads as 0.
        BarValues last;
    } cases[] = {
        {"a header in English, ISO dates, the adjusted close beside the close",
         "Date,Open,High,Low,Close,Adj Close,Volume\r\n"
         "2024-03-14,10,12,9,11,10.5,1500\r\n2024-03-15,11,13.5,10.25,13,12.4,2000\r\n",
         2,
         {Day(2024, 3, 14), 10, 12, 9, 11, 1500},
         {Day(2024, 3, 15), 11, 13.5, 10.25, 13, 2000}},
        {"history export without a header: yyyy.MM.dd,HH:mm,open,high,low,close,volume",
         "2024.03.14,09:30,1.08512,1.08530,1.08490,1.08520,125\n"
         "2024.03.14,09:35,1.08520,1.08560,1.08500,1.08555,98\n"
         "2024.03.14,09:40,1.08555,1.08570,1.08540,1.08561,110\n",
         3,
         {Day(2024, 3, 14, 9, 30), 1.08512, 1.0853, 1.0849, 1.0852, 125},
         {Day(2024, 3, 14, 9, 40), 1.08555, 1.0857, 1.0854, 1.08561, 110}},
        {"tab-separated export with tick and real volume: tick counts where volume is all zero",
         "<DATE>\t<TIME>\t<OPEN>\t<HIGH>\t<LOW>\t<CLOSE>\t<TICKVOL>\t<VOL>\t<SPREAD>\n"
         "2024.03.14\t09:30:00\t1.08512\t1.08530\t1.08490\t1.08520\t125\t0\t2\n"
         "2024.03.14\t09:35:00\t1.08520\t1.08560\t1.08500\t1.08555\t98\t0\t2\n",
         2,
         {Day(2024, 3, 14, 9, 30), 1.08512, 1.0853, 1.0849, 1.0852, 125},
         {Day(2024, 3, 14, 9, 35), 1.0852, 1.0856, 1.085, 1.08555, 98}},
        {"the same export of a share: its real volume",
         "<DATE>\t<TIME>\t<OPEN>\t<HIGH>\t<LOW>\t<CLOSE>\t<TICKVOL>\t<VOL>\t<SPREAD>\n"
         "2024.03.14\t09:30:00\t144.20\t144.90\t144.10\t144.50\t310\t52000\t0\n"
         "2024.03.14\t09:35:00\t144.50\t144.60\t144.00\t144.05\t280\t0\t0\n",
         2,
         {Day(2024, 3, 14, 9, 30), 144.2, 144.9, 144.1, 144.5, 52000},
         {Day(2024, 3, 14, 9, 35), 144.5, 144.6, 144, 144.05, 0}},
        {"text export without a header: yyyyMMdd HHmmss;open;high;low;close;volume",
         "20240314 093000;1.0851;1.0853;1.0849;1.0852;125\n"
         "20240314 093100;1.0852;1.0856;1.0850;1.0855;98\n",
         2,
         {Day(2024, 3, 14, 9, 30), 1.0851, 1.0853, 1.0849, 1.0852, 125},
         {Day(2024, 3, 14, 9, 31), 1.0852, 1.0856, 1.085, 1.0855, 98}},
        {"the daily text export: yyyyMMdd;open;high;low;close;volume",
         "20240314;4410.25;4431.00;4402.50;4428.75;1520340\n"
         "20240315;4428.75;4440.00;4399.25;4405.50;1730112\n",
         2,
         {Day(2024, 3, 14), 4410.25, 4431, 4402.5, 4428.75, 1520340},
         {Day(2024, 3, 15), 4428.75, 4440, 4399.25, 4405.5, 1730112}},
        {"quoted history, Price as the close, suffixed volumes, month names, newest first",
         "\"Date\",\"Price\",\"Open\",\"High\",\"Low\",\"Vol.\",\"Change %\"\n"
         "\"Mar 15, 2024\",\"1,085.50\",\"1,080.00\",\"1,090.25\",\"1,079.75\",\"123.45K\","
         "\"0.51%\"\n"
         "\"Mar 14, 2024\",\"1,080.00\",\"1,075.00\",\"1,082.00\",\"1,070.50\",\"1.2M\","
         "\"-0.20%\"\n"
         "\"Mar 13, 2024\",\"1,082.20\",\"1,081.00\",\"1,083.00\",\"1,079.00\",\"-\",\"0.10%\"\n",
         3,
         {Day(2024, 3, 13), 1081, 1083, 1079, 1082.2, 0},
         {Day(2024, 3, 15), 1080, 1090.25, 1079.75, 1085.5, 123450}},
        {"German spreadsheet: decimal commas, points between thousands",
         "Datum;Eröffnung;Hoch;Tief;Schluss;Volumen\n"
         "14.03.2024;1.234,50;1.240,00;1.230,25;1.238,75;12.345\n"
         "15.03.2024;1.238,75;1.250,00;1.235,00;1.249,00;9.876\n",
         2,
         {Day(2024, 3, 14), 1234.5, 1240, 1230.25, 1238.75, 12345},
         {Day(2024, 3, 15), 1238.75, 1250, 1235, 1249, 9876}},
        {"French spreadsheet: blanks between thousands",
         "Date;Ouverture;Plus haut;Plus bas;Clôture;Volume\n"
         "14/03/2024;1 234,50;1 240,00;1 230,25;1 238,75;12 345\n"
         "15/03/2024;1 238,75;1 250,00;1 235,00;1 249,00;9 876\n",
         2,
         {Day(2024, 3, 14), 1234.5, 1240, 1230.25, 1238.75, 12345},
         {Day(2024, 3, 15), 1238.75, 1250, 1235, 1249, 9876}},
        {"Spanish spreadsheet",
         "Fecha;Apertura;Máximo;Mínimo;Cierre;Volumen\n"
         "14/03/2024;10,5;12;9,75;11,25;1500\n15/03/2024;11,25;13,5;10,25;13;2000\n",
         2,
         {Day(2024, 3, 14), 10.5, 12, 9.75, 11.25, 1500},
         {Day(2024, 3, 15), 11.25, 13.5, 10.25, 13, 2000}},
        {"Italian spreadsheet",
         "Data;Apertura;Massimo;Minimo;Chiusura;Volume\n"
         "14/03/2024;10,5;12;9,75;11,25;1500\n15/03/2024;11,25;13,5;10,25;13;2000\n",
         2,
         {Day(2024, 3, 14), 10.5, 12, 9.75, 11.25, 1500},
         {Day(2024, 3, 15), 11.25, 13.5, 10.25, 13, 2000}},
        {"Dutch spreadsheet with dashes in its dates, below a title line",
         "Koersen van ABN\n\n"
         "Datum;Open;Hoog;Laag;Slot;Volume\n"
         "14-03-2024;10,5;12;9,75;11,25;1500\n15-03-2024;11,25;13,5;10,25;13;2000\n",
         2,
         {Day(2024, 3, 14), 10.5, 12, 9.75, 11.25, 1500},
         {Day(2024, 3, 15), 11.25, 13.5, 10.25, 13, 2000}},
        {"columns in another order, date and time in one field, no volume",
         "Close;Date;High;Low;Open\n11;2024-03-15 09:30;12;9;10\n13;2024-03-15T09:35;13.5;10.25;"
         "11\n",
         2,
         {Day(2024, 3, 15, 9, 30), 10, 12, 9, 11, 0},
         {Day(2024, 3, 15, 9, 35), 11, 13.5, 10.25, 13, 0}},
        {"ticker layout",
         "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\n"
         "EURUSD,5,20240315,093000,10,12,9,11,1500\nEURUSD,5,20240315,093500,11,13.5,10.25,13,0\n",
         2,
         {Day(2024, 3, 15, 9, 30), 10, 12, 9, 11, 1500},
         {Day(2024, 3, 15, 9, 35), 11, 13.5, 10.25, 13, 0}},
        {"no header, by position: date, open, high, low, close, volume",
         "2024-03-14;10;12;9;11;1500\n2024-03-15;11;13.5;10.25;13;2000\n",
         2,
         {Day(2024, 3, 14), 10, 12, 9, 11, 1500},
         {Day(2024, 3, 15), 11, 13.5, 10.25, 13, 2000}},
        {"no header, by position: date and four prices",
         "2024-03-14,10,12,9,11\n2024-03-15,11,13.5,10.25,13\n",
         2,
         {Day(2024, 3, 14), 10, 12, 9, 11, 0},
         {Day(2024, 3, 15), 11, 13.5, 10.25, 13, 0}},
    };
    // Every case must read with no problem and no skipped row. Comparing only the ends checks the
    // ordering, the column mapping and the number style without listing each bar.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQVPriceReading reading = ReadPriceText(c.text);
        EXPECT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
        EXPECT_EQ(reading.skipped.count, 0) << reading.skipped.firstProblem.toStdString();
        // Asserting the count first keeps front() and back() away from an empty result.
        ASSERT_EQ(reading.bars.size(), c.count);
        EXPECT_EQ(BarValues(reading.bars.front()), c.first);
        EXPECT_EQ(BarValues(reading.bars.back()), c.last);
    }
}

// A chart-export column of Unix seconds (UTC) is shown in local time, also across a change to
// summer time.
TEST(PriceReaderTest, UnixTimesAreShownInLocalTime) {
    // Berlin fixes the expected local times. 09:30 UTC on 14 March is 10:30 at UTC+1. 01:30 UTC on
    // 31 March falls just after that day's change to summer time, so it is 03:30 at UTC+2.
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The Volume MA column must not be taken as the volume: the first bar's volume is 125, not
    // 100.
    const TQVPriceReading reading = ReadPriceText(
        "time,open,high,low,close,Volume,Volume MA\n"
        "1710408600,1.0851,1.0853,1.0849,1.0852,125,100\n"   // 2024-03-14 09:30 UTC
        "1711848600,1.0852,1.0856,1.0850,1.0855,98,100\n");  // 2024-03-31 01:30 UTC
    // TZ is restored right after the reading and before any ASSERT, because a failing ASSERT
    // returns from the test and would leave Berlin set for later tests. A variable that was unset
    // is unset again rather than set empty.
    if (previous.isEmpty()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", previous);
    }
    ASSERT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
    ASSERT_EQ(reading.bars.size(), 2u);
    EXPECT_EQ(BarValues(reading.bars[0]),
              BarValues(Day(2024, 3, 14, 10, 30), 1.0851, 1.0853, 1.0849, 1.0852, 125));
    EXPECT_EQ(BarValues(reading.bars[1]).dateTime, Day(2024, 3, 31, 3, 30));
}

// The chart's own CSV export, whose dates are this computer's, reads back; the rows of
// projections after the last bar are no bars and no faults.
TEST(PriceReaderTest, TheChartExportReadsBack) {
    // The export's dates are written with BarDateTimeText under the current locale. So each
    // LocaleScope formats them the same way and expects them to read back to the same instants.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        const LocaleScope scope(locale);
        const QByteArray first = BarDateTimeText(Day(2024, 3, 15, 9, 30))->toUtf8();
        const QByteArray last = BarDateTimeText(Day(2024, 3, 15, 9, 35))->toUtf8();
        // Rows 2 and 3 fill only the last projection column and must give neither bars nor skipped
        // rows. The empty last field of row 0 must not fault the first bar.
        const TQVPriceReading reading = ReadPriceText(
            "Index,Date/Time,Open,High,Low,Close,Volume,Fourier,Cycles-Trig (30)\r\n"
            "0,\"" +
            first +
            "\",139.669,140,139.5,139.8,1500,139.7,\r\n"
            "1,\"" +
            last +
            "\",139.8,140.25,139.75,140.125,900,139.9,140.01\r\n"
            "2,,,,,,,,140.2\r\n3,,,,,,,,140.3\r\n");
        EXPECT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
        EXPECT_EQ(reading.skipped.count, 0) << reading.skipped.firstProblem.toStdString();
        ASSERT_EQ(reading.bars.size(), 2u);
        EXPECT_EQ(BarValues(reading.bars[0]),
                  BarValues(Day(2024, 3, 15, 9, 30), 139.669, 140, 139.5, 139.8, 1500));
        EXPECT_EQ(BarValues(reading.bars[1]).dateTime, Day(2024, 3, 15, 9, 35));
    }
}

// The encodings and line ends spreadsheet programs and older systems save with.
TEST(PriceReaderTest, EncodingsAndLineEnds) {
    // One German semicolon file is re-encoded for each case, so only the bytes differ between
    // cases. The umlaut in the header is encoded differently in each, which exercises the decoding
    // and not just the ASCII rows.
    const QString text = QStringLiteral(
        "Datum;Eröffnung;Hoch;Tief;Schluss;Volumen\n"
        "14.03.2024;10,5;12;9,75;11,25;1500\n15.03.2024;11,25;13,5;10,25;13;2000\n");
    const auto encoded = [&text](QStringConverter::Encoding encoding, const QString& lineEnd,
                                 bool bom) {
        QStringEncoder encoder(
            encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        // text is captured by const reference, so a copy is made before replace. The line end is
        // swapped before encoding, so the UTF-16 cases also get two-byte line ends.
        return QByteArray(encoder.encode(QString(text).replace(QLatin1Char('\n'), lineEnd)));
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", encoded(QStringConverter::Utf8, "\n", false)},
        {"UTF-8 with a byte-order mark, Windows line ends",
         encoded(QStringConverter::Utf8, "\r\n", true)},
        {"UTF-16 with a byte-order mark", encoded(QStringConverter::Utf16LE, "\r\n", true)},
        {"UTF-16 big-endian without one", encoded(QStringConverter::Utf16BE, "\n", false)},
        {"UTF-16 without one", encoded(QStringConverter::Utf16LE, "\r\n", false)},
        {"Latin-1, old Mac line ends", encoded(QStringConverter::Latin1, "\r", false)},
    };
    // The reader gets no label for the encoding. The UTF-16 cases without a byte-order mark and
    // the Latin-1 case must be recognised from the bytes alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQVPriceReading reading = ReadPriceText(c.bytes);
        EXPECT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
        EXPECT_EQ(reading.skipped.count, 0) << reading.skipped.firstProblem.toStdString();
        ASSERT_EQ(reading.bars.size(), 2u);
        EXPECT_EQ(BarValues(reading.bars[0]),
                  BarValues(Day(2024, 3, 14), 10.5, 12, 9.75, 11.25, 1500));
        EXPECT_EQ(BarValues(reading.bars[1]),
                  BarValues(Day(2024, 3, 15), 11.25, 13.5, 10.25, 13, 2000));
    }
}

// Each date style must be recognised from two rows, with dateOrder.by being neither Sequence nor
// Locale, so the text itself settled the style. For 05/03 and 15/03 the 15 in the first place
// means day-first; for 3/5 and 3/15 the 15 in the second place means month-first.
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
        {"\"Mar 5, 2024\"", "\"March 15, 2024\"", TQVDateFormat::MonthName},
        {"5 Mar 2024", "15-Mar-2024", TQVDateFormat::MonthName},
        // The values decide: a first number over 12 is a day, a second over 12 too.
        {"05/03/2024", "15/03/2024", TQVDateFormat::DayFirst},
        {"3/5/2024", "3/15/2024", TQVDateFormat::MonthFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // The prices 1, 2, 0.5 and 1.5 keep open and close between low and high, so no row is
        // skipped for its values and only the date is under test.
        const QByteArray text = QByteArray("Date,Open,High,Low,Close\n") + c.first +
                                ",1,2,0.5,1.5\n" + c.second + ",1,2,0.5,1.5\n";
        const TQVPriceReading reading = ReadPriceText(text);
        EXPECT_EQ(reading.dateOrder.format, c.format);
        EXPECT_NE(reading.dateOrder.by, TQVDateOrderBy::Sequence);
        EXPECT_NE(reading.dateOrder.by, TQVDateOrderBy::Locale);
        ASSERT_EQ(reading.bars.size(), 2u);
        EXPECT_EQ(BarValues(reading.bars[0]).dateTime, Day(2024, 3, 5));
        EXPECT_EQ(BarValues(reading.bars[1]).dateTime, Day(2024, 3, 15));
    }
}

// Dates with the year last: a day over 12 anywhere in the file decides; else the reading whose
// dates run in order with the finest spacing; else the locale's order.
TEST(PriceReaderTest, DayFirstOrMonthFirstIsDecidedByTheWholeFile) {
    // Builds a headed file with the same valid prices on every date, so only the date strings vary
    // between cases.
    const auto rows = [](const QList<QByteArray>& dates) {
        QByteArray text = "Date,Open,High,Low,Close\n";
        for (const QByteArray& date : dates) {
            text += date + ",1,2,0.5,1.5\n";
        }
        return text;
    };
    // 12/01 ... 12/11, daily: December, not the 12th of January to November.
    QList<QByteArray> december;
    // Read day-first, these are the 12th of January to November, which also runs forward.
    // Month-first gives one-day spacing against one-month spacing, and the finer spacing wins. The
    // gap after the 5th does not break the order.
    for (const char* day : {"01", "02", "03", "04", "05", "08", "09", "10", "11"}) {
        december.append("12/" + QByteArray(day) + "/2026");
    }
    struct Case {
        const char* name;
        QByteArray text;
        TQVDateFormat format;
        TQVDateOrderBy by;
        double first;
        double last;
    } cases[] = {
        {"a day over 12 in the last row", rows({"01/02/2024", "05/02/2024", "13/02/2024"}),
         TQVDateFormat::DayFirst, TQVDateOrderBy::Value, Day(2024, 2, 1), Day(2024, 2, 13)},
        {"a day over 12 in the second place", rows({"02/01/2024", "02/05/2024", "02/13/2024"}),
         TQVDateFormat::MonthFirst, TQVDateOrderBy::Value, Day(2024, 2, 1), Day(2024, 2, 13)},
        {"daily bars of early December", rows(december), TQVDateFormat::MonthFirst,
         TQVDateOrderBy::Sequence, Day(2026, 12, 1), Day(2026, 12, 11)},
        // Month-first would run 1 Dec, 2 Jan, 2 Feb: back in time.
        {"in order only day-first", rows({"12/01/2024", "01/02/2024", "02/02/2024"}),
         TQVDateFormat::DayFirst, TQVDateOrderBy::Sequence, Day(2024, 1, 12), Day(2024, 2, 2)},
    };
    // Value means a day over 12 decided the order. Sequence means the order and spacing of the
    // dates decided it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQVPriceReading reading = ReadPriceText(c.text);
        EXPECT_EQ(reading.dateOrder.format, c.format);
        EXPECT_EQ(reading.dateOrder.by, c.by);
        ASSERT_FALSE(reading.bars.empty());
        EXPECT_EQ(BarValues(reading.bars.front()).dateTime, c.first);
        EXPECT_EQ(BarValues(reading.bars.back()).dateTime, c.last);
    }

    // 1 Jan, 2 Feb, 3 Mar read the same either way: the locale's order; dots are day-first.
    const QByteArray undecidable = rows({"01/01/2024", "02/02/2024", "03/03/2024"});
    // Every date reads the same either way, so only the locale can decide: MonthFirst under the US
    // locale and DayFirst under the UK one.
    for (const auto& [locale, format] :
         {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), TQVDateFormat::MonthFirst},
          std::pair{QLocale(QLocale::English, QLocale::UnitedKingdom), TQVDateFormat::DayFirst}}) {
        const LocaleScope scope(locale);
        const TQVPriceReading reading = ReadPriceText(undecidable);
        EXPECT_EQ(reading.dateOrder.format, format) << locale.name().toStdString();
        EXPECT_EQ(reading.dateOrder.by, TQVDateOrderBy::Locale);
    }
    // Dotted dates with the year last are read day-first even under the US locale, whose slash
    // dates were month-first above.
    const LocaleScope american(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ReadPriceText(rows({"01.01.2024", "02.02.2024"})).dateOrder.format,
              TQVDateFormat::DayFirst);
}

// Rows that are no bars, or come out of the file's order, are skipped and counted; the first of
// them in the file is named.
TEST(PriceReaderTest, RowsThatAreNotBarsAreSkippedAndTheFirstIsNamed) {
    struct Case {
        const char* name;
        QByteArray rows;
        int count;
        int firstLine;
        const char* problem;
        size_t bars;
    } cases[] = {
        {"a price that is no number, no such date, too few fields",
         "2024-03-11,1,2,0.5,1.5\n2024-03-12,1,2,x,1.5\n2024-03-13,1,2,0.5,1.5\n"
         "2024-02-30,1,2,0.5,1.5\n2024-03-14,1,2\n2024-03-15,1,2,0.5,1.5\n",
         3, 3, "\"x\" is not a number", 3},
        {"a high below the low", "2024-03-11,1,2,0.5,1.5\n2024-03-12,1,0.5,2,1.5\n", 1, 3,
         "its high (0.5) is below its low (2)", 1},
        {"an open above the high", "2024-03-11,2.5,2,0.5,1.5\n", 1, 2,
         "its open (2.5) is not between its low (0.5) and high (2)", 0},
        {"a close below the low", "2024-03-11,1,2,0.5,1.5\n2024-03-12,1,2,0.5,0.4\n", 1, 3,
         "its close (0.4) is not between its low (0.5) and high (2)", 1},
        {"a date read before",
         "2024-03-11,1,2,0.5,1.5\n2024-03-12,1,2,0.5,1.5\n2024-03-12,1,2,0.5,1.9\n", 1, 4,
         "\"2024-03-12\" repeats a date already read", 2},
        {"back in time in a file that runs forward",
         "2024-03-11,1,2,0.5,1.5\n2024-03-13,1,2,0.5,1.5\n2024-03-12,1,2,0.5,1.5\n"
         "2024-03-14,1,2,0.5,1.5\n",
         1, 4, "\"2024-03-12\" goes back in time", 3},
        {"forward in a file that runs back",
         "2024-03-14,1,2,0.5,1.5\n2024-03-12,1,2,0.5,1.5\n2024-03-13,1,2,0.5,1.5\n"
         "2024-03-11,1,2,0.5,1.5\n",
         1, 4, "\"2024-03-13\" goes forward in time in a file that runs back in time", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQVPriceReading reading = ReadPriceText("Date,Open,High,Low,Close\n" + c.rows);
        EXPECT_EQ(reading.skipped.count, c.count);
        EXPECT_EQ(reading.skipped.firstLine, c.firstLine);
        EXPECT_EQ(reading.skipped.firstProblem, QLatin1String(c.problem));
        EXPECT_EQ(reading.bars.size(), c.bars);
    }
    // The earlier of two rows of one date stands.
    const TQVPriceReading repeated =
        ReadPriceText("Date,Open,High,Low,Close\n2024-03-12,1,2,0.5,1.5\n2024-03-12,1,2,0.5,1.9\n");
    ASSERT_EQ(repeated.bars.size(), 1u);
    EXPECT_EQ(BarValues(repeated.bars[0]).close, 1.5);

    // When every row is skipped, the reading fails as a whole, and its problem quotes the first
    // skipped line with its reason.
    const TQVPriceReading dates =
        ReadPriceText("Date,Open,High,Low,Close\n2024-02-30,1,2,0.5,1.5\n");
    EXPECT_EQ(dates.problem, QStringLiteral("has no row that can be read (line 2: \"2024-02-30\" "
                                            "is not a date written as yyyy-MM-dd)"));
}

// Each text yields no bar and a fixed problem. Whitespace-only text counts as empty. A headerless
// row of three fields is too short to be read by position, so it reports the missing header.
TEST(PriceReaderTest, TextsThatHoldNoHistorySayWhy) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "is empty"},
        {"\n  \n", "is empty"},
        {"Symbol,Last,Bid,Ask\nABC,1,2,3\n",
         "has no header naming Date, Open, High, Low and Close"},
        {"2024-03-15,1,2\n", "has no header naming Date, Open, High, Low and Close"},
        {"Date,Open,High,Low,Close\n", "holds no price rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TQVPriceReading reading = ReadPriceText(c.text);
        EXPECT_EQ(reading.problem, QLatin1String(c.problem));
        EXPECT_TRUE(reading.bars.empty());
        // ProblemAtStart gives the same problem for each of these texts except a header with no
        // rows, for which it returns an empty string.
        EXPECT_EQ(ProblemAtStart(c.text), c.problem == std::string("holds no price rows")
                                              ? QString()
                                              : QString::fromLatin1(c.problem));
    }
}

TEST(PriceReaderTest, AnUnfinishedLastLineIsLeftForTheNextReading) {
    const QByteArray complete = "Date,Open,High,Low,Close\n2024-03-14,1,2,0.5,1.5\n";
    // A partial row is passed over without complaint; a row that reads is taken but marked.
    const TQVPriceReading partial = ReadPriceText(complete + "2024-03-15,1,2");
    EXPECT_EQ(partial.bars.size(), 1u);
    EXPECT_EQ(partial.skipped.count, 0);
    EXPECT_FALSE(partial.provisional);
    // The counts stop at the last line end. The 25-byte header and the 23-byte row make 48 bytes
    // and 2 lines, and the partial third row adds to neither.
    EXPECT_EQ(partial.completeBytes, complete.size());
    EXPECT_EQ(partial.completeLines, 2);

    const TQVPriceReading whole = ReadPriceText(complete + "2024-03-15,1,2,0.5,1.6");
    EXPECT_EQ(whole.bars.size(), 2u);
    // The last row reads as a bar but has no line end, so the reading is provisional and
    // completeBytes still excludes that row. Such a reading is Followable.
    EXPECT_TRUE(whole.provisional);
    EXPECT_EQ(whole.completeBytes, complete.size());
    EXPECT_TRUE(whole.Followable());

    const TQVPriceTail tail = ReadPriceTail(
        "2024-03-15,1,2,0.5,1.7\n2024-03-18,1,2,0.5,x\n2024-03-19,1", whole, 3, Day(2024, 3, 14));
    ASSERT_EQ(tail.bars.size(), 1u);
    EXPECT_EQ(BarValues(tail.bars[0]).close, 1.7);
    EXPECT_EQ(tail.skipped.count, 1);
    EXPECT_EQ(tail.skipped.firstLine, 4);
    EXPECT_EQ(tail.completeLines, 2);
    EXPECT_FALSE(tail.provisional);
    EXPECT_FALSE(tail.needsWholeReading);
    // A tail row dated 13 March lies before the last complete bar of 14 March, and such a tail is
    // flagged as needing a whole reading.
    EXPECT_TRUE(
        ReadPriceTail("2024-03-13,1,2,0.5,1.7\n", whole, 3, Day(2024, 3, 14)).needsWholeReading);
}

TEST(PriceReaderTest, NumbersAsTheyAreWritten) {
    // ParsePrice returns no value rather than a partial number. With a '.' decimal, comma groups
    // must hold three digits, so 1,5 and 12,34.5 fail. With a ',' decimal, points and spaces group
    // thousands, so 1.234 is 1234, while the second comma in 1,2,3 fails. inf is refused, and a
    // currency sign before or after the number is ignored.
    struct Case {
        const char* text;
        char decimal;
        std::optional<double> price;
    } cases[] = {
        {"1.0850", '.', 1.085},
        {"-1.5", '.', -1.5},
        {"+2", '.', 2},
        {"1,234.50", '.', 1234.5},
        {"1,234,567", '.', 1234567},
        {"$189.84", '.', 189.84},
        {"1,5", '.', std::nullopt},
        {"12,34.5", '.', std::nullopt},
        {"1.234,50", ',', 1234.5},
        {"1 234,50", ',', 1234.5},
        {"1\xC2\xA0"
         "234,5",
         ',', 1234.5},
        {"1.234", ',', 1234},
        {"0,5", ',', 0.5},
        {"1,2,3", ',', std::nullopt},
        {"12,50 \xE2\x82\xAC", ',', 12.5},
        {"", '.', std::nullopt},
        {"abc", '.', std::nullopt},
        {"inf", '.', std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePrice(c.text, c.decimal), c.price) << c.text;
    }
    // K, M and B scale by a thousand, a million and a billion, so 123.45K is 123450. A dash or an
    // empty field is 0, whereas ParsePrice gives no value for empty text. A suffix inside the
    // digits fails.
    EXPECT_EQ(ParseVolume("123.45K", '.'), 123450);
    EXPECT_EQ(ParseVolume("1.2M", '.'), 1200000);
    EXPECT_EQ(ParseVolume("2B", '.'), 2e9);
    EXPECT_EQ(ParseVolume("-", '.'), 0);
    EXPECT_EQ(ParseVolume("", '.'), 0);
    EXPECT_EQ(ParseVolume("12K5", '.'), std::nullopt);

    // ChooseNumberStyle picks the decimal mark from sample prices and the field separator. In
    // these cases shown is true exactly where a price settles the mark, and false where the mark
    // is a guess.
    struct Style {
        std::vector<std::string_view> prices;
        char separator;
        TQVNumberStyle style;
    } styles[] = {
        {{"1.0850"}, ';', {'.', true}},
        {{"1,5"}, ',', {',', true}},
        {{"1,085.50"}, ',', {'.', true}},
        {{"1.085,50"}, ';', {',', true}},
        {{"1.234.567"}, ';', {',', true}},
        // Three digits after the mark tell nothing: the next price does.
        {{"1,085", "1,1"}, ';', {',', true}},
        {{"151.234"}, '\t', {'.', false}},
        {{"1,085"}, ';', {',', false}},
        {{"1,085"}, ',', {'.', false}},
        {{"100"}, ';', {'.', false}},
    };
    // For the guesses: a lone 1,085 with ';' as separator is taken as a decimal comma, but with
    // ',' as separator the point is assumed. 151.234 under tabs keeps the point, and 100, with no
    // mark at all, falls back to the point.
    for (const Style& s : styles) {
        const TQVNumberStyle style = ChooseNumberStyle(s.prices, s.separator);
        EXPECT_EQ(style.decimal, s.style.decimal) << s.prices.front();
        EXPECT_EQ(style.shown, s.style.shown) << s.prices.front();
    }
}

// Times are accepted with or without colons and with one- or two-digit hours. 930 and 09:30 both
// give 9*3600+30*60 = 34200. Fractions of a second are dropped, and an empty or 0 field means
// midnight. 24:00, minute 60, an h separator or seven digits give no value.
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
