// The line feed against the simulator: log-in, pings, messages, subscriptions, live prices and
// what the service may send that is not quite right.

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTime>

#include "barvalues.h"
#include "data/sharenet/snfeed.h"
#include "data/sharenet/snfeedtime.h"
#include "sharenetfixture.h"

namespace {

using FeedTest = SharenetTest;

// Returns the present South African wall-clock time, moved by the given seconds, in the hh:mm:ss
// form that live price lines carry.
QString SaTimeIn(int seconds = 0) {
    return SouthAfricanNow().addSecs(seconds).time().toString(QStringLiteral("hh:mm:ss"));
}

// The server must first receive @!> and then the log-in line with the user, the password and 5.00.
// SIM0001 is the simulator's first session. The sent-message log masks the password, LOA is the
// only message received, the frame is told Ready at some point, and no box appears.
TEST_F(FeedTest, LogsInAndBecomesEntitled) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    ASSERT_TRUE(sn.IsEntitled());
    EXPECT_TRUE(sn.Entitled());
    EXPECT_EQ(sn.DataSourceKind(), qvdsSNFeed);
    EXPECT_EQ(sn.Feed()->SessionID(), QStringLiteral("SIM0001"));
    EXPECT_EQ(Sim().Feed().ReceivedLines().mid(0, 2),
              QStringList({"@!>", "LOU,trader,s3cret,5.00"}));
    EXPECT_EQ(Logged(QStringLiteral("SNIP")), QStringList({"OK", "127.0.0.1"}));
    EXPECT_TRUE(
        Logged(QStringLiteral("SNFeed")).contains(QStringLiteral("Connecting Socket (127.0.0.1)")));
    EXPECT_EQ(Logged(QStringLiteral("SNFeed Message Sent")),
              QStringList({"LOU,trader,******,5.00"}));
    EXPECT_TRUE(Logged(QStringLiteral("SNFeed Event"))
                    .contains(QStringLiteral("SessionConnected (ErrCode=0)")));
    EXPECT_EQ(Logged(QStringLiteral("SNFeed Message")), QStringList({"LOA"}));
    ASSERT_FALSE(frame_.states[qvdsSNFeed].empty());
    EXPECT_NE(std::find(frame_.states[qvdsSNFeed].begin(), frame_.states[qvdsSNFeed].end(),
                        FeedState::Ready),
              frame_.states[qvdsSNFeed].end());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The interface is built directly and the test waits for the first box, since entitlement never
// comes. After the refusal the socket stays open but the feed is not logged in.
TEST_F(FeedTest, RefusedLogInShowsTheUserAndAMaskedPassword) {
    qvsim::SimOptions options = Options();
    options.faults.refuseLogin = true;
    Start(options);
    interface_ = new TQVInterfaceSNet(Engine().SharenetServices(), &Engine());
    ASSERT_TRUE(WaitFor([this] { return !boxes_.Boxes().empty(); }));
    EXPECT_EQ(boxes_.Texts(), QStringList({"Sharenet Data Feed Login Denied! [trader:******]"}));
    EXPECT_FALSE(interface_->IsEntitled());
    EXPECT_FALSE(interface_->Feed()->IsLoggedIn());
    EXPECT_TRUE(interface_->Feed()->IsConnected());
    EXPECT_EQ(Logged(QStringLiteral("SNFeed Message")), QStringList({"LOD"}));
}

// With pings every 50 ms, the test waits for three answers, and each must carry the session id.
TEST_F(FeedTest, AnswersEveryPingWithTheSessionId) {
    qvsim::SimOptions options = Options();
    options.pingMs = 50;
    Start(options);
    Connect();
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("POK")).size() >= 3; }));
    for (const QString& line : Received(QStringLiteral("POK"))) {
        EXPECT_EQ(line, QStringLiteral("POK,SIM0001"));
    }
}

