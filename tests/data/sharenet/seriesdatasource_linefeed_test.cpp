// The series data source on the line feed against the simulator: the history is there when the
// source opens, and live prices extend or rewrite the newest bar.

#include <QScopeGuard>

#include "barvalues.h"
#include "chart/seriesdatasource.h"
#include "data/bardatetext.h"
#include "data/sharenet/snfeedtime.h"
#include "fakes.h"
#include "sharenetfixture.h"
#include "viewrecorder.h"

namespace {

using LineFeedSourceTest = SharenetTest;

TEST_F(LineFeedSourceTest, FillsAtOnceAndFollowsLivePrices) {
    // The prices are stamped just after 10:00, so they are today's when South African clocks
    // show 10:30, whatever the time the test runs at.
    ShiftedWallClock clock;
    clock.SetNowUtc(QDateTime(SouthAfricanToday(), QTime(10, 30), Qt::OffsetFromUTC, 7200));
    Platform::Install(&clock);
    const auto restore = qScopeGuard([] { Platform::Install(static_cast<TickClock*>(nullptr)); });
    qvsim::SimOptions options = Options();
    options.historyEndMinute = TodayAt(9, 0);
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    TQVViewRecorder price;
    TQVViewRecorder volume;
    TQVViewRecorder line;
    TQVSeriesDataSource source(30, {});
    price.Watch(source.Store().PriceView());
    volume.Watch(source.Store().VolumeView());
    line.Watch(source.Store().CloseView());
    source.SetDataInterface(&sn);
    EXPECT_EQ(source.DataSourceType(), qvdsSNFeed);
    source.SetSecuritySource(QStringLiteral("FOREX"));
    source.SetSymbol(QStringLiteral("EURUSD"));
    source.SetInterval(qviMin15);

    // The download completes inside the request: the series are full when OpenSource returns.
    source.OpenSource();
    ASSERT_EQ(source.LastHistory(), 30);
    EXPECT_EQ(price.Count(), 30);
    EXPECT_EQ(source.MaxPos(), 29);
    EXPECT_FALSE(source.Busy());
    EXPECT_EQ(Sim().Web().Requests().back().target,
              "/qs/intra_v2.php?SYMBOL=EURUSD.X&tick=15&EXCH=FOREX&bars=30");

    const int handle = source.FeedHandle();
    const auto newest = [&sn, handle] {
        PriceBar bar;
        sn.GetBar(handle, 0, bar);
        return bar;
    };
    const auto send = [this](const char* value, const char* traded, const char* time) {
        Sim().Feed().SendToAll(PriceLine("FOREX", "EURUSD.X", value, traded, time));
    };
    Wait(1200);  // prices within a second of the history are not applied

    // A price in a later interval opens a new bar: the window moves on by one.
    send("1.50000", "10", "10:00:00");
    ASSERT_TRUE(WaitFor([&source] { return source.LastHistory() == 31; }));
    EXPECT_EQ(price.Xs().front(), 1);
    EXPECT_EQ(price.Xs().back(), 30);
    EXPECT_EQ(price.Last().ohlc, (TQVOhlc{1.5, 1.5, 1.5, 1.5}));
    EXPECT_EQ(price.Last().label, BarDateTimeText(newest().DateTime));
    EXPECT_EQ(volume.Last().ohlc.Close, 10);

    // The same price traded again changes the volume only: the series stay as they are.
    const auto prices = price.Points();
    const auto volumes = volume.Points();
    const int repaints = price.repaints;
    send("1.50000", "5", "10:00:30");
    ASSERT_TRUE(WaitFor([&] { return static_cast<double>(newest().Volume) == 15; }));
    EXPECT_EQ(price.Points(), prices);
    EXPECT_EQ(volume.Points(), volumes);
    EXPECT_EQ(price.repaints, repaints);

    // A new price rewrites the newest bar, volume included.
    send("1.52000", "1", "10:01:00");
    ASSERT_TRUE(WaitFor([&price] { return price.Last().ohlc.Close == 1.52; }));
    EXPECT_EQ(price.Last().ohlc, (TQVOhlc{1.5, 1.52, 1.5, 1.52}));
    EXPECT_EQ(volume.Last().ohlc.Close, 16);
    EXPECT_EQ(line.Last().ohlc.Close, 1.52);
    EXPECT_EQ(price.Count(), 30);
}

}  // namespace
