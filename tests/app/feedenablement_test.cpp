/*
 * Tests how the engine switches its two data feeds on and off. The ES feed is driven by simulation
 * hooks on the fake clock, and the SN line feed logs in to a simulator on loopback over real time.
 * Each test writes the user settings file (and, for the ES tests, vendor.ini) into the data path,
 * creates the engine and calls InitUserSettings. It then checks the active flags, the interface
 * pointers, the log entries, the message boxes, and the feed states and status texts that the fake
 * frame records.
 */
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "base/passwordcipher.h"
#include "dataapp/simhooks.h"
#include "enginefixture.h"
#include "loopbacksimulator.h"

namespace {

// Log titles for a feed are these names followed by a suffix such as " Entitled", " Active" or "
// Activated".
const QString kES = QStringLiteral("eSignal Data Feed");
const QString kSN = QStringLiteral("Sharenet Data Feed");

// Builds qvu.xml with source ID 0 holding the user name, its enciphered password and an enabled
// flag, and source ID 1 holding only its enabled flag, plus the default source. ID 1 is where
// WriteSourceInt(qvdsESignal) writes in the engine tests. An empty user gives an empty password.
// For example, SettingsFile(0, 1, 1) enables only ID 1 and makes it the default.
QByteArray SettingsFile(int snEnabled, int esEnabled, int defaultSource, const char* user) {
    return QStringLiteral(
               R"(<?xml version="1.0" encoding="UTF-8"?><QVUserSettings ID="QVSettings-v1.0">)"
               R"(<DataSources><DataSource ID="0" Username="%1" Password="%2" Enabled="%3"/>)"
               R"(<DataSource ID="1" Enabled="%4"/></DataSources>)"
               R"(<Defaults DataSource="%5" RTD="0"/></QVUserSettings>)")
        .arg(QLatin1String(user),
             *user ? PasswordCipher::Encipher(QStringLiteral("pw")) : QString())
        .arg(snEnabled)
        .arg(esEnabled)
        .arg(defaultSource)
        .toUtf8();
}

// Collects every description under a title in log order. A title logged twice yields two items,
// and a title never logged yields an empty list.
QStringList Logged(const TQVEngine& engine, const QString& title) {
    QStringList descriptions;
    for (const TQVLogEntry& entry : engine.LogFile().Entries()) {
        if (entry.title.trimmed() == title) {
            descriptions.append(entry.description.trimmed());
        }
    }
    return descriptions;
}

}  // namespace

// The desktop data application's stand-in on the fake clock: 30-second waits take no time.
class ESignalEnablementTest : public EngineTest {
  protected:
    // Every ES test gets the same vendor.ini alongside its settings, so only the settings differ
    // between tests.
    void WriteSettings(int snEnabled, int esEnabled, int defaultSource, const char* user = "") {
        WriteFileBytes(DataPath() + QStringLiteral("/qvu.xml"),
                       SettingsFile(snEnabled, esEnabled, defaultSource, user));
        WriteFileBytes(DataPath() + QStringLiteral("/vendor.ini"),
                       "[eSignal]\nApplicationId=0123456789ABCDEF0123456789ABCDEF\n"
                       "DataApplication=present\n");
    }
    // Sets whether the hooks confirm entitlement and after how many milliseconds. liveIntervalMs
    // is set to zero for every test here.
    TQVSimHooksOptions StandIn(bool confirm, quint32 delayMs = 300) {
        TQVSimHooksOptions options;
        options.confirmEntitlement = confirm;
        options.entitlementDelayMs = delayMs;
        options.liveIntervalMs = 0;
        return options;
    }
};