// The message itself holds a comma, so the box must show everything after the first comma, not one
// field of the line.
TEST_F(FeedTest, ServerMessagesAreShownWhole) {
    qvsim::SimOptions options = Options();
    options.message = QStringLiteral("Markets close early today, at 12:00");
    Start(options);
    Connect();
    ASSERT_TRUE(WaitFor([this] { return !boxes_.Boxes().empty(); }));
    EXPECT_EQ(boxes_.Texts(),
              QStringList({"Sharenet Message: Markets close early today, at 12:00"}));
    EXPECT_EQ(Logged(QStringLiteral("SNFeed Message")).last(),
              QStringLiteral("MSG=Sharenet Message: Markets close early today, at 12:00"));
}

// The box callback keeps events running for 500 ms while the box is up. With 50 ms pings, at least
// three answers must go out in that time, and the connection must survive. answeredDuringBox
// starts at -1 so that the wait can tell the callback has run.
TEST_F(FeedTest, PingsAreAnsweredWhileAServerMessageIsOnScreen) {
    qvsim::SimOptions options = Options();
    options.message = QStringLiteral("Maintenance tonight");
    options.pingMs = 50;
    Start(options);
    qsizetype answeredDuringBox = -1;
    boxes_.onShow = [this, &answeredDuringBox](const RecordingMessageBoxes::Shown&) {
        // The user reads the box for a while.
        const qsizetype before = Received(QStringLiteral("POK")).size();
        Wait(500);
        answeredDuringBox = Received(QStringLiteral("POK")).size() - before;
    };
    Connect();
    ASSERT_TRUE(WaitFor([&] { return answeredDuringBox >= 0; }));
    EXPECT_GE(answeredDuringBox, 3);
    EXPECT_TRUE(interface_->Feed()->IsConnected());
}

// Three more messages are sent from inside the first box only. Each callback waits with events
// running, so a nested box would push open above 1. mostOpen staying 1 and the texts keeping their
// order show that the boxes are queued.
TEST_F(FeedTest, ABurstOfMessagesIsShownOneBoxAtATime) {
    Start();
    Connect();
    int open = 0;
    int mostOpen = 0;
    boxes_.onShow = [&](const RecordingMessageBoxes::Shown&) {
        ++open;
        mostOpen = std::max(mostOpen, open);
        if (boxes_.Boxes().size() == 1) {
            // More messages arrive while the user reads the first.
            for (const char* text : {"two", "three", "four"}) {
                Sim().Feed().SendToAll(QByteArray("MSG,") + text);
            }
        }
        Wait(200);
        --open;
    };
    Sim().Feed().SendToAll("MSG,one");
    ASSERT_TRUE(WaitFor([this] { return boxes_.Boxes().size() == 4; }));
    Wait(100);
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(boxes_.Texts(), QStringList({"Sharenet Message: one", "Sharenet Message: two",
                                           "Sharenet Message: three", "Sharenet Message: four"}));
}

// A 5000-character message is cut to kLongestMessage characters and marked with [...].
TEST_F(FeedTest, AnOverlongMessageIsCutForItsBox) {
    Start();
    Connect();
    Sim().Feed().SendToAll("MSG," + QByteArray(5000, 'm'));
    ASSERT_TRUE(WaitFor([this] { return !boxes_.Boxes().empty(); }));
    EXPECT_EQ(boxes_.Texts().front(), QStringLiteral("Sharenet Message: ") +
                                          QString(TQVSNetFeed::kLongestMessage, u'm') +
                                          QStringLiteral(" [...]"));
}

