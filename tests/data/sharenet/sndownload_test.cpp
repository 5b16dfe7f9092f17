// History downloads from the simulator's web server: parsing, the cache, and the failures the
// user is told about.

#include <QDir>
#include <QTimer>
#include <QUrlQuery>

#include "barvalues.h"
#include "data/sharenet/snfeed.h"
#include "data/sharenet/snsecurity.h"
#include "sharenetfixture.h"

namespace {

using DownloadTest = SharenetTest;

// Reads one bar into a default-constructed PriceBar. For an index outside the history or an
// unknown handle, the tests expect BarValues{}, which holds only if GetBar then leaves the bar as
// it was.
BarValues Values(TQVInterfaceSNet& sn, int handle, int index) {
    PriceBar bar;
    sn.GetBar(handle, index, bar);
    return BarValues(bar);
}

// Index 0 is the newest bar and -99 the oldest of 100, while the model's vector runs oldest first,
// so an index maps to model[99 + index]. The match needs the simulator's default history to end at
// 10:30 on 23 January 2012, South African time.
TEST_F(DownloadTest, IntradayHistoryHoldsTheModelsBars) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    const int handle =
        sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), qviMin15, 100);
    // A fresh connection hands out handle 1 first.
    ASSERT_EQ(handle, 1);
    EXPECT_TRUE(sn.IsHistoryReady(handle));
    ASSERT_EQ(sn.GetNumBars(handle), 100);

    const market::Instrument& alx = *Sim().Model().Find("JSE", "ALX");
    const std::vector<market::Bar> model = Sim().Model().History(
        alx, market::BarKind::Minutes, 15, 100, market::SastMinuteFromCivil(2012, 1, 23, 10, 30));
    for (int index = -99; index <= 0; ++index) {
        EXPECT_EQ(Values(sn, handle, index), ModelBar(model[static_cast<size_t>(99 + index)]))
            << index;
    }
    // One past the newest bar, one before the oldest, and a handle never issued all read as an
    // empty bar.
    EXPECT_EQ(Values(sn, handle, 1), BarValues{});
    EXPECT_EQ(Values(sn, handle, -100), BarValues{});
    EXPECT_EQ(Values(sn, 7, 0), BarValues{});

    // The server must see tick carry the bar minutes and bars carry the count asked for; the
    // headers are compared exactly.
    const qvsim::HttpRequestRecord& request = Sim().Web().Requests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/qs/intra_v2.php?SYMBOL=ALX&tick=15&EXCH=JSE&bars=100");
    EXPECT_EQ(request.headers.value("user-agent"), "Mozilla/4.0 (compatible; ICS)");
    EXPECT_EQ(request.headers.value("accept"),
              "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");

    // The log is compared as a whole list, so any added, dropped or reordered SNHistory line fails
    // here.
    const QStringList logged = Logged(QStringLiteral("SNHistory"));
    EXPECT_EQ(logged, QStringList({"HistOK=Yes", "Received OK", "HistOK=Yes", "History Records=100",
                                   "NumRecs=100", "DataCount=100", "History Active"}));
    // The cache folder was made, and the transient files are gone.
    const QDir cache(Engine().DataPath() + QStringLiteral("/SNCache"));
    EXPECT_TRUE(cache.exists());
    EXPECT_TRUE(cache.entryList(QDir::Files).isEmpty());
}

