#include <QAction>

#include <gtest/gtest.h>

#include "dataapp/simhooks.h"
#include "loopbacksimulator.h"
#include "mainwindowfixture.h"
#include "widgets/feedindicator.h"

namespace {

// Shown as an information box whenever either feed's switch is pressed while a chart is open.
const QString kRefused =
    QStringLiteral("Please close all charts before enabling or disabling Data Sources.");
const QString kEnabled = QStringLiteral("Enabled");
const QString kESignalPresent = QStringLiteral(
    "[eSignal]\nApplicationId=0123456789ABCDEF0123456789ABCDEF\nDataApplication=present\n");

// Only confirmEntitlement differs between callers: true where switching on must succeed, false in
// the test that expects it to fail.
TQVSimHooksOptions StandIn(bool confirm) {
    TQVSimHooksOptions options;
    options.confirmEntitlement = confirm;
    options.entitlementDelayMs = 300;
    options.liveIntervalMs = 0;
    return options;
}

// The switches against the desktop data application's stand-in, on the fake clock.
class FeedSwitchTest : public MainWindowTest {
  protected:
    FeedSwitchTest() { vendorExtra = kESignalPresent; }
};

TEST_F(FeedSwitchTest, RefusedWhileChartsAreOpen) {
    TfrmMain& main = CreateMain();
    main.NewChart();
    for (QAction* button : {main.Commands().btnSNFeedEnabled, main.Commands().btnESignalEnabled}) {
        // Boxes are cleared for each button, so each trigger must raise exactly one refusal of its
        // own.
        platform_.boxes.Clear();
        button->trigger();
        EXPECT_EQ(Boxes(), QStringList{kRefused});
        EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Information);
        EXPECT_FALSE(button->isChecked()) << "the button shows the feed's state again";
    }
    EXPECT_FALSE(Engine().SNActive());
    EXPECT_FALSE(Engine().ESActive());
    // Reading with -1 as the default shows that a stored 0 exists for each source after the
    // refusals.
    EXPECT_EQ(Engine().ReadSourceInt(qvdsSNFeed, kEnabled, -1), 0);
    EXPECT_EQ(Engine().ReadSourceInt(qvdsESignal, kEnabled, -1), 0);
}

TEST_F(FeedSwitchTest, SwitchingOnAndOffWithConfirmation) {
    TQVScopedSimHooksOptions standIn(StandIn(true));
    TfrmMain& main = CreateMain();
    QAction* button = main.Commands().btnESignalEnabled;
    ASSERT_FALSE(main.Commands().btnChartNew->isEnabled());

    button->trigger();
    EXPECT_TRUE(Engine().ESActive());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Disable the eSignal Data Feed"));
    EXPECT_EQ(Engine().ReadSourceInt(qvdsESignal, kEnabled, -1), 1);
    EXPECT_TRUE(main.Commands().btnChartNew->isEnabled());
    EXPECT_TRUE(Boxes().isEmpty());

    // Declining the question keeps the feed.
    platform_.boxes.QueueAnswer(MessageAnswer::No);
    button->trigger();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Disable the eSignal Data Feed?")});
    EXPECT_EQ(platform_.boxes.Boxes()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(Engine().ESActive());
    EXPECT_TRUE(button->isChecked());

    button->trigger();
    EXPECT_FALSE(Engine().ESActive());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Enable the eSignal Data Feed"));
    EXPECT_EQ(Engine().ReadSourceInt(qvdsESignal, kEnabled, -1), 0);
    EXPECT_FALSE(main.Commands().btnChartNew->isEnabled());
    EXPECT_EQ(main.DataSourceStatus().Indicator(1)->State(), FeedState::Off);
    // The default source stays when the other feed is not active.
    EXPECT_EQ(Engine().DefDataSource(), qvdsSNFeed);
}

TEST_F(FeedSwitchTest, FailedSwitchOnLeavesTheButtonUp) {
    TQVScopedSimHooksOptions standIn(StandIn(false));
    TfrmMain& main = CreateMain();
    QAction* button = main.Commands().btnESignalEnabled;
    button->trigger();
    EXPECT_FALSE(Engine().ESActive());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Enable the eSignal Data Feed"));
    EXPECT_EQ(Engine().ReadSourceInt(qvdsESignal, kEnabled, -1), 0);
    EXPECT_FALSE(main.Commands().btnChartNew->isEnabled());
    // The failure is reported in a single box, the status line stays empty and Enabled is stored
    // as 0.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith(
        QStringLiteral("The eSignal Data Feed could not be enabled as Quovale was unable")));
    EXPECT_EQ(main.DataSourceStatus().Indicator(1)->State(), FeedState::Off);
    EXPECT_TRUE(main.StatusText().isEmpty());
}