// The second request names the market and symbol in lower case yet shares the first subscription,
// so matching ignores case. Releasing the first handle empties it but keeps the subscription for
// the second. Releasing the last handle sends one UGP, and a repeated release changes nothing.
TEST_F(FeedTest, SubscribesOncePerSymbolAndUnsubscribesWithTheLastHandle) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    const int first =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("EURUSD"), qviMin15, 50);
    const int second =
        sn.RequestHistory(QStringLiteral("forex"), QStringLiteral("eurusd"), qviDaily, 20);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(sn.GetNumBars(first), 50);
    EXPECT_EQ(sn.GetNumBars(second), 20);
    EXPECT_EQ(sn.Feed()->SubscriptionCount(), 1);
    ASSERT_TRUE(WaitFor([this] { return Sim().Feed().Subscriptions().size() == 1; }));
    EXPECT_EQ(Received(QStringLiteral("SGP")), QStringList({"SGP,SIM0001,JSE,EURUSD.X"}));

    sn.ReleaseFeed(first);
    EXPECT_EQ(sn.Feed()->SubscriptionCount(), 1);
    EXPECT_EQ(sn.GetNumBars(first), 0);
    EXPECT_EQ(sn.GetNumBars(second), 20);
    sn.ReleaseFeed(second);
    sn.ReleaseFeed(second);  // a second release does nothing
    EXPECT_EQ(sn.Feed()->SubscriptionCount(), 0);
    EXPECT_EQ(sn.Feed()->HandleCount(), 0);
    ASSERT_TRUE(WaitFor([this] { return !Received(QStringLiteral("UGP")).isEmpty(); }));
    EXPECT_EQ(Received(QStringLiteral("UGP")), QStringList({"UGP,SIM0001,JSE,EURUSD.X"}));
    EXPECT_EQ(Received(QStringLiteral("SGP")).size(), 1);
}

// Installs a clock that reads 10:30 South African time today (offset 7200 s, UTC+2). The scope
// guard takes the clock out again even when an ASSERT ends the test. The history ends at 09:00, so
// prices from 10:00 fall after it.
TEST_F(FeedTest, LivePricesBuildBarsAtIntervalBoundaries) {
    // The prices are stamped between 10:00 and 10:50, so they are today's when South African
    // clocks show 10:30.
    ShiftedWallClock clock;
    const QDate saToday = SouthAfricanToday();
    clock.SetNowUtc(QDateTime(saToday, QTime(10, 30), Qt::OffsetFromUTC, 7200));
    Platform::Install(&clock);
    const auto restore = qScopeGuard([] { Platform::Install(static_cast<TickClock*>(nullptr)); });
    qvsim::SimOptions options = Options();
    options.historyEndMinute = TodayAt(9, 0);
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const int handle =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("EURUSD"), qviMin15, 30);
    ASSERT_EQ(handle, 1);
    RecordingListener listener;
    sn.AttachDataSource(handle, &listener);
    const int loaded = sn.GetNumBars(handle);
    ASSERT_GT(loaded, 0);
    const QDate today = saToday;
    const auto send = [this](const char* price, const char* volume, const char* time) {
        Sim().Feed().SendToAll(PriceLine("FOREX", "EURUSD.X", price, volume, time));
    };
    const auto newest = [&sn, handle] {
        PriceBar bar;
        sn.GetBar(handle, 0, bar);
        return bar;
    };

    // Within a second of the history, live prices are not applied yet.
    send("1.40000", "1", "10:00:00");
    // No telling comes within 300 ms; the further 900 ms takes the test past the first second.
    Wait(300);
    EXPECT_TRUE(listener.changed.empty());
    Wait(900);

    struct Step {
        const char* price;
        const char* volume;
        const char* time;
        QTime barStart;
        double high;
        double volumeSoFar;
    };
    // Both 10:00:00 and 10:14:59 fall in the 10:00 bar, building a high of 1.51 and a volume of 10
    // + 5 = 15. 10:15:00 opens the 10:15 bar afresh with volume 7. 10:47:00 opens the 10:45 bar
    // with no 10:30 bar between, so three bars are added in all.
    const Step steps[] = {
        {"1.50000", "10", "10:00:00", QTime(10, 0), 1.5, 10},
        {"1.51000", "5", "10:14:59", QTime(10, 0), 1.51, 15},
        {"1.49000", "7", "10:15:00", QTime(10, 15), 1.49, 7},
        {"1.48000", "2", "10:47:00", QTime(10, 45), 1.48, 2},
    };
    for (const Step& step : steps) {
        const size_t before = listener.changed.size();
        send(step.price, step.volume, step.time);
        ASSERT_TRUE(WaitFor([&] { return listener.changed.size() > before; })) << step.time;
        EXPECT_EQ(listener.changed.back(), handle);
        const PriceBar bar = newest();
        EXPECT_EQ(FromBarDateTime(bar.DateTime), QDateTime(today, step.barStart)) << step.time;
        EXPECT_EQ(static_cast<double>(bar.High), step.high) << step.time;
        EXPECT_EQ(static_cast<double>(bar.Volume), step.volumeSoFar) << step.time;
    }
    EXPECT_EQ(sn.GetNumBars(handle), loaded + 3);

    // An older price is ignored.
    send("9.00000", "1", "10:30:00");
    // The older price is sent first, so once the 1.47 close shows, the 9.0 line has been handled.
    // The high staying 1.48 and the unchanged count prove that line was dropped.
    send("1.47000", "1", "10:50:00");
    ASSERT_TRUE(WaitFor([&] { return static_cast<double>(newest().Close) == 1.47; }));
    EXPECT_EQ(static_cast<double>(newest().High), 1.48);
    EXPECT_EQ(sn.GetNumBars(handle), loaded + 3);
}