// Every calendar request sends tick=0 and the symbol with .X added. The rows asked of the server
// differ from the bars wanted: 30 for 30 daily bars, 50 for 10 weekly bars (five per week) and 138
// for 6 monthly bars (23 per month). The rows are then joined into the longer bars.
TEST_F(DownloadTest, CalendarHistoriesKeepTheirDatesAndWeeksAndMonthsAreJoined) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    const market::Instrument& pair = *Sim().Model().Find("FOREX", "EURUSD");
    const qint64 end = market::SastMinuteFromCivil(2012, 1, 23, 10, 30);
    struct Case {
        TQVInterval interval;
        market::BarKind kind;
        int bars;
        const char* query;
    };
    const Case cases[] = {
        {qviDaily, market::BarKind::Daily, 30, "SYMBOL=EURUSD.X&tick=0&EXCH=FOREX&bars=30"},
        {qviWeekly, market::BarKind::Weekly, 10, "SYMBOL=EURUSD.X&tick=0&EXCH=FOREX&bars=50"},
        {qviMonthly, market::BarKind::Monthly, 6, "SYMBOL=EURUSD.X&tick=0&EXCH=FOREX&bars=138"},
    };
    for (const Case& c : cases) {
        const int handle = sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("EURUSD"),
                                             c.interval, c.bars);
        EXPECT_EQ(Sim().Web().Requests().back().query.toString(QUrl::FullyEncoded),
                  QString::fromLatin1(c.query));
        ASSERT_EQ(sn.GetNumBars(handle), c.bars) << c.query;
        const std::vector<market::Bar> model = Sim().Model().History(pair, c.kind, 0, c.bars, end);
        for (int i = 0; i < c.bars; ++i) {
            // i runs oldest first, so i - bars + 1 maps 0 to the oldest index and bars - 1 to
            // index 0.
            EXPECT_EQ(Values(sn, handle, i - c.bars + 1), ModelBar(model[static_cast<size_t>(i)]))
                << c.query << ' ' << i;
        }
    }
}

// The zone is set after connecting but before the request, and the bars are read in it. Finding
// both 08:00 on the 23rd and 09:00 on the 26th shows that each bar takes the London offset of its
// own date.
TEST_F(DownloadTest, HistoryAcrossADaylightSavingChangeKeepsItsHours) {
    qvsim::SimOptions options = Options();
    options.historyEndMinute = market::SastMinuteFromCivil(2012, 3, 27, 10, 0);
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const ScopedTimeZone london("Europe/London");
    const int handle =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("GBPUSD"), qviMin60, 100);
    ASSERT_EQ(sn.GetNumBars(handle), 100);
    QStringList times;
    for (int index = -99; index <= 0; ++index) {
        PriceBar bar;
        sn.GetBar(handle, index, bar);
        times.append(FromBarDateTime(bar.DateTime).toString(QStringLiteral("dd hh:mm")));
    }
    // 10:00 in South Africa is 08:00 in London before the change of 25 March and 09:00 after.
    EXPECT_TRUE(times.contains(QStringLiteral("23 08:00")));
    EXPECT_TRUE(times.contains(QStringLiteral("26 09:00")));
    EXPECT_EQ(times.last(), QStringLiteral("27 09:00"));
    // Friday's last bar (23:00 in South Africa) and Monday's first (00:00).
    EXPECT_EQ(times.filter(QStringLiteral("23 ")).last(), QStringLiteral("23 21:00"));
    EXPECT_EQ(times.filter(QStringLiteral("25 ")), QStringList({"25 23:00"}));
}

// The simulator answers with this HTTP status; the box and logged fields are the texts expected in
// the message box and in the SNHistory log.
struct HttpErrorCase {
    int status;
    const char* box;
    const char* logged;
};

class DownloadHttpErrorTest : public SharenetTest,
                              public ::testing::WithParamInterface<HttpErrorCase> {};

