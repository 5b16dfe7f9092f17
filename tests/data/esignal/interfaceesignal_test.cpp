/*
 * Drives TQVInterfaceESignal through the ESignalTest fixture. The fixture's hooks record each call
 * and can be told to fail any of them. They deliver entitlement and histories after short delays,
 * and they stream a bar only when StreamNow is called at the fixture's market time. A test creates
 * the interface, pumps events until entitlement or a history arrives, attaches RecordingListener
 * objects to the returned handles, and reads bars by offset from the newest. Results are checked
 * through the call list, level-1 log lines, level-4 tapped entries and message boxes. Each test or
 * case deletes the interface itself.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

#include "barvalues.h"
#include "dataapp/simindex.h"
#include "esignalfixture.h"

namespace {

// Must equal the ApplicationId the fixture writes into vendor.ini, since registration passes that
// value through unchanged.
const QString kAppId = QStringLiteral("5F1C8A2E9B7D4036A1E2C3B4D5F60718");

}  // namespace

// Creation, connection and the entitlement.

TEST_F(ESignalTest, CreationRegistersTheVendorsApplicationIdAndBecomesEntitled) {
    // Creation returns before entitlement, because the hooks answer only after their entitlement
    // delay. So the registration is the only call so far.
    TQVInterfaceESignal& eSignal = Create();
    EXPECT_EQ(eSignal.DataSourceKind(), qvdsESignal);
    EXPECT_FALSE(eSignal.IsEntitled());
    ASSERT_NE(eSignal.Hooks(), nullptr);
    EXPECT_EQ(Hooks().Calls(), QStringList{QStringLiteral("RegisterApplication(") + kAppId + ")"});
    EXPECT_TRUE(Logged().contains(QStringLiteral("ESData|Connected to eSignal")));

    // Pump runs queued events until entitlement holds or the pump gives up. An empty box list
    // means nothing went wrong on the way.
    EXPECT_TRUE(Pump([&eSignal] { return eSignal.IsEntitled(); }));
    EXPECT_TRUE(eSignal.Entitled());
    EXPECT_TRUE(platform_.boxes.Boxes().empty());

    // Deleting through the QPointer nulls interface_, so the fixture's destructor has nothing left
    // to delete. The disconnect becomes the newest level-1 line.
    delete interface_.data();
    EXPECT_EQ(Logged().last(), QStringLiteral("ESData|Disconnected from eSignal"));
}

// Two ways to fail the connection: an absent application leaves no hooks at all, while a failing
// registration keeps them. Both cases show one error box and log the failure. Both must still
// answer chart queries with neutral results.
TEST_F(ESignalTest, AFailedConnectionIsReportedAndNeverEntitled) {
    struct Case {
        const char* name;
        std::optional<bool> present;
        std::set<THooksCall> failing;
        bool hooksExist;
    } cases[] = {
        {"application absent", false, {}, false},
        {"registration fails", std::nullopt, {THooksCall::RegisterApplication}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options outlive each case, so both fields are set every time; nullopt keeps the
        // default presence.
        SimHooksOptions().present = c.present;
        SimHooksOptions().failingCalls = c.failing;
        // Cleared so that the single box counted belongs to this case.
        platform_.boxes.Clear();
        TQVInterfaceESignal& eSignal = Create();
        EXPECT_EQ(eSignal.Hooks() != nullptr, c.hooksExist);
        ASSERT_EQ(platform_.boxes.Boxes().size(), 1u);
        EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Error);
        EXPECT_EQ(platform_.boxes.Boxes()[0].text,
                  QStringLiteral("Error Connecting with eSignal!"));
        EXPECT_TRUE(Logged().contains(QStringLiteral("ESData|Error connecting to eSignal")));
        // Pump returns false when it gives up, so entitlement never came.
        EXPECT_FALSE(Pump([&eSignal] { return eSignal.IsEntitled(); }));
        // Nothing the charts ask of it goes wrong.
        EXPECT_EQ(eSignal.GetNumBars(1), 0);
        EXPECT_FALSE(eSignal.IsHistoryReady(1));
        eSignal.ReleaseFeed(1);
        // Deleted before the next Create replaces interface_.
        delete interface_.data();
    }
}

TEST_F(ESignalTest, TheVendorConfigurationSaysWhetherTheApplicationIsInstalled) {
    // The engine is destroyed and rebuilt so that the rewritten vendor.ini, which marks the
    // application absent, is in force when the interface is created.
    DestroyEngine();
    WriteFileBytes(DataPath() + QStringLiteral("/vendor.ini"),
                   "[eSignal]\nApplicationId=5F1C8A2E9B7D4036A1E2C3B4D5F60718\n"
                   "DataApplication=absent\n");
    CreateEngine();
    TQVInterfaceESignal& eSignal = Create();
    EXPECT_EQ(eSignal.Hooks(), nullptr);
    EXPECT_EQ(platform_.boxes.Texts(),
              QStringList{QStringLiteral("Error Connecting with eSignal!")});
}

TEST_F(ESignalTest, EntitlementArrivesOnlyWhenConfirmed) {
    // With confirmation off, the hooks never raise the entitlement event themselves.
    SimHooksOptions().confirmEntitlement = false;
    TQVInterfaceESignal& eSignal = Create();
    EXPECT_FALSE(Pump([&eSignal] { return eSignal.IsEntitled(); }));
    // The handler runs inside RaiseEntitledValid, so entitlement holds without further pumping.
    Hooks().RaiseEntitledValid();
    EXPECT_TRUE(eSignal.IsEntitled());
}

// The box's wording depends on GetLastError. Only text containing the lower-case phrase
// "entitlements have not arrived" gives Connection Timed Out. Other text, the same phrase
// capitalised, or a failing GetLastError all give Connection Error. Every one of these boxes is
// plain, not an error box.
TEST_F(ESignalTest, ARefusedEntitlementTellsTheUserWhy) {
    struct Case {
        const char* lastError;
        bool lastErrorFails;
        const char* box;
    } cases[] = {
        {"Your data entitlements have not arrived yet.", false,
         "Could not establish connection with eSignal server! Connection Timed Out..."},
        {"Login failed: account suspended", false,
         "Could not establish connection with eSignal server! Connection Error..."},
        {"Entitlements Have Not Arrived", false,
         "Could not establish connection with eSignal server! Connection Error..."},
        {"entitlements have not arrived", true,
         "Could not establish connection with eSignal server! Connection Error..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastError);
        SimHooksOptions().entitled = false;
        SimHooksOptions().lastError = QLatin1String(c.lastError);
        // failingCalls persists from the previous case, so it is cleared before this case's
        // failure, if any, is added.
        SimHooksOptions().failingCalls.clear();
        if (c.lastErrorFails) {
            SimHooksOptions().failingCalls.insert(THooksCall::GetLastError);
        }
        platform_.boxes.Clear();
        TQVInterfaceESignal& eSignal = Create();
        // The refusal arrives asynchronously, so the test pumps until its box appears.
        EXPECT_TRUE(Pump([this] { return !platform_.boxes.Boxes().empty(); }));
        ASSERT_EQ(platform_.boxes.Boxes().size(), 1u);
        EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Plain);
        EXPECT_EQ(platform_.boxes.Boxes()[0].text, QLatin1String(c.box));
        EXPECT_FALSE(eSignal.IsEntitled());
        EXPECT_FALSE(eSignal.Entitled());
        delete interface_.data();
    }
}

// After entitlement, a new EntitledValid event whose query fails clears Entitled. IsEntitled keeps
// the copy taken when entitlement first came. The box still follows the last error's wording, here
// Timed Out.
TEST_F(ESignalTest, AFailedEntitlementQueryClearsEntitledButNotTheCopy) {
    TQVInterfaceESignal& eSignal = CreateEntitled();
    Hooks().Options().failingCalls = {THooksCall::GetIsEntitled};
    Hooks().Options().lastError = QStringLiteral("entitlements have not arrived");
    Hooks().Options().entitled = false;
    Hooks().RaiseEntitledValid();
    EXPECT_FALSE(eSignal.Entitled());
    EXPECT_TRUE(eSignal.IsEntitled());
    EXPECT_EQ(platform_.boxes.Texts(),
              QStringList{QStringLiteral(
                  "Could not establish connection with eSignal server! Connection Timed Out...")});
}

// History requests.

TEST_F(ESignalTest, EachIntervalIsRequestedWithItsString) {
    // Bi-monthly, quarterly and annual intervals map to "0". Their request still reaches the
    // application and is logged, but the handle is 0 and no box is shown. Only the symbol reaches
    // the call, not the folder, and the log says "mins" even for D, W and M.
    const struct {
        TQVInterval interval;
        const char* string;
        bool served;
    } cases[] = {
        {qviDaily, "D", true},      {qviWeekly, "W", true},     {qviMonthly, "M", true},
        {qviBiMonthly, "0", false}, {qviQuarterly, "0", false}, {qviAnnually, "0", false},
        {qviMin1, "1", true},       {qviMin3, "3", true},       {qviMin5, "5", true},
        {qviMin10, "10", true},     {qviMin15, "15", true},     {qviMin20, "20", true},
        {qviMin30, "30", true},     {qviMin60, "60", true},     {qviMin90, "90", true},
        {qviMin120, "120", true},   {qviMin180, "180", true},   {qviMin300, "300", true},
    };
    TQVInterfaceESignal& eSignal = CreateEntitled();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.string);
        const QString string = QLatin1String(c.string);
        EXPECT_EQ(ESignalIntervalString(c.interval), string);
        const int handle =
            eSignal.RequestHistory(QStringLiteral("JSE"), QStringLiteral("KRT"), c.interval, 250);
        EXPECT_EQ(handle != 0, c.served);
        EXPECT_EQ(Hooks().Calls().last(),
                  QStringLiteral("RequestHistory(KRT,%1,1,250,-1,-1)").arg(string));
        EXPECT_EQ(Logged().last(),
                  QStringLiteral("ESHistory|Requesting History for KRT (%1 mins)").arg(string));
    }
    EXPECT_TRUE(platform_.boxes.Boxes().empty());
}

// Attached before arrival, the history is not ready and has no bars until the pump delivers it.
TEST_F(ESignalTest, AttachedBeforeTheHistoryIsReadyTheDataSourceIsNotified) {
    TQVInterfaceESignal& eSignal = CreateEntitled();
    RecordingListener listener;
    const int handle = eSignal.RequestHistory(QString(), QStringLiteral("EURUSD"), qviMin60, 300);
    ASSERT_GT(handle, 0);
    eSignal.AttachDataSource(handle, &listener);
    EXPECT_FALSE(eSignal.IsHistoryReady(handle));
    EXPECT_EQ(eSignal.GetNumBars(handle), 0);

    // Arrival tells the listener once with its handle and logs a level-4 entry. It also records a
    // single Activity state for the feed in the frame.
    EXPECT_TRUE(Pump([&listener] { return !listener.received.empty(); }));
    EXPECT_EQ(listener.received, std::vector<int>{handle});
    EXPECT_TRUE(Tapped(QStringLiteral("ESData"), QStringLiteral("Bars Received"), 4));
    EXPECT_EQ(frame_.states[qvdsESignal], std::vector<FeedState>{FeedState::Activity});
    // Asking about readiness now answers true and leaves "History Ready" as the newest level-1
    // line. The bar count equals the 300 requested.
    EXPECT_TRUE(eSignal.IsHistoryReady(handle));
    EXPECT_EQ(Logged().last(), QStringLiteral("ESHistory|History Ready"));
    EXPECT_EQ(eSignal.GetNumBars(handle), 300);
}

TEST_F(ESignalTest, AttachedAfterTheHistoryIsReadyTheDataSourceRecoversThroughIsHistoryReady) {
    TQVInterfaceESignal& eSignal = CreateEntitled();
    const int handle = eSignal.RequestHistory(QString(), QStringLiteral("USDZAR"), qviDaily, 120);
    const QString notFound = QStringLiteral("Security record for feed #%1 not found!").arg(handle);
    // With no listener attached yet, arrival finds no security record for the handle and logs that
    // at level 4.
    EXPECT_TRUE(Pump([&] { return Tapped(QStringLiteral("ESData BarsReceived"), notFound, 4); }));

    RecordingListener listener;
    // Attaching after arrival tells nothing, so the data source must poll IsHistoryReady to pick
    // up the bars.
    eSignal.AttachDataSource(handle, &listener);
    EXPECT_TRUE(listener.received.empty());
    ASSERT_TRUE(eSignal.IsHistoryReady(handle));
    ASSERT_EQ(eSignal.GetNumBars(handle), 120);
    PriceBar newest;
    PriceBar oldest;
    // Offsets count back from the newest bar: 0 is the newest and -119 the oldest of 120. The
    // newest daily bar is dated at midnight of the market day, not at the market time.
    eSignal.GetBar(handle, 0, newest);
    eSignal.GetBar(handle, -119, oldest);
    EXPECT_EQ(FromBarDateTime(newest.DateTime), QDateTime(QDate(2024, 3, 13), QTime(0, 0)));
    EXPECT_LT(BarValues(oldest).dateTime, BarValues(newest).dateTime);
    EXPECT_GT(BarValues(oldest).close, 0);
}

// Bar changes are told per handle at most once every RTD milliseconds. An event at least RTD after
// the last telling is told at once; one inside that window waits for a trailing telling RTD after
// it. Fourth case traced: told at 0, then events at 200 and 400 wait. At 600 the trailing telling
// due at 500 fires while the clock passes, and the event at 600 waits. At 1100 the trailing
// telling fires again, and the last event waits for the final pass, giving 4.
TEST_F(ESignalTest, BarsChangedIsToldAtMostOncePerRtdForEachHandleAndTheLastChangeAlways) {
    struct Case {
        int rtd;
        std::vector<quint32> gaps;      // milliseconds before each event
        std::vector<size_t> toldAfter;  // the handle's tellings right after each event
        size_t toldAtEnd;               // once RTD has passed after the last event
    } cases[] = {
        // Every event is told at once.
        {0, {0, 200, 0, 1}, {1, 2, 3, 4}, 4},
        // An event 1 ms inside RTD of the last telling waits for the trailing telling; one RTD
        // after it is told at once.
        {500, {0, 499}, {1, 1}, 2},
        {500, {0, 500}, {1, 2}, 2},
        // Events closer together are told once every RTD, and the last one after them.
        {500, {0, 200, 200, 200, 500}, {1, 1, 1, 2, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtd);
        // The RTD is written into the settings before this case's interface is created.
        LoadSettingsWithRtd(c.rtd);
        CreateEntitled();
        RecordingListener listener;
        RecordingListener other(QStringLiteral("GBPUSD"));
        const int handle = RequestReady(QStringLiteral("EURUSD"), qviMin1, 50, listener);
        const int otherHandle = RequestReady(QStringLiteral("GBPUSD"), qviMin1, 50, other);
        // Each telling reads the newest bar, as a data source does.
        std::vector<BarValues> read;
        // Reading the newest bar at each telling shows whether the trailing telling delivered the
        // latest event's bar rather than an older one.
        listener.onChanged = [&](int) {
            PriceBar bar;
            interface_->GetBar(handle, 0, bar);
            read.push_back(BarValues(bar));
        };
        // Advancing the platform clock and then processing events lets any due trailing telling
        // fire before the next event.
        const auto pass = [this](quint32 ms) {
            platform_.clock.Advance(ms);
            QCoreApplication::processEvents();
        };

        std::vector<size_t> toldAfter;
        for (const quint32 gap : c.gaps) {
            pass(gap);
            // Each event comes a minute later, so every StreamNow starts a new one-minute bar.
            marketTime_ = marketTime_.addSecs(60);  // a new bar each time
            Hooks().StreamNow();
            toldAfter.push_back(listener.changed.size());
        }
        EXPECT_EQ(toldAfter, c.toldAfter);
        // One more RTD lets the last waiting telling fire.
        pass(static_cast<quint32>(c.rtd));
        EXPECT_EQ(listener.changed.size(), c.toldAtEnd);
        EXPECT_EQ(listener.changed, std::vector<int>(c.toldAtEnd, handle));
        // The last telling brought the bar of the last event.
        PriceBar newest;
        interface_->GetBar(handle, 0, newest);
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.back(), BarValues(newest));
        // Each handle keeps its own time: the other one was told of its first event at once.
        ASSERT_FALSE(other.changed.empty());
        EXPECT_EQ(other.changed.front(), otherHandle);
        delete interface_.data();
    }
}

TEST_F(ESignalTest, AReleasedHandleIsNotToldWhatWaited) {
    // With RTD 500, the second of two immediate events waits. Releasing the handle drops that
    // waiting telling, so advancing past RTD tells nothing more.
    LoadSettingsWithRtd(500);
    CreateEntitled();
    RecordingListener listener;
    const int handle = RequestReady(QStringLiteral("EURUSD"), qviMin1, 50, listener);
    for (int event = 0; event < 2; ++event) {
        marketTime_ = marketTime_.addSecs(60);
        Hooks().StreamNow();
    }
    ASSERT_EQ(listener.changed.size(), 1u);
    interface_->ReleaseFeed(handle);
    platform_.clock.Advance(600);
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.changed.size(), 1u);
}

TEST_F(ESignalTest, EventsForHandlesWithoutARecordAreDropped) {
    TQVInterfaceESignal& eSignal = CreateEntitled();
    RecordingListener listener;
    const int handle = RequestReady(QStringLiteral("EURUSD"), qviMin5, 40, listener);
    // This handle is never attached, so it has no record. Streaming tells only the attached handle
    // and logs a level-4 "not found" entry for the other one.
    const int unattached = eSignal.RequestHistory(QString(), QStringLiteral("USDJPY"), qviMin5, 40);
    EXPECT_TRUE(Pump([&] { return eSignal.IsHistoryReady(unattached); }));
    marketTime_ = marketTime_.addSecs(300);
    Hooks().StreamNow();
    EXPECT_EQ(listener.changed, std::vector<int>{handle});
    EXPECT_TRUE(Tapped(QStringLiteral("ESData BarsChanged"),
                       QStringLiteral("Security record for feed #%1 not found!").arg(unattached),
                       4));
}

TEST_F(ESignalTest, LiveUpdatesChangeTheNewestBarAndAppendNewOnes) {
    TQVInterfaceESignal& eSignal = CreateEntitled();
    RecordingListener listener;
    // With 15-minute bars and a market time of 12:07:20, the newest bar is the 12:00 one.
    const int handle = RequestReady(QStringLiteral("XAUUSD"), qviMin15, 100, listener);
    PriceBar before;
    eSignal.GetBar(handle, 0, before);
    EXPECT_EQ(FromBarDateTime(before.DateTime), QDateTime(QDate(2024, 3, 13), QTime(12, 0)));

    // 12:13:30 falls inside the 12:00 bar, so that bar is updated in place: same count, date-time
    // and open, but higher volume.
    marketTime_ = QDateTime(QDate(2024, 3, 13), QTime(12, 13, 30));  // still the 12:00 bar
    Hooks().StreamNow();
    ASSERT_EQ(listener.changed, std::vector<int>{handle});
    EXPECT_EQ(eSignal.GetNumBars(handle), 100);
    PriceBar updated;
    eSignal.GetBar(handle, 0, updated);
    EXPECT_EQ(BarValues(updated).dateTime, BarValues(before).dateTime);
    EXPECT_EQ(BarValues(updated).open, BarValues(before).open);
    EXPECT_GT(BarValues(updated).volume, BarValues(before).volume);

    // At 12:31 the 12:15 and 12:30 bars are appended, giving 102. Offset -2 is then the 12:00 bar,
    // now completed with at least the volume it had.
    marketTime_ = QDateTime(QDate(2024, 3, 13), QTime(12, 31));  // two bars later
    Hooks().StreamNow();
    EXPECT_EQ(listener.changed.size(), 2u);
    ASSERT_EQ(eSignal.GetNumBars(handle), 102);
    PriceBar newest;
    PriceBar completed;
    eSignal.GetBar(handle, 0, newest);
    eSignal.GetBar(handle, -2, completed);
    EXPECT_EQ(FromBarDateTime(newest.DateTime), QDateTime(QDate(2024, 3, 13), QTime(12, 30)));
    EXPECT_EQ(BarValues(completed).dateTime, BarValues(before).dateTime);
    EXPECT_GE(BarValues(completed).volume, BarValues(updated).volume);
}

// Releasing histories.

TEST_F(ESignalTest, ReleasingAHandleRemovesItsRecordAfterTheApplicationReleasedIt) {
    TQVInterfaceESignal& eSignal = CreateEntitled();
    RecordingListener listener(QStringLiteral("VLD"));
    const int handle = RequestReady(QStringLiteral("VLD"), qviWeekly, 60, listener);
    // The release calls ReleaseHistory and leaves the application holding no handles. It also
    // removes the security record and logs both the start and the end at level 4.
    eSignal.ReleaseFeed(handle);
    EXPECT_EQ(eSignal.Securities().Count(), 0);
    EXPECT_EQ(Hooks().Calls().last(), QStringLiteral("ReleaseHistory(%1)").arg(handle));
    EXPECT_TRUE(Hooks().Handles().empty());
    EXPECT_TRUE(
        Tapped(QStringLiteral("ESData"), QStringLiteral("Releasing feed #%1").arg(handle), 4));
    EXPECT_TRUE(Tapped(QStringLiteral("ESData"),
                       QStringLiteral("Released feed for VLD (feed #%1)").arg(handle), 4));
}

TEST_F(ESignalTest, ReleasingAnUnknownHandleLogsNotFoundAfterTheReleaseCall) {
    TQVInterfaceESignal& eSignal = CreateEntitled();
    // The application's last call at each "not found" entry.
    QStringList lastCallAtNotFound;
    // onTapped_ runs as each entry is logged, so it captures the hooks' last call at that moment.
    onTapped_ = [&](const TappedLogEntry& entry) {
        if (entry.title == QLatin1String("ESData") &&
            entry.text == QLatin1String("Security record for feed #42 not found!") &&
            entry.level == 4) {
            lastCallAtNotFound.append(Hooks().Calls().last());
        }
    };
    // Even for an unknown handle, the release call reaches the application first; the "not found"
    // entry comes only after it.
    eSignal.ReleaseFeed(42);
    EXPECT_EQ(lastCallAtNotFound, QStringList{QStringLiteral("ReleaseHistory(42)")});
}

TEST_F(ESignalTest, ADataSourceMayReleaseItsHandleWhileItIsNotified) {
    TQVInterfaceESignal& eSignal = CreateEntitled();
    RecordingListener listener;
    // The listener releases its own handle from inside the arrival notification. Afterwards the
    // record is gone and the handle reports not ready.
    listener.onReceived = [&eSignal](int handle) { eSignal.ReleaseFeed(handle); };
    const int handle = eSignal.RequestHistory(QString(), QStringLiteral("EURUSD"), qviMin30, 80);
    eSignal.AttachDataSource(handle, &listener);
    EXPECT_TRUE(Pump([&listener] { return !listener.received.empty(); }));
    EXPECT_EQ(eSignal.Securities().Count(), 0);
    EXPECT_FALSE(eSignal.IsHistoryReady(handle));
}

TEST_F(ESignalTest, TheFeedMayBeSwitchedOffWhileADataSourceIsNotified) {
    TQVInterfaceESignal& eSignal = CreateEntitled();
    RecordingListener first;
    RecordingListener second;
    // The first listener deletes the whole interface while it is being notified.
    first.onReceived = [this](int) { delete interface_.data(); };
    eSignal.AttachDataSource(eSignal.RequestHistory({}, QStringLiteral("EURUSD"), qviMin1, 20),
                             &first);
    eSignal.AttachDataSource(eSignal.RequestHistory({}, QStringLiteral("GBPUSD"), qviMin1, 20),
                             &second);
    EXPECT_TRUE(Pump([this] { return interface_.isNull(); }));
    // Keeps pumping until the pump gives up, so anything still queued for the second listener has
    // time to arrive.
    Pump([] { return false; });
    // Only the first listener was told, and the disconnect entry is still written.
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_TRUE(second.received.empty());
    EXPECT_EQ(Logged().last(), QStringLiteral("ESData|Disconnected from eSignal"));
}

// Failures of the application's calls.

TEST_F(ESignalTest, FailingCallsGiveNeutralResults) {
    // For each application call that can fail, the interface returns a neutral value and writes a
    // level-1 entry. Only a failing RequestHistory also shows an error box. A failing GetBar
    // leaves the caller's bar as it was, so the preset 12.5 survives. A failing ReleaseHistory
    // still removes the record.
    struct Case {
        THooksCall call;
        std::function<QString(TQVInterfaceESignal&, int)> act;
        const char* result;
        const char* logged;  // the level-1 entry the failure writes
        const char* box;     // empty for none
    } cases[] = {
        {THooksCall::RequestHistory,
         [](TQVInterfaceESignal& e, int) {
             return QString::number(e.RequestHistory({}, QStringLiteral("EURUSD"), qviDaily, 10));
         },
         "0", "ESHistory|History Request Exception!", "Error communicating with eSignal!"},
        {THooksCall::IsHistoryReady,
         [](TQVInterfaceESignal& e, int h) {
             return QString::number(static_cast<int>(e.IsHistoryReady(h)));
         },
         "0", "ESHistory|History Ready Exception for feed #1", ""},
        {THooksCall::GetBarCount,
         [](TQVInterfaceESignal& e, int h) { return QString::number(e.GetNumBars(h)); }, "0",
         "ESData|Get Num Bars Exception for feed #1", ""},
        {THooksCall::GetBar,
         [](TQVInterfaceESignal& e, int h) {
             PriceBar bar;
             bar.Close = 12.5;
             e.GetBar(h, 0, bar);
             return QString::number(bar.Close);
         },
         "12.5", "ESData|Get Bar Exception", ""},
        {THooksCall::ReleaseHistory,
         [](TQVInterfaceESignal& e, int h) {
             e.ReleaseFeed(h);
             return QString::number(e.Securities().Count());
         },
         "0", "ESData|Release Feed Exception for feed #1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.call));
        TQVInterfaceESignal& eSignal = CreateEntitled();
        RecordingListener listener;
        // The history is fetched before the failure is switched on. A fresh interface hands out
        // handle 1 first, which the "#1" in the expected entries relies on.
        const int handle = RequestReady(QStringLiteral("EURUSD"), qviDaily, 10, listener);
        ASSERT_EQ(handle, 1);
        platform_.boxes.Clear();
        // Entries already logged are skipped, so only those of the failing call are checked.
        const int logSize = Logged().size();
        Hooks().Options().failingCalls = {c.call};

        EXPECT_EQ(c.act(eSignal, handle), QLatin1String(c.result));
        const QStringList added = Logged().mid(logSize);
        EXPECT_TRUE(added.contains(QLatin1String(c.logged)))
            << added.join(QLatin1Char('\n')).toStdString();
        const QString box = QLatin1String(c.box);
        EXPECT_EQ(platform_.boxes.Texts(), box.isEmpty() ? QStringList() : QStringList{box});
        if (!box.isEmpty()) {
            EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Error);
        }
        delete interface_.data();
    }
}

TEST_F(ESignalTest, FailuresInsideTheDataSourcesNotificationsAreContained) {
    // Exceptions thrown by the listener's notifications are caught and logged at level 4 under the
    // received and changed titles. The interface carries on: ten minutes on, with 10-minute bars,
    // it holds one bar more than the 30 requested.
    TQVInterfaceESignal& eSignal = CreateEntitled();
    RecordingListener listener;
    listener.onReceived = [](int) { throw std::runtime_error("fill failed"); };
    listener.onChanged = [](int) { throw std::runtime_error("update failed"); };
    const int handle = RequestReady(QStringLiteral("EURUSD"), qviMin10, 30, listener);
    marketTime_ = marketTime_.addSecs(600);
    Hooks().StreamNow();
    const QString text =
        QStringLiteral("Exception finding security record for feed #%1").arg(handle);
    EXPECT_TRUE(Tapped(QStringLiteral("ESData BarsReceived"), text, 4));
    EXPECT_TRUE(Tapped(QStringLiteral("ESData BarsChanged"), text, 4));
    // The interface carries on: the update ten minutes on added a bar.
    EXPECT_EQ(eSignal.GetNumBars(handle), 31);
}

// The symbol index.

TEST_F(ESignalTest, TheSymbolIndexIsReadFromTheDataFolder) {
    // The index written to the data folder is read during creation, so it is complete at once.
    // Entries follow the market model's instruments in order, and each folder forms one run: JSE,
    // then FOREX, then SPOT.
    ASSERT_TRUE(WriteSimESignalIndex(DataPath()));
    TQVInterfaceESignal& eSignal = Create();
    EXPECT_FALSE(eSignal.IndexLoading());
    const std::vector<TQVSymbolEntry>& entries = eSignal.IndexEntries();
    const market::MarketModel model;
    const std::vector<market::Instrument>& instruments = model.Instruments();
    ASSERT_EQ(entries.size(), instruments.size());
    QStringList folders;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Folder.toStdString(), instruments[i].market);
        EXPECT_EQ(entries[i].Symbol.toStdString(), instruments[i].symbol);
        EXPECT_EQ(entries[i].Name.toStdString(), instruments[i].name);
        if (folders.isEmpty() || folders.last() != entries[i].Folder) {
            folders.append(entries[i].Folder);
        }
    }
    // Grouped: each folder forms one run.
    EXPECT_EQ(folders, (QStringList{"JSE", "FOREX", "SPOT"}));
}

TEST_F(ESignalTest, AnUnreadableSymbolIndexFailsTheCreation) {
    // An unclosed ESIndex.xml makes the constructor throw std::runtime_error, and no interface is
    // left among the engine's children.
    WriteFileBytes(DataPath() + QStringLiteral("/ESIndex.xml"), "<Index><Securities>");
    EXPECT_THROW(interface_ = new TQVInterfaceESignal(Services(), &Engine()), std::runtime_error);
    EXPECT_TRUE(Engine().findChildren<TQVInterfaceESignal*>().isEmpty());
}