TEST_F(FeedTest, HeartbeatsAddFlatBarsOnQuietMarkets) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    const int handle =
        sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), qviMin15, 20);
    RecordingListener listener;
    sn.AttachDataSource(handle, &listener);
    PriceBar last;
    sn.GetBar(handle, 0, last);
    // The wait passes the first second after the history, when live records are not applied yet.
    Wait(1200);
    // The server's ping is both answered with POK and taken as a heartbeat that appends one flat
    // bar.
    Sim().Feed().SendToAll("PIN");
    ASSERT_TRUE(WaitFor([&] { return !listener.changed.empty(); }));
    ASSERT_TRUE(WaitFor([this] { return !Received(QStringLiteral("POK")).isEmpty(); }));
    EXPECT_EQ(Received(QStringLiteral("POK")), QStringList({"POK,SIM0001"}));
    ASSERT_EQ(sn.GetNumBars(handle), 21);
    PriceBar flat;
    sn.GetBar(handle, 0, flat);
    EXPECT_EQ(static_cast<double>(flat.Open), static_cast<double>(last.Close));
    EXPECT_EQ(static_cast<double>(flat.Close), static_cast<double>(last.Close));
    EXPECT_EQ(static_cast<double>(flat.Volume), 0);
    // The flat bar is the one the present moment falls in, on the grid of the history's bars.
    const qint64 start = FromBarDateTime(flat.DateTime).toMSecsSinceEpoch();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    EXPECT_LE(start, now);
    // The bar must contain the present moment, with 5 s allowed for the delay before this check,
    // and lie a whole number of 15-minute steps from the last history bar.
    EXPECT_GT(start + 15 * 60000, now - 5000);
    EXPECT_EQ((start - FromBarDateTime(last.DateTime).toMSecsSinceEpoch()) % (15 * 60000), 0);
    // A second heartbeat in the same bar changes nothing.
    Sim().Feed().SendToAll("PIN");
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("POK")).size() == 2; }));
    Wait(100);
    EXPECT_EQ(listener.changed.size(), 1u);
}