// An HTTP error still yields handle 1, with no history and zero bars. The wait gives the feed time
// to send a subscription; none arrives, and no file stays in the cache.
TEST_P(DownloadHttpErrorTest, ShowsTheStatusAndKeepsAHandleWithoutHistory) {
    const HttpErrorCase& c = GetParam();
    qvsim::SimOptions options = Options();
    options.faults.historyStatus = c.status;
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const int handle = sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), qviMin5, 10);
    EXPECT_EQ(handle, 1);
    EXPECT_FALSE(sn.IsHistoryReady(handle));
    EXPECT_EQ(sn.GetNumBars(handle), 0);
    EXPECT_EQ(boxes_.Texts(), QStringList({QString::fromLatin1(c.box)}));
    EXPECT_TRUE(Logged(QStringLiteral("SNHistory")).contains(QString::fromLatin1(c.logged)));
    Wait(100);
    EXPECT_TRUE(Received(QStringLiteral("SGP")).isEmpty());
    EXPECT_TRUE(
        QDir(Engine().DataPath() + QStringLiteral("/SNCache")).entryList(QDir::Files).isEmpty());
    // Releasing the handle removes its subscription too, although it never got its symbol.
    sn.ReleaseFeed(handle);
    EXPECT_EQ(sn.Feed()->SubscriptionCount(), 0);
    EXPECT_EQ(sn.Feed()->HandleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, DownloadHttpErrorTest,
    ::testing::Values(HttpErrorCase{404, "Sharenet History Request Failed! : 404 Not Found",
                                    "HTTP Request FAILED! - 404 Not Found"},
                      HttpErrorCase{500,
                                    "Sharenet History Request Failed! : 500 Internal Server Error",
                                    "HTTP Request FAILED! - 500 Internal Server Error"},
                      HttpErrorCase{503,
                                    "Sharenet History Request Failed! : 503 Service Unavailable",
                                    "HTTP Request FAILED! - 503 Service Unavailable"}));

// A truncated answer makes RequestHistory return 0 and keep neither a subscription nor a handle,
// unlike an HTTP error. Handle 1 is still used up, so the next request gets 2. The fault is
// switched off on the running simulator through Faults().
TEST_F(DownloadTest, TruncatedAnswerFailsTheRequestAndLeavesNoRecords) {
    qvsim::SimOptions options = Options();
    options.faults.truncateCsv = true;
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    EXPECT_EQ(sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), qviMin5, 500), 0);
    EXPECT_EQ(boxes_.Texts(), QStringList({"Error retrieving data history from Sharenet!"}));
    const QStringList logged = Logged(QStringLiteral("SNHistory"));
    EXPECT_TRUE(logged.contains(QStringLiteral("HTTP Request Exception")));
    EXPECT_TRUE(logged.contains(QStringLiteral("RequestHistory Exception!")));
    EXPECT_EQ(sn.Feed()->SubscriptionCount(), 0);
    EXPECT_EQ(sn.Feed()->HandleCount(), 0);
    // The next request gets the next handle.
    Sim().Faults().truncateCsv = false;
    EXPECT_EQ(sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), qviMin5, 10), 2);
}

TEST_F(DownloadTest, HistoryCutOffWithoutALengthIsRejectedWhole) {
    // Without a length the end of the answer is where the server closed, and the transfer
    // counts as complete: only the last record, cut in the middle, tells.
    qvsim::SimOptions options = Options();
    options.faults.cutCsv = true;
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const int handle = sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), qviMin5, 40);
    // The handle is still returned, but the whole history is dropped, ending the log with
    // DataCount=0 and History NOT Active.
    EXPECT_EQ(handle, 1);
    EXPECT_FALSE(sn.IsHistoryReady(handle));
    EXPECT_EQ(sn.GetNumBars(handle), 0);
    EXPECT_EQ(boxes_.Texts(), QStringList({"Problem reading data history into memory!"}));
    const QStringList logged = Logged(QStringLiteral("SNHistory"));
    EXPECT_TRUE(logged.contains(QStringLiteral("History cut off inside its last record")));
    EXPECT_EQ(logged.mid(logged.size() - 2), QStringList({"DataCount=0", "History NOT Active"}));
    EXPECT_TRUE(
        QDir(Engine().DataPath() + QStringLiteral("/SNCache")).entryList(QDir::Files).isEmpty());
    // As after HTTP errors, the wait shows that no subscription is sent for a failed history.
    Wait(100);
    EXPECT_TRUE(Received(QStringLiteral("SGP")).isEmpty());
}