// The wait for entitlement is bounded at thirty seconds: an arrival at 29000 ms leaves the feed
// active, and one at 31000 ms does not. Each case rewrites the settings, clears the recorded boxes
// and ES states, and destroys its engine, so no case sees another's records.
TEST_F(ESignalEnablementTest, EntitlementCountsOnlyWithinThirtySeconds) {
    struct Case {
        quint32 arrivalMs;
        bool active;
    } cases[] = {{29000, true}, {31000, false}};
    for (const Case& c : cases) {
        WriteSettings(0, 1, 1);
        // The scoped options hold only for this iteration; they are restored when the loop body
        // ends.
        TQVScopedSimHooksOptions standIn(StandIn(true, c.arrivalMs));
        platform_.boxes.Clear();
        frame_.states[qvdsESignal].clear();
        TQVEngine& engine = CreateEngine();
        engine.InitUserSettings();

        EXPECT_TRUE(engine.StartupDone() && engine.SettingsLoaded());
        EXPECT_EQ(engine.ESActive(), c.active) << c.arrivalMs;
        EXPECT_EQ(engine.ESInterface() != nullptr, c.active);
        EXPECT_EQ(Logged(engine, kES + QStringLiteral(" Entitled")),
                  QStringList{c.active ? QStringLiteral("Yes") : QStringLiteral("No")});
        // When entitlement comes too late, the feed was first logged active and then inactive, so
        // Active holds Yes then No. The frame saw Ready then Failed, and exactly one box with the
        // disabling text is shown.
        if (c.active) {
            EXPECT_TRUE(platform_.boxes.Boxes().empty());
            EXPECT_EQ(Logged(engine, kES + QStringLiteral(" Active")),
                      QStringList{QStringLiteral("Yes")});
        } else {
            EXPECT_EQ(platform_.boxes.Texts(),
                      QStringList{QStringLiteral(
                          "Quovale has been unable to initialise the interface to the eSignal "
                          "Data Feed. This data source has been disabled for the current "
                          "session. Please close the eSignal application and the eSignal Data "
                          "Manager, check your Internet connection, and then restart Quovale to "
                          "try again.")});
            EXPECT_EQ(engine.InformText(),
                      QStringLiteral("Entitlement to eSignal Data Feed NOT RECEIVED! Data "
                                     "Interface Disabled...."));
            EXPECT_EQ(frame_.states[qvdsESignal],
                      (std::vector{FeedState::Ready, FeedState::Failed}));
            EXPECT_EQ(Logged(engine, kES + QStringLiteral(" Active")),
                      (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        }
        DestroyEngine();
    }
}

// Neither source is enabled, but ID 1 is the default. The default still starts its feed, while the
// SN feed logs No and its login control stays hidden.
TEST_F(ESignalEnablementTest, DefaultSourceStartsItsFeedEvenWhenNotEnabled) {
    WriteSettings(0, 0, 1);
    TQVScopedSimHooksOptions standIn(StandIn(true));
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    EXPECT_TRUE(engine.ESActive());
    EXPECT_FALSE(engine.SNActive());
    EXPECT_EQ(Logged(engine, kSN + QStringLiteral(" Active")), QStringList{QStringLiteral("No")});
    EXPECT_FALSE(frame_.loginVisible[qvdsSNFeed]);
    EXPECT_TRUE(platform_.boxes.Boxes().empty());
}

// The SN source is enabled with an empty user name. The login control is shown, but no interface
// is made, no box appears and no SN feed state is recorded.
TEST_F(ESignalEnablementTest, SharenetWithoutUserNameIsNotTriedAndSaysNothing) {
    WriteSettings(1, 0, 0);
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    EXPECT_TRUE(frame_.loginVisible[qvdsSNFeed]);
    EXPECT_FALSE(engine.SNActive());
    EXPECT_EQ(engine.SNInterface(), nullptr);
    EXPECT_EQ(Logged(engine, kSN + QStringLiteral(" Active")), QStringList{QStringLiteral("No")});
    EXPECT_TRUE(platform_.boxes.Boxes().empty());
    EXPECT_TRUE(frame_.states[qvdsSNFeed].empty());
}

// With confirmation off, a switch-on fails. The feed ends off with no interface and one error box,
// the states run Ready, Failed, Off, and the status line ends empty. Activated is still logged Yes
// for the request itself.
TEST_F(ESignalEnablementTest, FailedSwitchOnReportsAndEndsOff) {
    WriteSettings(0, 0, 4);
    TQVScopedSimHooksOptions standIn(StandIn(false));
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    ASSERT_FALSE(engine.ESActive());

    engine.SetESActive(true);
    EXPECT_FALSE(engine.ESActive());
    EXPECT_EQ(engine.ESInterface(), nullptr);
    ASSERT_EQ(platform_.boxes.Boxes().size(), 1u);
    EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Error);
    EXPECT_EQ(platform_.boxes.Texts()[0],
              QStringLiteral("The eSignal Data Feed could not be enabled as Quovale was unable to "
                             "initialise the data interface. Please ensure that the eSignal "
                             "Application is properly installed, check your internet "
                             "connection, and try again."));
    EXPECT_EQ(frame_.states[qvdsESignal],
              (std::vector{FeedState::Ready, FeedState::Failed, FeedState::Off}));
    EXPECT_EQ(frame_.statusTexts,
              (QStringList{QStringLiteral("Initialising Interface to eSignal Data Feed...."),
                           QStringLiteral("Entitlement to eSignal Data Feed NOT RECEIVED! Data "
                                          "Interface Disabled...."),
                           QString()}));
    EXPECT_EQ(Logged(engine, kES + QStringLiteral(" Activated")),
              QStringList{QStringLiteral("Yes")});

    // A repeated request for the state the feed is in does nothing.
    engine.SetESActive(false);
    // Since the feed is already off, no Deactivated entry is written.
    EXPECT_TRUE(Logged(engine, kES + QStringLiteral(" Deactivated")).isEmpty());
}

TEST_F(ESignalEnablementTest, SwitchOffWhileSwitchOnWaitsEndsTheWaitQuietly) {
    WriteSettings(0, 0, 4);
    TQVScopedSimHooksOptions standIn(StandIn(false));
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();

    QPointer<TQVInterfaceData> waiting;
    // At 5000 ms on the fake clock, while the outer SetESActive(true) is still waiting for
    // entitlement, the feed is switched off. The QPointer turns null once that interface is
    // deleted, which shows the switch-off freed the interface the wait was holding.
    platform_.clock.After(5000, [&] {
        waiting = engine.ESInterface();
        engine.SetESActive(false);
    });
    engine.SetESActive(true);

    EXPECT_TRUE(waiting.isNull()) << "the interface was freed by the switch-off";
    EXPECT_FALSE(engine.ESActive());
    EXPECT_EQ(engine.ESInterface(), nullptr);
    // The interrupted wait must return without the failure box or the Failed state that a
    // timed-out wait produces.
    EXPECT_TRUE(platform_.boxes.Boxes().empty());
    EXPECT_EQ(frame_.states[qvdsESignal], (std::vector{FeedState::Ready, FeedState::Off}));
    EXPECT_EQ(Logged(engine, kES + QStringLiteral(" Deactivated")),
              QStringList{QStringLiteral("Yes")});
}

TEST_F(ESignalEnablementTest, SwitchOnAgainDuringAWaitKeepsTheNewFeed) {
    WriteSettings(0, 0, 4);
    TQVScopedSimHooksOptions standIn(StandIn(false));
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();

    // Inside the wait, the feed is switched off and on again with confirmation now enabled. When
    // the outer call returns, it must leave the second, entitled interface active and show no box.
    platform_.clock.After(5000, [&] {
        engine.SetESActive(false);
        // This changes the options in force, so only the inner switch-on receives entitlement.
        SimHooksOptions().confirmEntitlement = true;
        engine.SetESActive(true);
    });
    engine.SetESActive(true);

    EXPECT_TRUE(engine.ESActive());
    ASSERT_NE(engine.ESInterface(), nullptr);
    EXPECT_TRUE(engine.ESInterface()->IsEntitled());
    EXPECT_TRUE(platform_.boxes.Boxes().empty());
    EXPECT_EQ(frame_.states[qvdsESignal].back(), FeedState::Ready);
}

// The line feed against the simulator on loopback, on the real clock.
class SharenetEnablementTest : public EngineTest {
  protected:
    SharenetEnablementTest() {
        // The cast selects which Install overload receives the null pointer.
        Platform::Install(static_cast<TickClock*>(nullptr));
        // The simulator supplies the vendor lines, so the engine connects to it on loopback.
        WriteFileBytes(DataPath() + QStringLiteral("/vendor.ini"), sim_.VendorLines().toUtf8());
    }
    // The engine is destroyed in the destructor body, which runs before sim_ is destroyed, so the
    // feed ends while the simulator is still there.
    ~SharenetEnablementTest() override { DestroyEngine(); }

    // Counts the received lines that start with "LOU,". The tests read this count as the number of
    // log-ins.
    int LogIns() {
        int count = 0;
        for (const QString& line : sim_.Sim().Feed().ReceivedLines()) {
            count += line.startsWith(QLatin1String("LOU,")) ? 1 : 0;
        }
        return count;
    }

    LoopbackSimulator sim_;
};

// ID 0 is the default but not enabled, and stores the user "trader". That is enough for a single
// log-in at startup.
TEST_F(SharenetEnablementTest, DefaultSourceStartsTheLineFeedWithAStoredUserName) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    WriteFileBytes(DataPath() + QStringLiteral("/qvu.xml"), SettingsFile(0, 0, 0, "trader"));
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    EXPECT_TRUE(engine.SNActive());
    ASSERT_NE(engine.SNInterface(), nullptr);
    EXPECT_TRUE(engine.SNInterface()->IsEntitled());
    EXPECT_EQ(Logged(engine, kSN + QStringLiteral(" Entitled")),
              QStringList{QStringLiteral("Yes")});
    EXPECT_TRUE(frame_.loginVisible[qvdsSNFeed]);
    EXPECT_EQ(LogIns(), 1);
}