// The history ends at midnight today, so prices stamped with the present South African time fall
// after it.
TEST_F(FeedTest, LongMalformedAndMisdatedLinesDoNoHarm) {
    qvsim::SimOptions options = Options();
    options.historyEndMinute = TodayAt(0, 0);
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const int handle =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("USDJPY"), qviMin15, 20);
    RecordingListener listener;
    sn.AttachDataSource(handle, &listener);
    Wait(1200);
    const auto close = [&sn, handle] {
        PriceBar bar;
        sn.GetBar(handle, 0, bar);
        return static_cast<double>(bar.Close);
    };
    const QString now = SaTimeIn();

    // Over 255 bytes with the time at the end: it must arrive whole to be applied.
    Sim().Feed().SendToAll(
        PriceLine("FOREX", "USDJPY.X", "150.123", "1", now, QByteArray(400, 'P')));
    ASSERT_TRUE(WaitFor([&] { return close() == 150.123; }));

    // Garbage of every kind, a price with a date for a time, and a line beyond any sense of
    // length: none of them moves the bars.
    for (const QByteArray& line :
         {QByteArray(), QByteArray(",,,,"), QByteArray("RGP"), QByteArray("RGP,,,,,,,,,,,,,"),
          QByteArray("RGP,FOREX,USDJPY.X,abc,1,1,xyz,1,1,0,0,1,") + now.toLatin1(),
          QByteArray("\x01\x02\x7f binary", 11),
          PriceLine("FOREX", "USDJPY.X", "151.000", "1", QStringLiteral("2012/01/23")),
          PriceLine("FOREX", "USDJPY.X", "152.000", "1", now, QByteArray(70000, 'P'))}) {
        // The lines cover empty fields, a bare RGP, letters in numeric fields, control bytes and a
        // date where the time belongs. The explicit length of 11 takes in the terminating NUL, so
        // a zero byte is sent too.
        Sim().Feed().SendToAll(line);
    }
    Sim().Feed().SendToAll(PriceLine("FOREX", "USDJPY.X", "150.456", "1", now));
    ASSERT_TRUE(WaitFor([&] { return close() == 150.456; }));
    // Two tellings, one for each valid price, show that no other line notified the listener, and
    // only one line was logged as discarded.
    EXPECT_EQ(listener.changed.size(), 2u);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(Logged(QStringLiteral("SNFeed")).filter(QStringLiteral("discarded")).size(), 1);
    EXPECT_TRUE(sn.IsEntitled());
}

// A 1 MiB line arrives over many socket reads. It must be dropped with a single discard entry, not
// one per read, and the price after it must still apply.
TEST_F(FeedTest, ALineOfAMegabyteIsDroppedWithOneLogEntry) {
    qvsim::SimOptions options = Options();
    options.historyEndMinute = TodayAt(0, 0);
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const int handle =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("USDJPY"), qviMin15, 20);
    Wait(1200);
    // Far more than the socket holds at a time: it arrives in many reads.
    Sim().Feed().SendToAll("RGP," + QByteArray(1024 * 1024, 'Z'));
    Sim().Feed().SendToAll(PriceLine("FOREX", "USDJPY.X", "150.789", "1", SaTimeIn()));
    ASSERT_TRUE(WaitFor([&] {
        PriceBar bar;
        sn.GetBar(handle, 0, bar);
        return static_cast<double>(bar.Close) == 150.789;
    }));
    EXPECT_EQ(Logged(QStringLiteral("SNFeed")).filter(QStringLiteral("discarded")).size(), 1);
    EXPECT_TRUE(sn.IsEntitled());
}

// The simulator's own fault streams run at rate 50 beside real prices on 1-minute bars. 20
// tellings must get through, with the feed entitled, no box shown and exactly one subscription
// sent.
TEST_F(FeedTest, SimulatorFaultStreamsLeaveTheFeedWorking) {
    qvsim::SimOptions options = Options();
    options.historyEndMinute = TodayAt(0, 0);
    options.rate = 50;
    options.faults.malformedLines = true;
    options.faults.longLines = true;
    options.faults.dateInTime = true;
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const int handle =
        sn.RequestHistory(QStringLiteral("SPOT"), QStringLiteral("XAUUSD"), qviMin1, 20);
    RecordingListener listener;
    sn.AttachDataSource(handle, &listener);
    ASSERT_TRUE(WaitFor([&] { return listener.changed.size() >= 20; }));
    EXPECT_TRUE(sn.IsEntitled());
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(Received(QStringLiteral("SGP")), QStringList({"SGP,SIM0001,JSE,XAUUSD.X"}));
}