// The allowance grows with the bars wanted: 65536 + 10 × 256 = 68096 bytes. Status 0 marks a
// failure that has no HTTP status, as with the timeout and the abort below.
TEST_F(DownloadTest, AnAnswerFarLargerThanTheBarsWantedIsRefused) {
    qvsim::SimOptions options = Options();
    options.faults.oversize = true;
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const int handle = sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), qviMin5, 10);
    EXPECT_EQ(handle, 1);
    EXPECT_FALSE(sn.IsHistoryReady(handle));
    EXPECT_EQ(sn.GetNumBars(handle), 0);
    // 64 KiB and 256 bytes for each of the ten bars.
    EXPECT_EQ(boxes_.Texts(),
              QStringList({"Sharenet History Request Failed! : 0 Answer larger than 68096 bytes"}));
    EXPECT_TRUE(
        QDir(Engine().DataPath() + QStringLiteral("/SNCache")).entryList(QDir::Files).isEmpty());
}

// The server sends 25 rows beyond the 30 wanted, and 55 are logged as received. Only 30 bars are
// kept, and they match the model's newest 30 up to the end minute, so the oldest rows are the ones
// dropped.
TEST_F(DownloadTest, IntradayAndDailyRowsAreTrimmedToTheBarsWanted) {
    qvsim::SimOptions options = Options();
    options.faults.extraBars = 25;
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const market::Instrument& alx = *Sim().Model().Find("JSE", "ALX");
    const qint64 end = market::SastMinuteFromCivil(2012, 1, 23, 10, 30);
    const struct {
        TQVInterval interval;
        market::BarKind kind;
        int minutes;
    } cases[] = {{qviMin15, market::BarKind::Minutes, 15}, {qviDaily, market::BarKind::Daily, 0}};
    for (const auto& c : cases) {
        const int handle =
            sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), c.interval, 30);
        ASSERT_EQ(sn.GetNumBars(handle), 30);
        EXPECT_TRUE(
            Logged(QStringLiteral("SNHistory")).contains(QStringLiteral("History Records=55")));
        const std::vector<market::Bar> model =
            Sim().Model().History(alx, c.kind, c.minutes, 30, end);
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(Values(sn, handle, i - 29), ModelBar(model[static_cast<size_t>(i)])) << i;
        }
    }
}

// A single n/a rejects the history whole: no bars are kept, not even the good rows, and the
// conversion error is logged.
TEST_F(DownloadTest, NonNumericHistoryIsRejectedWhole) {
    qvsim::SimOptions options = Options();
    options.faults.badCsv = true;
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    const int handle =
        sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("PRL"), qviMin30, 40);
    EXPECT_EQ(handle, 1);
    EXPECT_FALSE(sn.IsHistoryReady(handle));
    EXPECT_EQ(sn.GetNumBars(handle), 0);
    EXPECT_EQ(boxes_.Texts(), QStringList({"Problem reading data history into memory!"}));
    const QStringList logged = Logged(QStringLiteral("SNHistory"));
    EXPECT_TRUE(logged.contains(
        QStringLiteral("StrToFloat Convert Error - 'n/a' is not a valid floating point value")));
    EXPECT_TRUE(logged.contains(QStringLiteral("Data History Read Exception!")));
    EXPECT_EQ(logged.mid(logged.size() - 2), QStringList({"DataCount=0", "History NOT Active"}));
}

// An unknown symbol yields a handle without history and shows no box; only the log tells.
TEST_F(DownloadTest, UnknownSymbolGivesNoRecords) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    const int handle =
        sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("NONE"), qviDaily, 40);
    EXPECT_EQ(handle, 1);
    EXPECT_FALSE(sn.IsHistoryReady(handle));
    EXPECT_TRUE(boxes_.Boxes().empty());
    const QStringList logged = Logged(QStringLiteral("SNHistory"));
    EXPECT_EQ(logged.mid(logged.size() - 2),
              QStringList({"History Error - No Records", "HistOK=No"}));
}

