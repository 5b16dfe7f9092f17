// A lost line-feed connection comes back: the engine's reconnect loop after a session closed by
// the server, a socket error or a refused session, its growing pauses, and the charts' bars
// across the gap, compared with the market model's.

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <set>

#include "barvalues.h"
#include "data/sharenet/snfeed.h"
#include "data/sharenet/snfeedtime.h"
#include "sharenetfixture.h"

namespace {

class ReconnectTest : public SharenetTest {
  protected:
    ~ReconnectTest() override { TQVEngine::SetReconnectPauses(1000, 60000); }

    // Switches the feed on through the engine, which then owns the interface and reconnects it.
    TQVInterfaceSNet& SwitchOn() {
        Engine().SetSNActive(true);
        interface_ = qobject_cast<TQVInterfaceSNet*>(Engine().SNInterface());
        EXPECT_TRUE(interface_ && interface_->IsEntitled());
        return *interface_;
    }
    QStringList Attempts() const { return Logged(QStringLiteral("Sharenet Data Feed Reconnect")); }

    // Runs action once, as soon as condition holds. The reconnect loop waits inside the test's
    // own wait until it ends, so what the test does while it runs is done from here.
    void When(std::function<bool()> condition, std::function<void()> action) {
        auto* timer = new QTimer(&Engine());
        QObject::connect(timer, &QTimer::timeout, timer,
                         [timer, condition = std::move(condition), action = std::move(action)] {
                             if (condition()) {
                                 timer->stop();
                                 timer->deleteLater();
                                 action();
                             }
                         });
        timer->start(10);
    }
};

TEST_F(ReconnectTest, PausesGrowAfterEachFailedAttemptAndStartOverOnceBack) {
    TQVEngine::SetReconnectPauses(50, 400);
    Start();
    SwitchOn();
    frame_.states[qvdsSNFeed].clear();

    // Every new session is closed at once by the server, until six attempts have failed.
    Sim().Faults().refuseSessions = true;
    QStringList failed;
    When([this] { return Attempts().size() >= 6; },
         [&] {
             failed = Attempts();
             Sim().Faults().refuseSessions = false;
         });
    Sim().Feed().DropAll();
    ASSERT_TRUE(WaitFor([this] { return frame_.reloaded.size() == 1; }, 20000));
    ASSERT_FALSE(frame_.states[qvdsSNFeed].empty());
    EXPECT_EQ(frame_.states[qvdsSNFeed].front(), FeedState::Failed);
    EXPECT_EQ(failed, QStringList({"Attempt 1 after 0.05 s", "Attempt 2 after 0.1 s",
                                   "Attempt 3 after 0.2 s", "Attempt 4 after 0.4 s",
                                   "Attempt 5 after 0.4 s", "Attempt 6 after 0.4 s"}));
    EXPECT_GE(Logged(QStringLiteral("Sharenet Data Feed Entitled")).count(QStringLiteral("No")), 5);
    EXPECT_TRUE(interface_->IsEntitled());
    EXPECT_NE(std::find(frame_.states[qvdsSNFeed].begin() + 1, frame_.states[qvdsSNFeed].end(),
                        FeedState::Ready),
              frame_.states[qvdsSNFeed].end());

    // Lost again later: the pauses start again from the first.
    const qsizetype before = Attempts().size();
    Sim().Feed().DropAll();
    ASSERT_TRUE(WaitFor([this] { return frame_.reloaded.size() == 2; }, 10000));
    EXPECT_EQ(Attempts().mid(before), QStringList({"Attempt 1 after 0.05 s"}));
}

TEST_F(ReconnectTest, ASocketErrorTakesTheSamePath) {
    TQVEngine::SetReconnectPauses(50, 200);
    Start();
    SwitchOn();
    // Nothing listens on the feed port for a while: each attempt's connect is refused.
    const quint16 port = Sim().FeedPort();
    Sim().Feed().StopListening();
    int refused = 0;
    bool listening = false;
    When([this] { return Attempts().size() >= 3; },
         [&] {
             refused = static_cast<int>(
                 Logged(QStringLiteral("SNFeed Event")).count(QStringLiteral("SocketError")));
             QString error;
             listening = Sim().Feed().Listen(QHostAddress::LocalHost, port, error);
         });
    Sim().Feed().DropAll();
    ASSERT_TRUE(WaitFor([this] { return frame_.reloaded.size() == 1; }, 20000));
    EXPECT_TRUE(listening);
    EXPECT_GE(refused, 2);
    // Each refused connect showed the lost state.
    EXPECT_GE(std::count(frame_.states[qvdsSNFeed].begin(), frame_.states[qvdsSNFeed].end(),
                         FeedState::Failed),
              refused);
    EXPECT_TRUE(interface_->IsEntitled());
}

TEST_F(ReconnectTest, SwitchingTheFeedOffEndsTheLoop) {
    TQVEngine::SetReconnectPauses(50, 100);
    Start();
    SwitchOn();
    Sim().Faults().refuseSessions = true;
    qsizetype attempts = 0;
    int sessions = 0;
    When([this] { return Attempts().size() >= 2; },
         [&] {
             Engine().SetSNActive(false);
             attempts = Attempts().size();
             sessions = Sim().Feed().SessionsOpened();
         });
    Sim().Feed().DropAll();
    ASSERT_TRUE(WaitFor([this] { return !Engine().SNActive(); }, 10000));
    Wait(600);
    EXPECT_EQ(Attempts().size(), attempts);
    EXPECT_EQ(Sim().Feed().SessionsOpened(), sessions);
    EXPECT_EQ(Engine().SNInterface(), nullptr);
    EXPECT_EQ(frame_.states[qvdsSNFeed].back(), FeedState::Off);
    EXPECT_TRUE(frame_.reloaded.empty());
}

// The South African minute now, as the simulator counts it.
qint64 SastMinuteNow() {
    return market::SastMinuteFromUnixSeconds(QDateTime::currentSecsSinceEpoch());
}

std::vector<BarValues> BarsOf(TQVInterfaceSNet& sn, int handle) {
    std::vector<BarValues> bars;
    for (int index = 1 - sn.GetNumBars(handle); index <= 0; ++index) {
        PriceBar bar;
        sn.GetBar(handle, index, bar);
        bars.emplace_back(bar);
    }
    return bars;
}

// One chart at the data interface: its request, its listener and what it held when its
// history arrived.
struct Chart {
    Chart(const char* market, const char* symbol, TQVInterval interval, int minutes)
        : market(market), symbol(symbol), interval(interval), minutes(minutes) {}