// Reconnect closes the old session and opens a new one, so entitlement drops at once and then
// returns. The old session unsubscribes both symbols and logs off, and its handles lose their
// bars.
TEST_F(FeedTest, ReconnectStartsAFreshFeedWhoseHandlesCarryOn) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    EXPECT_EQ(sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("KRT"), qviDaily, 10), 1);
    const int old = sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("NMB"), qviDaily, 10);
    EXPECT_EQ(old, 2);
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("SGP")).size() == 2; }));

    sn.Reconnect();
    EXPECT_FALSE(sn.IsEntitled());
    ASSERT_TRUE(WaitFor([&sn] { return sn.IsEntitled(); }));
    EXPECT_EQ(Logged(QStringLiteral("SN Reconnect")), QStringList({"Close", "OK"}));
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("LOF")).size() == 1; }));
    EXPECT_EQ(Received(QStringLiteral("UGP")),
              QStringList({"UGP,SIM0001,JSE,KRT", "UGP,SIM0001,JSE,NMB"}));
    EXPECT_EQ(Received(QStringLiteral("LOF")), QStringList({"LOF,SIM0001"}));
    EXPECT_EQ(sn.GetNumBars(old), 0);
    EXPECT_FALSE(sn.IsHistoryReady(old));
    // A chart that reloads releases its old handle: that must never be a handle of the new
    // feed, so the new feed's handles follow the old ones.
    const int renewed =
        sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("KRT"), qviDaily, 10);
    // The new feed numbers its handles on from 3, so releasing the stale handles 1 and 2 leaves
    // the renewed 10-bar history in place.
    EXPECT_EQ(renewed, 3);
    sn.ReleaseFeed(1);
    sn.ReleaseFeed(old);
    EXPECT_EQ(sn.GetNumBars(renewed), 10);
    EXPECT_EQ(sn.Feed()->SessionID(), QStringLiteral("SIM0002"));
}

TEST_F(FeedTest, KeepAliveTimeoutMarksTheFeedFailedAndTheEngineReconnects) {
    // The keep-alive interval is static. At 400 ms, with the server sending no pings, the feed
    // times out. The engine owns this interface, so its reconnect procedure can replace the feed.
    TQVSNetFeed::SetKeepAliveInterval(400);
    qvsim::SimOptions options = Options();
    options.faults.noPing = true;
    Start(options);
    // The engine owns the interface here: its reconnect procedure replaces the feed.
    Engine().SetSNActive(true);
    interface_ = qobject_cast<TQVInterfaceSNet*>(Engine().SNInterface());
    ASSERT_TRUE(interface_);
    TQVInterfaceSNet& sn = *interface_;
    ASSERT_TRUE(sn.IsEntitled());
    ASSERT_EQ(sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("KRT"), qviDaily, 5), 1);
    ASSERT_EQ(sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("VLD"), qviDaily, 5), 2);
    // Waits for two SN Reconnect entries, then restores the default interval.
    ASSERT_TRUE(WaitFor([this] { return Logged(QStringLiteral("SN Reconnect")).size() >= 2; }));
    TQVSNetFeed::SetKeepAliveInterval(60000);
    EXPECT_EQ(
        Logged(QStringLiteral("SNFeed Event")).filter(QStringLiteral("Connection Timeout")).size(),
        1);
    EXPECT_NE(std::find(frame_.states[qvdsSNFeed].begin(), frame_.states[qvdsSNFeed].end(),
                        FeedState::Failed),
              frame_.states[qvdsSNFeed].end());
    ASSERT_TRUE(WaitFor([&sn] { return sn.IsEntitled(); }));
    EXPECT_EQ(sn.Feed()->SessionID(), QStringLiteral("SIM0002"));
    // Handle 2 of the lost session holds no bars, and the new session numbers on from 3.
    EXPECT_EQ(sn.GetNumBars(2), 0);
    EXPECT_EQ(sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("VLD"), qviDaily, 5), 3);
    EXPECT_EQ(sn.GetNumBars(3), 5);
    // The silent session was taken for lost: its socket is closed without a log-off.
    EXPECT_TRUE(WaitFor([this] { return Sim().Feed().SessionCount() == 1; }));
    EXPECT_TRUE(Received(QStringLiteral("LOF")).isEmpty());
}

