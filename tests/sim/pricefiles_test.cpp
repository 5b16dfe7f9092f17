/*
 * Writes the sample price files into a new temporary folder and reads them back through
 * TQVInterfaceText, the price-file source. The written list fixes each file's folder, symbol and
 * extension, daily files in Daily and intraday files in Intraday. For each indexed symbol the test
 * checks the intervals the source offers, how many bars a large request returns and the date of
 * the newest bar. The log hook collects every message so the last loop can reject any line that
 * reports a skipped row, an ambiguous date or a refused file.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/textfile/interfacetext.h"
#include "marketmodel.h"
#include "pricefiles/samplepricefiles.h"

namespace {

// The sample files are read back by the price-file source without a complaint.
TEST(SamplePriceFilesTest, TheSourceReadsEveryFileInItsIntervals) {
    QTemporaryDir folder;
    QString error;
    // Writes files whose newest bar falls at 17:00 on the given day, with seed 1; problems are
    // reported through error.
    const QStringList written = WriteSamplePriceFiles(
        folder.path(), market::SastMinuteFromCivil(2024, 3, 15, 17, 0), 1, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(written,
              (QStringList{"Daily/ALX.csv", "Daily/NMB.csv", "Daily/XAUUSD.txt",
                           "Intraday/EURUSD.csv", "Intraday/KRT.tsv", "Intraday/USDZAR.csv",
                           "Daily/VLD.csv", "Daily/PRL.csv", "Intraday/GBPUSD.csv",
                           "Intraday/USDJPY.csv", "Intraday/AUDUSD.txt", "Intraday/EURGBP.csv"}));

    QStringList logged;
    TQVTextServices services;
    services.folder = folder.path();
    // Each log message is kept as title and text joined by a bar, so the final check can search
    // both.
    services.feed.log = [&logged](const QString& title, const QString& text, int) {
        logged.append(title + '|' + text);
    };
    TQVInterfaceText source(services, nullptr);
    ASSERT_EQ(source.IndexEntries().size(), 12u);
    for (const TQVSymbolEntry& entry : source.IndexEntries()) {
        SCOPED_TRACE(entry.Symbol.toStdString());
        const std::bitset<kIntervalCount> intervals = source.SymbolIntervals(entry);
        const bool daily = entry.Folder == QLatin1String("Daily");
        // Five-minute bars make days and months too.
        EXPECT_TRUE(intervals.test(qviDaily));
        EXPECT_TRUE(intervals.test(qviMonthly));
        // Daily files offer days and months but no 5- or 60-minute bars; intraday files offer all
        // four.
        EXPECT_EQ(intervals.test(qviMin5), !daily);
        EXPECT_EQ(intervals.test(qviMin60), !daily);
        // The request asks for 100000 bars, far more than any file holds, so the count below is
        // everything the file has: 1500 daily bars or 2000 five-minute bars.
        const int handle =
            source.RequestHistory(entry.Folder, entry.Symbol, daily ? qviDaily : qviMin5, 100000);
        EXPECT_EQ(source.GetNumBars(handle), daily ? 1500 : 2000);
        PriceBar newest;
        source.GetBar(handle, 0, newest);
        const QDateTime when = FromBarDateTime(newest.DateTime);
        // The newest bar lies on the day of the write's end minute.
        EXPECT_EQ(when.date(), QDate(2024, 3, 15));
    }
    // No row was skipped, no date could be read two ways, no file was refused.
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains(QLatin1String("skipped")) ||
                     line.contains(QLatin1String("Dates read as")) ||
                     line.contains(QLatin1String("No history")))
            << line.toStdString();
    }
}

}  // namespace