// Both feeds live: the line feed against the simulator on loopback (real clock) and the data
// application's stand-in.
class BothFeedsSwitchTest : public MainWindowTest {
  protected:
    BothFeedsSwitchTest() {
        // A null TickClock makes this group run on the real clock, and vendorExtra gains
        // sim_.VendorLines() on top of the data application's text.
        Platform::Install(static_cast<TickClock*>(nullptr));
        vendorExtra = kESignalPresent + sim_.VendorLines();
    }
    ~BothFeedsSwitchTest() override {
        // The window and the engine are torn down in the body, before any member is destroyed. So
        // they shut down while sim_ still runs and standIn_'s hooks are still in place.
        main_.reset();
        DestroyEngine();
    }

    // Starts with both feeds enabled and the given default source.
    TfrmMain& CreateWithBothFeeds(TQVDataSource defaultSource) {
        // DataSource is stored as the enum's number, which SettingInt later reads back.
        defaults["DataSource"] = QString::number(defaultSource);
        // Both sources are enabled before the window is created, so both feeds start active. The
        // line feed also gets a username and a password, the password written with the flag set to
        // true.
        editSettings = [](TQVUserSettings& settings) {
            settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Username"),
                                    QStringLiteral("trader"), false);
            settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Password"), QStringLiteral("pw"),
                                    true);
            settings.WriteSourceInt(qvdsSNFeed, kEnabled, 1);
            settings.WriteSourceInt(qvdsESignal, kEnabled, 1);
        };
        return CreateMain();
    }

    // standIn_ is declared before sim_, so its hooks are set before the simulator is built and
    // removed only after it is destroyed.
    TQVScopedSimHooksOptions standIn_{StandIn(true)};
    LoopbackSimulator sim_;
};

TEST_F(BothFeedsSwitchTest, SwitchingOffTheDefaultFeedMakesTheOtherOneDefault) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    TfrmMain& main = CreateWithBothFeeds(qvdsSNFeed);
    ASSERT_TRUE(Engine().SNActive());
    ASSERT_TRUE(Engine().ESActive());
    EXPECT_TRUE(main.Commands().btnSNFeedEnabled->isChecked());
    EXPECT_EQ(main.Commands().btnSNFeedEnabled->toolTip(),
              QStringLiteral("Disable the Sharenet Data Feed"));

    // Switching off the default feed while the other is active moves the default to the other feed
    // and stores 1. New Chart stays enabled because one feed remains.
    main.Commands().btnSNFeedEnabled->trigger();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Disable the Sharenet Data Feed?")});
    EXPECT_FALSE(Engine().SNActive());
    EXPECT_EQ(Engine().DefDataSource(), qvdsESignal);
    EXPECT_EQ(SettingInt(QStringLiteral("DataSource")), 1);
    EXPECT_EQ(Engine().ReadSourceInt(qvdsSNFeed, kEnabled, -1), 0);
    EXPECT_FALSE(main.Commands().btnSNFeedEnabled->isChecked());
    EXPECT_TRUE(main.Commands().btnChartNew->isEnabled()) << "eSignal is still active";

    // And back: eSignal off while it is the default makes the line feed the default again
    // once that is active.
    main.Commands().btnSNFeedEnabled->trigger();
    ASSERT_TRUE(Engine().SNActive());
    main.Commands().btnESignalEnabled->trigger();
    EXPECT_FALSE(Engine().ESActive());
    EXPECT_EQ(Engine().DefDataSource(), qvdsSNFeed);
}

}  // namespace