TEST_F(FeedTest, ASessionClosedByTheServerRecovers) {
    Start();
    Engine().SetSNActive(true);
    interface_ = qobject_cast<TQVInterfaceSNet*>(Engine().SNInterface());
    ASSERT_TRUE(interface_ && interface_->IsEntitled());
    TQVInterfaceSNet& sn = *interface_;
    ASSERT_EQ(sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("KRT"), qviDaily, 5), 1);
    // Cleared once the feed is up, the states hold only what follows the server dropping the
    // session.
    frame_.states[qvdsSNFeed].clear();

    Sim().Feed().DropAll();
    ASSERT_TRUE(WaitFor([this] {
        return Logged(QStringLiteral("SNFeed Event"))
            .contains(QStringLiteral("SessionClosed (ErrCode=0)"));
    }));
    // The light says so at once, before anything is tried.
    EXPECT_EQ(frame_.states[qvdsSNFeed], std::vector{FeedState::Failed});
    EXPECT_TRUE(Logged(QStringLiteral("Sharenet Data Feed Reconnect")).isEmpty());

    // Recovery ends when the frame is told to reload the Sharenet feed, within 10 s. Entitlement
    // is logged Yes for the first session and again for the recovered one.
    ASSERT_TRUE(WaitFor([this] { return !frame_.reloaded.empty(); }, 10000));
    EXPECT_EQ(frame_.reloaded, std::vector{qvdsSNFeed});
    EXPECT_TRUE(sn.IsEntitled());
    EXPECT_EQ(sn.Feed()->SessionID(), QStringLiteral("SIM0002"));
    EXPECT_EQ(Logged(QStringLiteral("Sharenet Data Feed Reconnect")),
              QStringList({"Attempt 1 after 1 s"}));
    EXPECT_EQ(Logged(QStringLiteral("Sharenet Data Feed Entitled")), QStringList({"Yes", "Yes"}));
    // begin() + 1 skips the Failed state recorded when the session closed, so Ready must come
    // after it.
    EXPECT_NE(std::find(frame_.states[qvdsSNFeed].begin() + 1, frame_.states[qvdsSNFeed].end(),
                        FeedState::Ready),
              frame_.states[qvdsSNFeed].end());
    // A chart that requests now is subscribed on the new session.
    EXPECT_EQ(sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("VLD"), qviDaily, 5), 2);
    EXPECT_TRUE(WaitFor(
        [this] { return Received(QStringLiteral("SGP")).contains("SGP,SIM0002,JSE,VLD"); }));
}

TEST_F(FeedTest, ALogInWithoutASessionFailsAndIsRetried) {
    Start();
    Engine().SetSNActive(true);
    interface_ = qobject_cast<TQVInterfaceSNet*>(Engine().SNInterface());
    ASSERT_TRUE(interface_ && interface_->IsEntitled());
    TQVInterfaceSNet& sn = *interface_;

    // A bare LOA without a session id, sent while logged in, counts as a failed log-in and leads
    // to the same single retry after 1 s, on a fresh session.
    Sim().Feed().SendToAll("LOA");
    ASSERT_TRUE(WaitFor([this] { return !frame_.reloaded.empty(); }, 10000));
    EXPECT_TRUE(Logged(QStringLiteral("SNFeed Message"))
                    .contains(QStringLiteral("LOA without a session: log-in failed")));
    EXPECT_TRUE(sn.IsEntitled());
    EXPECT_EQ(sn.Feed()->SessionID(), QStringLiteral("SIM0002"));
    EXPECT_EQ(Logged(QStringLiteral("Sharenet Data Feed Reconnect")),
              QStringList({"Attempt 1 after 1 s"}));
}