TEST_F(SharenetEnablementTest, ReconnectLogsInAgainAndReloadsTheCharts) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    WriteFileBytes(DataPath() + QStringLiteral("/qvu.xml"), SettingsFile(1, 0, 0, "trader"));
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    ASSERT_TRUE(engine.SNActive());

    engine.ReconnectSharenet();
    // The reconnect must log in a second time and ask the frame to reload the SN charts once.
    // PumpUntil serves events for up to 10000 ms until the reload is recorded.
    EXPECT_TRUE(PumpUntil([this] { return frame_.reloaded.size() == 1; }, 10000));
    EXPECT_EQ(frame_.reloaded, std::vector{qvdsSNFeed});
    EXPECT_TRUE(engine.SNInterface()->IsEntitled());
    EXPECT_EQ(LogIns(), 2);
    EXPECT_EQ(Logged(engine, kSN + QStringLiteral(" Entitled")),
              (QStringList{QStringLiteral("Yes"), QStringLiteral("Yes")}));
}

TEST_F(SharenetEnablementTest, ReconnectLoopEndsWhenTheFeedIsSwitchedOff) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    WriteFileBytes(DataPath() + QStringLiteral("/qvu.xml"), SettingsFile(1, 0, 0, "trader"));
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    ASSERT_TRUE(engine.SNActive());

    // The new log-in is refused; while the loop waits for it, the user switches the feed off.
    sim_.Sim().Faults().refuseLogin = true;
    // Each box shown while the refused log-in is retried schedules a switch-off for the next event
    // turn, so the switch-off happens while the reconnect loop is waiting.
    platform_.boxes.onShow = [&engine](const RecordingMessageBoxes::Shown&) {
        QTimer::singleShot(0, &engine, [&engine] { engine.SetSNActive(false); });
    };
    engine.ReconnectSharenet();
    PumpUntil([&engine] { return !engine.SNActive(); }, 10000);
    // Pumping 200 ms more with a condition that never holds gives any further retry time to appear
    // in LogIns, which must stay at 2.
    PumpUntil([] { return false; }, 200);

    EXPECT_EQ(engine.SNInterface(), nullptr);
    EXPECT_FALSE(engine.SNActive());
    EXPECT_TRUE(frame_.reloaded.empty());
    EXPECT_EQ(LogIns(), 2);
    EXPECT_EQ(frame_.states[qvdsSNFeed].back(), FeedState::Off);
}
