/*
 * Tests TQVSimHooks, a simulated hooks object that serves price histories from a seeded market
 * model. The fixture builds it with fixed delays, live streaming off and a market clock that reads
 * the fixture's now_, so histories depend only on the seed and that time. A history goes from
 * RequestHistory to a handle, then to IsHistoryReady and OnBarsReceived once the history delay
 * passes, and is then read through GetBarCount and GetBar. Every object must receive
 * RegisterApplication before its other calls. Further tests cover entitlement confirmation,
 * refused requests, fault injection, the call record and real-time delivery and streaming.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "barvalues.h"
#include "dataapp/simhooks.h"
#include "fakes.h"

namespace {

// The id every test registers with; the test at 232 shows its lower-case form is refused, so its
// letter case matters.
const QString kAppId = QStringLiteral("5F1C8A2E9B7D4036A1E2C3B4D5F60718");

// The stand-in on its own, registered, with the market at noon on a Wednesday.
class SimHooksTest : public ::testing::Test {
  protected:
    // The fixture's object uses seed 1, the same seed as Make(1) at 295, so the two produce the
    // same market.
    SimHooksTest() { hooks_ = Make(1); }

    // The 200 ms entitlement and 150 ms history delays are what the timing tests at 237 and 256
    // measure against; a live interval of 0 keeps streaming from changing bars during a test.
    std::unique_ptr<TQVSimHooks> Make(uint64_t seed) {
        TQVSimHooksOptions options;
        options.entitlementDelayMs = 200;
        options.historyDelayMs = 150;
        options.liveIntervalMs = 0;
        options.marketSeed = seed;
        // The lambda reads now_ when it is called, not when it is made, so a test that assigns
        // now_ (as at 309) changes what later requests and StreamNow see.
        options.marketTime = [this] { return now_; };
        // Without this flag Calls() stays empty (see 391), and the check at 332 would have nothing
        // to compare.
        options.recordCalls = true;
        auto hooks = std::make_unique<TQVSimHooks>(options, nullptr);
        hooks->RegisterApplication(kAppId);
        return hooks;
    }

    // Requests a history and waits for it.
    int Ready(TQVSimHooks& hooks, const QString& symbol, const QString& interval, int bars) {
        // The third argument 1 and the last two -1 values are the forms the object accepts; the
        // test at 220 shows 0 in the third or fifth place throws.
        const int handle = hooks.RequestHistory(symbol, interval, 1, bars, -1, -1);
        EXPECT_GT(handle, 0);
        // Waits up to 5000 ms for the 150 ms history delay, and returns the handle even if the
        // wait failed so the caller's checks report it.
        EXPECT_TRUE(PumpUntil([&] { return hooks.IsHistoryReady(handle) != 0; }, 5000));
        return handle;
    }

    static std::vector<PriceBar> Bars(TQVSimHooks& hooks, int handle) {
        std::vector<PriceBar> bars;
        // Indices run from 1 - count up to 0, so the vector is filled oldest first and ends with
        // the newest bar at index 0; for 10 bars that is -9 through 0.
        for (int index = 1 - hooks.GetBarCount(handle); index <= 0; ++index) {
            PriceBar bar;
            hooks.GetBar(handle, index, bar);
            bars.push_back(bar);
        }
        return bars;
    }

    ScopedFakePlatform platform_;
    // A Wednesday at 12:07:20, off every bar boundary, so the newest intraday bar is always one
    // still in progress.
    QDateTime now_ = QDateTime(QDate(2024, 3, 13), QTime(12, 7, 20));
    std::unique_ptr<TQVSimHooks> hooks_;
};

}  // namespace

TEST_F(SimHooksTest, ServesEveryIntervalTheProgramAsksFor) {
    const struct {
        const char* interval;
        int minutes;  // 0 for daily, weekly and monthly
    } cases[] = {
        {"D", 0},   {"W", 0},   {"M", 0},     {"1", 1},     {"3", 3},
        {"5", 5},   {"10", 10}, {"15", 15},   {"20", 20},   {"30", 30},
        {"60", 60}, {"90", 90}, {"120", 120}, {"180", 180}, {"300", 300},
    };
    const QDateTime now = now_;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        const int handle = Ready(*hooks_, QStringLiteral("USDZAR"), QLatin1String(c.interval), 200);
        const std::vector<PriceBar> bars = Bars(*hooks_, handle);
        ASSERT_EQ(bars.size(), 200u);
        for (size_t i = 0; i < bars.size(); ++i) {
            const BarValues bar(bars[i]);
            EXPECT_LE(bar.low, std::min(bar.open, bar.close));
            EXPECT_GE(bar.high, std::max(bar.open, bar.close));
            EXPECT_GT(bar.low, 0);
            EXPECT_GT(bar.volume, 0);
            const QDateTime start = FromBarDateTime(bar.dateTime);
            // For an interval that does not divide a day the day's last bar is cut short at
            // midnight: for 300 minutes, 1440 % 300 = 240, so no gap may be under 240 minutes; for
            // 90, 1440 % 90 = 0 and the gap is at least 90.
            if (i > 0) {
                // Intraday bars restart at midnight: the day's last bar may be shorter.
                const int shortest = c.minutes == 0          ? 1440
                                     : 1440 % c.minutes == 0 ? c.minutes
                                                             : 1440 % c.minutes;
                // Bar times count in days, so the difference times 1440 gives minutes; rounding
                // removes floating error before the compare.
                const double gapMinutes = (bar.dateTime - BarValues(bars[i - 1]).dateTime) * 1440;
                EXPECT_GE(std::round(gapMinutes), shortest);
            }
            if (c.minutes == 0) {
                EXPECT_EQ(start.time(), QTime(0, 0));
            }
            if (QLatin1String(c.interval) == QLatin1String("D")) {
                EXPECT_LT(start.date().dayOfWeek(), Qt::Saturday);
            }
            if (QLatin1String(c.interval) == QLatin1String("W")) {
                EXPECT_EQ(start.date().dayOfWeek(), Qt::Monday);
            }
            if (QLatin1String(c.interval) == QLatin1String("M")) {
                EXPECT_EQ(start.date().day(), 1);
            }
        }
        // The newest bar is the one in progress now.
        const QDateTime newest = FromBarDateTime(bars.back().DateTime);
        EXPECT_LE(newest, now);
        if (c.minutes > 0) {
            // With now at 12:07:20 and interval "5", the newest bar starts at 12:05 and ends at
            // 12:10, which passes both bounds.
            EXPECT_GT(newest.addSecs(c.minutes * 60), now);
        }
    }
}

// Each case asks for an interval outside the served list, a served interval written another way
// ("d", "060"), an unknown or empty symbol, or zero bars; each must return handle 0.
TEST_F(SimHooksTest, RequestsItCannotServeHaveNoHandle) {
    const struct {
        const char* symbol;
        const char* interval;
        int bars;
    } cases[] = {
        {"EURUSD", "0", 100}, {"EURUSD", "B", 100},   {"EURUSD", "2", 100},
        {"EURUSD", "d", 100}, {"EURUSD", "060", 100}, {"EURUSD", "", 100},
        {"NOSUCH", "D", 100}, {"", "D", 100},         {"EURUSD", "D", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + "/" + c.interval);
        EXPECT_EQ(hooks_->RequestHistory(QLatin1String(c.symbol), QLatin1String(c.interval), 1,
                                         c.bars, -1, -1),
                  0);
    }
    // No handle is left behind by a refused request.
    EXPECT_TRUE(hooks_->Handles().empty());
}

// Breaking the call protocol throws THooksError, unlike an unservable request, which only returns
// 0.
TEST_F(SimHooksTest, TheApplicationInsistsOnItsProtocol) {
    EXPECT_THROW(
        hooks_->RequestHistory(QStringLiteral("EURUSD"), QStringLiteral("D"), 0, 10, -1, -1),
        THooksError);
    EXPECT_THROW(
        hooks_->RequestHistory(QStringLiteral("EURUSD"), QStringLiteral("D"), 1, 10, 0, -1),
        THooksError);

    // Built with default options and never registered, so the first two calls must throw; after
    // registration an unknown handle simply has 0 bars.
    TQVSimHooks unregistered(TQVSimHooksOptions{}, nullptr);
    EXPECT_THROW(unregistered.GetBarCount(1), THooksError);
    EXPECT_THROW(unregistered.GetIsEntitled(), THooksError);
    EXPECT_THROW(unregistered.RegisterApplication(QStringLiteral("not-an-id")), THooksError);
    EXPECT_THROW(unregistered.RegisterApplication(kAppId.toLower()), THooksError);
    unregistered.RegisterApplication(kAppId);
    EXPECT_EQ(unregistered.GetBarCount(1), 0);
}

// The first 100 ms pump is short of the 150 ms history delay; the second brings the total to 200
// ms, past it.
TEST_F(SimHooksTest, AHistoryCompletesAfterItsDelayOnTheTickClock) {
    QSignalSpy received(hooks_.get(), &THooks::OnBarsReceived);
    const int handle =
        hooks_->RequestHistory(QStringLiteral("XAUUSD"), QStringLiteral("60"), 1, 50, -1, -1);
    const int released =
        hooks_->RequestHistory(QStringLiteral("XAUUSD"), QStringLiteral("D"), 1, 50, -1, -1);
    hooks_->ReleaseHistory(released);
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(hooks_->IsHistoryReady(handle), 0);
    EXPECT_EQ(hooks_->GetBarCount(handle), 0);
    EXPECT_TRUE(received.isEmpty());

    PumpUntil([] { return false; }, 100);
    ASSERT_EQ(received.size(), 1);  // the released one never completes
    // The second signal argument carries the handle; only the unreleased request is reported.
    EXPECT_EQ(received[0][1].toInt(), handle);
    EXPECT_EQ(hooks_->IsHistoryReady(handle), 1);
    EXPECT_EQ(hooks_->GetBarCount(handle), 50);
}

TEST_F(SimHooksTest, EntitlementIsConfirmedAfterItsDelayUnlessHeldBack) {
    QSignalSpy confirmed(hooks_.get(), &THooks::OnEntitledValid);
    // 150 ms is short of the 200 ms entitlement delay; the next 100 ms pump passes it.
    PumpUntil([] { return false; }, 150);
    EXPECT_TRUE(confirmed.isEmpty());
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(confirmed.size(), 1);
    EXPECT_EQ(hooks_->GetIsEntitled(), 1);

    TQVSimHooksOptions options;
    options.confirmEntitlement = false;
    // With confirmEntitlement false no time confirms entitlement; only RaiseEntitledValid does,
    // and it raises the signal before returning.
    TQVSimHooks heldBack(options, nullptr);
    QSignalSpy held(&heldBack, &THooks::OnEntitledValid);
    heldBack.RegisterApplication(kAppId);
    PumpUntil([] { return false; }, 60000);
    EXPECT_TRUE(held.isEmpty());
    heldBack.RaiseEntitledValid();
    EXPECT_EQ(held.size(), 1);
}

TEST_F(SimHooksTest, GetBarCountsBackFromTheNewestBar) {
    const int handle = Ready(*hooks_, QStringLiteral("EURUSD"), QStringLiteral("30"), 10);
    const std::vector<PriceBar> bars = Bars(*hooks_, handle);
    const struct {
        int index;
        const PriceBar* expected;  // nullptr: an all-zero bar
    } cases[] = {
        {0, &bars[9]}, {-1, &bars[8]}, {-9, &bars[0]}, {1, nullptr}, {-10, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        PriceBar bar;
        // Close is preset to 99 so the out-of-range cases prove GetBar clears the bar instead of
        // leaving it as it was.
        bar.Close = 99;
        hooks_->GetBar(handle, c.index, bar);
        EXPECT_TRUE(SameBar(bar, c.expected ? *c.expected : PriceBar{}));
    }
}

TEST_F(SimHooksTest, HistoriesFollowTheSeededMarket) {
    const int handle = Ready(*hooks_, QStringLiteral("NMB"), QStringLiteral("D"), 60);
    // Same seed and same now_ must repeat the bars exactly; seed 7 must change at least one bar.
    std::unique_ptr<TQVSimHooks> same = Make(1);
    std::unique_ptr<TQVSimHooks> other = Make(7);
    const std::vector<PriceBar> first = Bars(*hooks_, handle);
    const std::vector<PriceBar> again =
        Bars(*same, Ready(*same, QStringLiteral("NMB"), QStringLiteral("D"), 60));
    const std::vector<PriceBar> reseeded =
        Bars(*other, Ready(*other, QStringLiteral("NMB"), QStringLiteral("D"), 60));
    ASSERT_EQ(again.size(), first.size());
    ASSERT_EQ(reseeded.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), again.begin(), SameBar));
    EXPECT_FALSE(std::equal(first.begin(), first.end(), reseeded.begin(), SameBar));
}

TEST_F(SimHooksTest, NothingMovesWhileTheMarketIsClosedOrTheClockGoesBack) {
    now_ = QDateTime(QDate(2024, 3, 16), QTime(12, 0));  // a Saturday
    const int handle = Ready(*hooks_, QStringLiteral("EURUSD"), QStringLiteral("D"), 24);
    PriceBar newest;
    hooks_->GetBar(handle, 0, newest);
    // On a Saturday the newest daily bar is the Friday before, so no weekend bar exists.
    EXPECT_EQ(FromBarDateTime(newest.DateTime).date().dayOfWeek(), Qt::Friday);

    QSignalSpy changed(hooks_.get(), &THooks::OnBarsChanged);
    // An hour later is still Saturday, and the next StreamNow runs with the clock set back into
    // the week; neither may raise OnBarsChanged or add a bar.
    now_ = now_.addSecs(3600);
    hooks_->StreamNow();
    now_ = QDateTime(QDate(2024, 3, 13), QTime(12, 0));
    hooks_->StreamNow();
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(hooks_->GetBarCount(handle), 24);
}

TEST_F(SimHooksTest, CallsCanBeMadeToFail) {
    const int handle = Ready(*hooks_, QStringLiteral("EURUSD"), QStringLiteral("D"), 5);
    // Failing calls are set after the history is ready, so only the GetBar below is affected.
    hooks_->Options().failingCalls = {THooksCall::GetBar};
    PriceBar bar;
    bar.Close = 7;
    EXPECT_THROW(hooks_->GetBar(handle, 0, bar), THooksError);
    // The failing GetBar throws before writing, so the preset close of 7 survives.
    EXPECT_EQ(BarValues(bar).close, 7);
    EXPECT_EQ(hooks_->GetBarCount(handle), 5);
    // Calls made after a failure are still recorded; the last one is the GetBarCount just above.
    EXPECT_EQ(hooks_->Calls().last(), QStringLiteral("GetBarCount(%1)").arg(handle));
}

TEST(SimHooksRealClock, DeliversAndStreamsOnRealTime) {
    // The real tick clock and timers, with a market clock that runs from a Wednesday noon.
    QElapsedTimer elapsed;
    elapsed.start();
    TQVSimHooksOptions options;
    options.entitlementDelayMs = 20;
    options.historyDelayMs = 20;
    options.liveIntervalMs = 100;
    // The market clock starts two seconds before a minute boundary and advances with real elapsed
    // time, while live updates run every 100 ms.
    options.marketTime = [&elapsed] {
        return QDateTime(QDate(2024, 3, 13), QTime(12, 0, 58)).addMSecs(elapsed.elapsed());
    };
    TQVSimHooks hooks(options, nullptr);
    QSignalSpy entitled(&hooks, &THooks::OnEntitledValid);
    QSignalSpy received(&hooks, &THooks::OnBarsReceived);
    QSignalSpy changed(&hooks, &THooks::OnBarsChanged);
    hooks.RegisterApplication(kAppId);
    const int handle =
        hooks.RequestHistory(QStringLiteral("EURUSD"), QStringLiteral("1"), 1, 30, -1, -1);
    // Waits for the first OnBarsChanged; by then entitlement and the history must each have been
    // reported exactly once.
    EXPECT_TRUE(PumpUntil([&] { return !changed.isEmpty(); }, 10000));
    EXPECT_EQ(entitled.size(), 1);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(changed[0][1].toInt(), handle);
}

namespace {

// Counts the timer events of the whole program while it is installed.
class TimerEventCounter : public QObject {
  public:
    // Filtering at the application instance sees events sent to every object, so a
    // QCoreApplication must exist while the counter lives.
    TimerEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~TimerEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // Counts timer events only and returns false, so every event still reaches its target.
        count += event->type() == QEvent::Timer ? 1 : 0;
        return false;
    }
    int count = 0;
};

}  // namespace

TEST(SimHooksRealClock, APendingRequestWaitsForItsTimeWithoutPolling) {
    TQVSimHooksOptions options;
    // No entitlement timer and no live stream, so the timers left running are those of the pending
    // history and of the wait itself.
    options.confirmEntitlement = false;
    options.historyDelayMs = 300;
    options.liveIntervalMs = 0;
    TQVSimHooks hooks(options, nullptr);
    hooks.RegisterApplication(kAppId);
    QSignalSpy received(&hooks, &THooks::OnBarsReceived);
    TimerEventCounter timers;
    hooks.RequestHistory(QStringLiteral("EURUSD"), QStringLiteral("D"), 1, 10, -1, -1);
    ASSERT_TRUE(PumpUntil([&] { return !received.isEmpty(); }, 10000));
    // The wait's own pacing wakes it about every 50 ms; a stand-in that polled would add a
    // timer event on every pass of the event loop.
    EXPECT_LT(timers.count, 60);
}

TEST(SimHooksCallRecord, IsKeptOnlyWhenAskedFor) {
    TQVSimHooksOptions options;
    options.confirmEntitlement = false;
    options.liveIntervalMs = 0;
    TQVSimHooks quiet(options, nullptr);
    quiet.RegisterApplication(kAppId);
    // A thousand unrecorded calls leave the record empty when recordCalls is off.
    for (int i = 0; i < 1000; ++i) {
        quiet.GetBarCount(i);
    }
    EXPECT_TRUE(quiet.Calls().isEmpty());

    options.recordCalls = true;
    TQVSimHooks recording(options, nullptr);
    recording.RegisterApplication(kAppId);
    recording.GetBarCount(7);
    // The record keeps every call with its argument, RegisterApplication included, in calling
    // order.
    EXPECT_EQ(recording.Calls(),
              QStringList({QStringLiteral("RegisterApplication(") + kAppId + QLatin1Char(')'),
                           QStringLiteral("GetBarCount(7)")}));
}
