/*
 * Checks the bar model's fixed tables and date conversions, and how TQVInterfaceData reads a
 * symbol index. Interval names, codes and minutes are compared row by row, and intraday means a
 * positive minute count. Ordinals outside the enum fall back to the default passed in. Date-times
 * are day counts with the time of day as a fraction. A minimal subclass reaches the base's index
 * loader, so the XML rules and the base's neutral defaults are tested without any data feed.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

#include "data/barmodel.h"
#include "data/interfacedata.h"
#include "tempdatahome.h"

TEST(BarModel, IntervalTables) {
    struct Case {
        TQVInterval interval;
        const char* name;
        const char* code;
        int minutes;
    } cases[] = {
        {qviDaily, "Daily", "D", 0},         {qviWeekly, "Weekly", "W", 0},
        {qviMonthly, "Monthly", "M", 0},     {qviBiMonthly, "Bi-Monthly", "B", 0},
        {qviQuarterly, "Quarterly", "Q", 0}, {qviAnnually, "Annualy", "A", 0},
        {qviMin1, "1 Minute", "1", 1},       {qviMin15, "15 Minutes", "15", 15},
        {qviMin60, "60 Minutes", "60", 60},  {qviMin300, "300 Minutes", "300", 300},
    };
    // Intraday is checked as exactly the rows with a positive minute count, so the
    // daily-and-longer rows must keep 0.
    for (const Case& c : cases) {
        EXPECT_EQ(IntervalName(c.interval), QLatin1String(c.name));
        EXPECT_EQ(IntervalShortCode(c.interval), QLatin1String(c.code));
        EXPECT_EQ(IntervalMinutes(c.interval), c.minutes);
        EXPECT_EQ(IsIntradayInterval(c.interval), c.minutes > 0);
    }
    // qviMin60 sits at ordinal 13 and qviMin300 at 17, the last one. Both 18 and -1 are out of
    // range, so the second argument comes back unchanged.
    EXPECT_EQ(static_cast<int>(qviMin60), 13);
    EXPECT_EQ(IntervalFromOrdinal(17, qviDaily), qviMin300);
    EXPECT_EQ(IntervalFromOrdinal(18, qviMin60), qviMin60);
    EXPECT_EQ(IntervalFromOrdinal(-1, qviMin60), qviMin60);
}

TEST(BarModel, DataSourceNames) {
    const char* names[] = {"Sharenet Data Feed", "eSignal Data Feed", "MetaStock Database",
                           "Sharenet DN Database", "No Data Source"};
    for (int i = 0; i < kDataSourceCount; ++i) {
        EXPECT_EQ(DataSourceName(static_cast<TQVDataSource>(i)), QLatin1String(names[i]));
    }
    // The five names cover ordinals 0 to 4, so 5 falls back to the default.
    EXPECT_EQ(DataSourceFromOrdinal(5, qvdsSNFeed), qvdsSNFeed);
}

TEST(BarModel, DateTimesCountDaysFromTheEndOf1899) {
    // Day 0 is 30 December 1899, and the time is a fraction of a day. So 1 January 1900 is day 2,
    // and 6/24 = 0.25 gives 2.25; 10:30 adds 10.5/24 = 0.4375.
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1900, 1, 1, 6, 0, 0), 2.25);
    EXPECT_DOUBLE_EQ(EncodeDateTime(2012, 1, 23, 10, 30, 0), 40931.4375);
    const QDateTime value(QDate(2026, 12, 11), QTime(23, 59, 59, 999));
    // The round trip keeps the last millisecond of a day, so the fraction is precise enough for
    // it.
    EXPECT_EQ(FromBarDateTime(ToBarDateTime(value)), value);
    EXPECT_EQ(FromBarDateTime(40931.4375), QDateTime(QDate(2012, 1, 23), QTime(10, 30)));
}

namespace {

// The base's index reading, reached through the smallest possible interface.
class IndexOnlyInterface : public TQVInterfaceData {
  public:
    IndexOnlyInterface() : TQVInterfaceData(TQVFeedTraits{qvdsSNFeed, {}, {}}, nullptr) {}
    // Wraps LoadIndexFile so a test can load any path.
    void Load(const QString& path) { LoadIndexFile(path); }
    // Do-nothing overrides; these tests never attach a data source or expect entitlement.
    void AttachDataSource(int, TQVBarListener*) override {}
    bool IsEntitled() const override { return false; }
};

}  // namespace

// Only Security elements directly inside the first securities list count, matched without regard
// to case. The stray one before the list, the Other tag, the nested one and the second list are
// all skipped. Attributes are decoded (&amp; becomes &), unknown ones are ignored, and a missing
// Folder reads as an empty string.
TEST(SymbolIndex, ReadsSecuritiesInFileOrderIgnoringCaseAndStrayElements) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SNIndex.xml"));
    WriteFileBytes(path, R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<AnyRoot>
  <Security Folder="JSE" Symbol="STRAY" Name="outside"/>
  <securities>
    <Security Folder="FOREX" Symbol="EURUSD" Name="Euro &amp; Dollar" Extra="x"/>
    <SECURITY Folder="JSE" Symbol="AGL" Name="Anglo"/>
    <Other Folder="X" Symbol="NO"/>
    <Security Symbol="GOLD"><Security Symbol="NESTED"/></Security>
  </securities>
  <Securities><Security Symbol="SECONDLIST"/></Securities>
</AnyRoot>)");
    IndexOnlyInterface index;
    index.Load(path);
    // The load finishes before returning, so the loading flag is already off.
    EXPECT_FALSE(index.IndexLoading());
    ASSERT_EQ(index.IndexEntries().size(), 3u);
    EXPECT_EQ(index.IndexEntries()[0].Folder, QStringLiteral("FOREX"));
    EXPECT_EQ(index.IndexEntries()[0].Name, QStringLiteral("Euro & Dollar"));
    EXPECT_EQ(index.IndexEntries()[1].Symbol, QStringLiteral("AGL"));
    EXPECT_EQ(index.IndexEntries()[2].Symbol, QStringLiteral("GOLD"));
    EXPECT_EQ(index.IndexEntries()[2].Folder, QString());
}

// One interface is reloaded three times. A missing file and a file without a securities list both
// give no entries. An unclosed element throws std::runtime_error and still leaves the flag off and
// the entries empty.
TEST(SymbolIndex, MissingOrEmptyFilesGiveAnEmptyIndexAndBrokenOnesFail) {
    QTemporaryDir dir;
    IndexOnlyInterface index;
    index.Load(dir.filePath(QStringLiteral("missing.xml")));
    EXPECT_TRUE(index.IndexEntries().empty());

    const QString noList = dir.filePath(QStringLiteral("nolist.xml"));
    WriteFileBytes(noList, "<Root><Security Symbol=\"A\"/></Root>");
    index.Load(noList);
    EXPECT_TRUE(index.IndexEntries().empty());

    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    WriteFileBytes(broken, "<Root><Securities><Security Symbol=\"A\"></Root>");
    EXPECT_THROW(index.Load(broken), std::runtime_error);
    EXPECT_FALSE(index.IndexLoading());
    EXPECT_TRUE(index.IndexEntries().empty());
}

// With nothing overridden, the base returns handle 0 and has no history or bars. GetBar wipes the
// caller's whole bar, reserved entries included.
TEST(InterfaceData, BaseOperationsAreNeutral) {
    IndexOnlyInterface base;
    EXPECT_EQ(base.RequestHistory(QStringLiteral("JSE"), QStringLiteral("AGL"), qviDaily, 10), 0);
    EXPECT_FALSE(base.IsHistoryReady(1));
    EXPECT_EQ(base.GetNumBars(1), 0);
    PriceBar bar;
    bar.Close = 12;
    bar.Reserved[35] = 7;
    base.GetBar(1, 0, bar);
    EXPECT_EQ(bar.Close, 0);
    EXPECT_EQ(bar.Reserved[35], 0);
    // After LoadIndex the base reports the index as still loading.
    base.LoadIndex();
    EXPECT_TRUE(base.IndexLoading());
}