// The answer takes 700 ms, and RequestHistory returns with all 24 bars. A 50 ms timer still fires
// at least 5 times meanwhile, so the call runs the event loop while it waits.
TEST_F(DownloadTest, SlowAnswerArrivesWhileEventsKeepRunning) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    Sim().Faults().slowMs = 700;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    const int handle =
        sn.RequestHistory(QStringLiteral("SPOT"), QStringLiteral("XAUUSD"), qviMin60, 24);
    EXPECT_EQ(sn.GetNumBars(handle), 24);
    EXPECT_GE(ticks, 5);
}

// The download timeout is static. It is set back right after the call and before any check, so a
// failing expectation cannot leave 300 ms in force for later tests.
TEST_F(DownloadTest, DownloadThatTakesTooLongIsAbandoned) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    TQVSecuritySNet::SetDownloadTimeoutMs(300);
    Sim().Faults().slowMs = 3000;
    const int handle = sn.RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), qviDaily, 5);
    TQVSecuritySNet::SetDownloadTimeoutMs(60000);
    EXPECT_EQ(handle, 1);
    EXPECT_FALSE(sn.IsHistoryReady(handle));
    EXPECT_EQ(boxes_.Texts(),
              QStringList({"Sharenet History Request Failed! : 0 Request timed out"}));
}

// 70000 records exceed a 16-bit count; all must be kept, and the oldest must still come before the
// newest.
TEST_F(DownloadTest, HistoryOfMoreThan65535RecordsIsReadWhole) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    const int handle =
        sn.RequestHistory(QStringLiteral("FOREX"), QStringLiteral("USDZAR"), qviMin1, 70000);
    ASSERT_EQ(sn.GetNumBars(handle), 70000);
    EXPECT_TRUE(
        Logged(QStringLiteral("SNHistory")).contains(QStringLiteral("History Records=70000")));
    PriceBar oldest;
    PriceBar newest;
    sn.GetBar(handle, -69999, oldest);
    sn.GetBar(handle, 0, newest);
    EXPECT_LT(static_cast<double>(oldest.DateTime), static_cast<double>(newest.DateTime));
}

// The market holds & and =, and the symbol holds +, a space, & and a bars item of its own. Exactly
// four query items, the symbol read back upper-cased and bars still 7 show that both values were
// encoded instead of splitting the query.
TEST_F(DownloadTest, SymbolAndMarketAreUrlEncodedInTheQuery) {
    Start();
    TQVInterfaceSNet& sn = Connect();
    sn.RequestHistory(QStringLiteral("J&S=E"), QStringLiteral("A+B C&bars=9"), qviDaily, 7);
    const qvsim::HttpRequestRecord& request = Sim().Web().Requests().back();
    EXPECT_EQ(request.query.queryItems(QUrl::FullyDecoded).size(), 4);
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("SYMBOL"), QUrl::FullyDecoded),
              QStringLiteral("A+B C&BARS=9"));
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("EXCH"), QUrl::FullyDecoded),
              QStringLiteral("J&S=E"));
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("bars"), QUrl::FullyDecoded),
              QStringLiteral("7"));
}

// A timer deletes the interface 200 ms into a 2000 ms download. RequestHistory must come back out
// of its own event loop and return 0; the guarded pointer turning null confirms the deletion.
TEST_F(DownloadTest, FeedSwitchedOffDuringADownloadEndsTheRequestQuietly) {
    Start();
    Connect();
    Sim().Faults().slowMs = 2000;
    QTimer::singleShot(200, [this] { delete interface_; });
    TQVInterfaceSNet* sn = interface_;
    EXPECT_EQ(sn->RequestHistory(QStringLiteral("JSE"), QStringLiteral("ALX"), qviDaily, 5), 0);
    EXPECT_TRUE(interface_.isNull());
    EXPECT_EQ(boxes_.Texts(),
              QStringList({"Sharenet History Request Failed! : 0 Request aborted"}));
}

}  // namespace