    const char* market;
    const char* symbol;
    TQVInterval interval;
    int minutes;
    int handle = 0;
    RecordingListener listener;
    std::vector<BarValues> loaded;
    qint64 requestedFrom = 0;  // the minutes around the request, on the simulator's clock
    qint64 requestedTo = 0;
};

constexpr int kBars = 120;

TEST_F(ReconnectTest, NothingIsLostAcrossAReconnect) {
    qvsim::SimOptions options = Options();
    options.historyEndMinute = -1;  // histories end now, where the live prices go on
    options.rate = 30;
    options.faults.dropAfterMs = 2500;
    Start(options);
    TQVInterfaceSNet& sn = SwitchOn();
    const market::MarketModel& model = Sim().Model();

    Chart charts[] = {{"FOREX", "EURUSD", qviMin1, 1},
                      {"FOREX", "USDJPY", qviMin5, 5},
                      {"SPOT", "XAUUSD", qviMin15, 15}};
    // The process runs in South African time, so the model's bars read as local bars.
    const auto modelBars = [&model](const Chart& chart, qint64 endMinute) {
        const market::Instrument& instrument = *model.Find(chart.market, chart.symbol);
        std::vector<BarValues> bars;
        for (const market::Bar& bar :
             model.History(instrument, market::BarKind::Minutes, chart.minutes, kBars, endMinute)) {
            const market::CivilTime t = market::CivilFromSastMinute(bar.startMinute);
            bars.emplace_back(EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, 0), bar.open,
                              bar.high, bar.low, bar.close, bar.volume);
        }
        return bars;
    };
    const auto load = [&sn](Chart& chart) {
        sn.ReleaseFeed(chart.handle);
        chart.requestedFrom = SastMinuteNow();
        chart.handle = sn.RequestHistory(QLatin1String(chart.market), QLatin1String(chart.symbol),
                                         chart.interval, kBars);
        chart.requestedTo = SastMinuteNow();
        sn.AttachDataSource(chart.handle, &chart.listener);
        chart.loaded = BarsOf(sn, chart.handle);
        chart.listener.changed.clear();
    };
    // The history holds the model's bars up to the minute it was asked for, exactly.
    const auto loadedAsTheModel = [&modelBars](const Chart& chart) {
        return chart.loaded == modelBars(chart, chart.requestedFrom) ||
               chart.loaded == modelBars(chart, chart.requestedTo);
    };
    // The reload after the reconnect, as the main window does it for each chart.
    frame_.onReload = [&](TQVDataSource) {
        for (Chart& chart : charts) {
            load(chart);
        }
    };
    for (Chart& chart : charts) {
        load(chart);
        ASSERT_EQ(chart.loaded.size(), static_cast<size_t>(kBars)) << chart.symbol;
        EXPECT_TRUE(loadedAsTheModel(chart)) << chart.symbol;
    }
    const auto streaming = [&charts] {
        for (const Chart& chart : charts) {
            if (chart.listener.changed.size() < 3) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(WaitFor(streaming, 10000));

    // The server drops the session while the three stream; the next session stays.
    ASSERT_TRUE(WaitFor(
        [this] {
            return Logged(QStringLiteral("SNFeed Event"))
                .contains(QStringLiteral("SessionClosed (ErrCode=0)"));
        },
        10000));
    Sim().Faults().dropAfterMs = 0;
    ASSERT_TRUE(WaitFor([this] { return frame_.reloaded.size() == 1; }, 15000));
    const qint64 reloadedSecond =
        market::SastSecondFromUnixSeconds(QDateTime::currentSecsSinceEpoch()) - 1;
    for (const Chart& chart : charts) {
        ASSERT_EQ(chart.loaded.size(), static_cast<size_t>(kBars)) << chart.symbol;
        EXPECT_TRUE(loadedAsTheModel(chart)) << chart.symbol;
    }

    // Live prices go on from the reloaded history, on the new session.
    ASSERT_TRUE(WaitFor(streaming, 10000));
    const qint64 nowSecond =
        market::SastSecondFromUnixSeconds(QDateTime::currentSecsSinceEpoch()) + 1;
    for (const Chart& chart : charts) {
        const market::Instrument& instrument = *model.Find(chart.market, chart.symbol);
        std::set<double> prices;
        for (qint64 second = reloadedSecond; second <= nowSecond; ++second) {
            prices.insert(model.PriceAtSecond(instrument, second));
        }
        const std::vector<BarValues> bars = BarsOf(sn, chart.handle);
        ASSERT_GE(bars.size(), chart.loaded.size()) << chart.symbol;
        // The history stays as it came, but for its newest bar, which the prices move on.
        for (size_t i = 0; i + 1 < chart.loaded.size(); ++i) {
            EXPECT_EQ(bars[i], chart.loaded[i]) << chart.symbol << ' ' << i;
        }
        const size_t newest = chart.loaded.size() - 1;
        EXPECT_EQ(bars[newest].dateTime, chart.loaded[newest].dateTime) << chart.symbol;
        EXPECT_EQ(bars[newest].open, chart.loaded[newest].open) << chart.symbol;
        // Each later bar is the next one on the interval's grid (no bar twice, none skipped while
        // prices came), and every close is a price the market had since the reload.
        const qint64 length = qint64{chart.minutes} * 60000;
        for (size_t i = newest + 1; i < bars.size(); ++i) {
            const qint64 step =
                BarMilliseconds(bars[i].dateTime) - BarMilliseconds(bars[i - 1].dateTime);
            EXPECT_GT(step, 0) << chart.symbol << ' ' << i;
            EXPECT_EQ(step % length, 0) << chart.symbol << ' ' << i;
        }
        for (size_t i = bars.size() > newest + 1 ? newest + 1 : newest; i < bars.size(); ++i) {
            EXPECT_TRUE(prices.count(bars[i].close)) << chart.symbol << ' ' << bars[i].close;
        }
    }
    EXPECT_EQ(Sim().Feed().SessionsOpened(), 2);
    EXPECT_EQ(Attempts(), QStringList({"Attempt 1 after 1 s"}));
}

}  // namespace