TEST_F(FeedTest, EveryPriceReachesTheBarsAndRtdOfTheSettingsOnlySpacesTheTellings) {
    qvsim::SimOptions options = Options();
    options.historyEndMinute = TodayAt(0, 0);
    Start(options);
    // The engine brings the feed up from the user's settings at start-up, RTD included.
    ASSERT_TRUE(ConnectFromSettings(1000));
    ASSERT_EQ(Engine().RTDValue(), 1000);
    TQVInterfaceSNet& sn = *interface_;
    const int handle =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("EURGBP"), qviMin15, 10);
    RecordingListener listener;
    sn.AttachDataSource(handle, &listener);
    Wait(1200);
    const auto newest = [&sn, handle] {
        PriceBar bar;
        sn.GetBar(handle, 0, bar);
        return BarValues(bar);
    };

    Sim().Feed().SendToAll(PriceLine("FOREX", "EURGBP", "0.86000", "1", SaTimeIn()));
    ASSERT_TRUE(WaitFor([&] { return listener.changed.size() == 1; }));
    QElapsedTimer sinceTold;
    sinceTold.start();
    // Two more prices within the second: both reach the bar at once, the telling waits.
    Sim().Feed().SendToAll(PriceLine("FOREX", "EURGBP", "0.99000", "2", SaTimeIn()));
    Sim().Feed().SendToAll(PriceLine("FOREX", "EURGBP", "0.87000", "4", SaTimeIn()));
    // Both later prices reach the bar at once, with close 0.87 and high 0.99, while the listener
    // has still been told only once.
    ASSERT_TRUE(WaitFor([&] { return newest().close == 0.87; }));
    EXPECT_EQ(newest().high, 0.99);
    EXPECT_EQ(listener.changed.size(), 1u);
    // One trailing telling, a second after the first.
    ASSERT_TRUE(WaitFor([&] { return listener.changed.size() == 2; }, 3000));
    // The trailing telling comes at least 900 ms after the first, and 1.2 s more without a third
    // shows the burst was told twice in all.
    EXPECT_GE(sinceTold.elapsed(), 900);
    Wait(1200);
    EXPECT_EQ(listener.changed, (std::vector<int>{handle, handle}));
}

TEST_F(FeedTest, UnreachableFeedHostIsReportedAsFailed) {
    // The test notes the feed port and replaces the simulator. vendor.ini then points the feed at
    // the old port, where nothing listens, and the web server at the new simulator. The engine is
    // rebuilt after the file is written, and the interface is created directly, since entitlement
    // cannot come.
    Start();
    // Nothing listens on the feed port any more.
    const quint16 port = Sim().FeedPort();
    sim_.reset();
    sim_ = std::make_unique<LoopbackSimulator>(Options());
    ASSERT_TRUE(sim_->Started());
    WriteFileBytes(
        home_.DataPath() + QStringLiteral("/vendor.ini"),
        QStringLiteral("[Sharenet]\nFeedHost1=127.0.0.1\nFeedPort=%1\nWebServer=127.0.0.1:%2\n")
            .arg(port)
            .arg(Sim().HttpPort())
            .toUtf8());
    engine_.reset();
    engine_ = std::make_unique<TQVEngine>();
    engine_->SetMainFrame(&frame_);
    interface_ = new TQVInterfaceSNet(engine_->SharenetServices(), engine_.get());
    ASSERT_TRUE(WaitFor([this] {
        return Logged(QStringLiteral("SNFeed Event")).contains(QStringLiteral("SocketError"));
    }));
    EXPECT_FALSE(interface_->IsEntitled());
    EXPECT_EQ(frame_.states[qvdsSNFeed].back(), FeedState::Failed);
}

}  // namespace
