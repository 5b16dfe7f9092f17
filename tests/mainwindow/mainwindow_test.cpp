/*
 * Checks the main frame's start-up state, its ribbon tabs, groups and commands, and the storing of
 * its placement on close. It also covers the feed indicators, the status panel, the load and
 * display spin boxes, the login fields, the help and about commands, the later-release notice, key
 * tips and colour schemes. Each test seeds settings through the fixture's defaults map before
 * CreateMain. It reads results back through Engine(), SettingInt and platform_, which records the
 * clock, message boxes and what the shell was asked to open.
 */
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/supportlogwindow.h"
#include "chart/qvchart.h"
#include "mainwindow/watchpanels.h"
#include "mainwindowfixture.h"
#include "widgets/feedindicator.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbon.h"
#include "widgets/ribbongroup.h"

namespace {

const QString kDefaults = QStringLiteral("Defaults");

// Load, Display and AutoZoom defaults are seeded before CreateMain so the test can check that the
// spin boxes and the AutoZoom button pick them up.
TEST_F(MainWindowTest, ShowsTheUsersWindowWithChartToolsHiddenUntilACharts) {
    defaults["Load"] = "1200";
    defaults["Display"] = "700";
    defaults["AutoZoom"] = "0";
    TfrmMain& main = CreateMain();
    const TQVMainCommands& cmd = main.Commands();

    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Quovale FX"));
    EXPECT_EQ(main.size(), QSize(1200, 800));
    EXPECT_EQ(main.pos(), QPoint(30, 40));
    // The engine window stays hidden and only the frame is shown.
    EXPECT_FALSE(Engine().isVisible());
    EXPECT_TRUE(main.UpgradePending());

    const TQVRibbon& ribbon = main.Ribbon();
    EXPECT_TRUE(ribbon.IsTabVisible(QStringLiteral("Home")));
    EXPECT_FALSE(ribbon.IsTabVisible(QStringLiteral("Chart")));
    EXPECT_FALSE(ribbon.IsTabVisible(QStringLiteral("Edit")));
    EXPECT_TRUE(ribbon.IsTabVisible(QStringLiteral("Tools and Options")));
    // Chart-related groups, the watchlist and SuperScan stay hidden until a chart or panel calls
    // for them.
    for (const char* hidden : {"Watchlists", "SuperScan", "Indicator", "Trend Line", "Zoom",
                               "Scroll", "Chart Windows", "Data", "Interval"}) {
        EXPECT_FALSE(main.Bars().Find(QLatin1String(hidden))->IsDisplayed()) << hidden;
    }
    for (const char* shown : {"Layout", "Help and Support", "Options and Settings"}) {
        EXPECT_TRUE(main.Bars().Find(QLatin1String(shown))->IsDisplayed()) << shown;
    }
    EXPECT_TRUE(main.WatchPanels().watchlist->isHidden());
    EXPECT_TRUE(main.WatchPanels().superScan->isHidden());

    // No source is active: the switches of the sources with an interface are offered up, the
    // other stays hidden, no new charts.
    EXPECT_FALSE(cmd.btnChartNew->isEnabled());
    EXPECT_TRUE(cmd.btnSNFeedEnabled->isVisible());
    EXPECT_FALSE(cmd.btnSNFeedEnabled->isChecked());
    EXPECT_EQ(cmd.btnSNFeedEnabled->toolTip(), QStringLiteral("Enable the Sharenet Data Feed"));
    EXPECT_TRUE(cmd.btnESignalEnabled->isVisible());
    EXPECT_EQ(cmd.btnESignalEnabled->toolTip(), QStringLiteral("Enable the eSignal Data Feed"));
    EXPECT_FALSE(cmd.btnMStockEnabled->isVisible());
    EXPECT_TRUE(cmd.btnSNDNEnabled->isVisible());
    EXPECT_EQ(cmd.btnSNDNEnabled->toolTip(), QStringLiteral("Enable the Sharenet DN Database"));
    // The status bar has one indicator per source index. Index 2 is hidden, like btnMStockEnabled,
    // and the other three show.
    const TQVDataSourceStatus& status = main.DataSourceStatus();
    EXPECT_TRUE(status.IsIndicatorVisible(0));
    EXPECT_TRUE(status.IsIndicatorVisible(1));
    EXPECT_FALSE(status.IsIndicatorVisible(2));
    EXPECT_TRUE(status.IsIndicatorVisible(3));

    EXPECT_EQ(cmd.spinDataLoad->value(), 1200);
    EXPECT_EQ(cmd.spinDataDisplay->value(), 700);
    EXPECT_FALSE(cmd.btnAutoZoom->isChecked());
    // With no Layout default the frame starts with AutoTile down and AutoMax up.
    EXPECT_TRUE(cmd.btnAutoTile->isChecked());
    EXPECT_FALSE(cmd.btnAutoMax->isChecked());
}

// Captions, tool tips and shortcuts are compared as exact strings, so any change to that text must
// be made here too.
TEST_F(MainWindowTest, CommandCaptionsHintsAndShortcuts) {
    const TQVMainCommands& cmd = CreateMain().Commands();
    EXPECT_EQ(cmd.btnChartNew->iconText(), QStringLiteral("New Chart"));
    EXPECT_EQ(cmd.btnChartNew->shortcut(), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(cmd.btnChartNew->toolTip(), QStringLiteral("Open a New Chart (Space)"));
    EXPECT_EQ(cmd.btnExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+X")));
    EXPECT_TRUE(cmd.btnExit->toolTip().startsWith(QStringLiteral("Exit Quovale (")));
    EXPECT_EQ(cmd.btnAbout->iconText(), QStringLiteral("About..."));
    EXPECT_EQ(cmd.btnAbout->toolTip(), QStringLiteral("About Quovale"));
    EXPECT_EQ(cmd.subDataSources->toolTip(), QStringLiteral("Enable or Disable Data Sources"));
    EXPECT_EQ(cmd.btnTileV->text(), QStringLiteral("Tile Verticallly"));
    // btnTileV and btnStart exist but are not shown.
    EXPECT_FALSE(cmd.btnTileV->isVisible());
    EXPECT_FALSE(cmd.btnStart->isVisible());
    EXPECT_EQ(cmd.listWindows->text(), QStringLiteral("Charts"));
}

TEST_F(MainWindowTest, RibbonTabsAndGroupsInOrder) {
    const TQVRibbon& ribbon = CreateMain().Ribbon();
    const auto names = [&ribbon](int tab) {
        QStringList list;
        for (const TQVRibbonGroup* group : ribbon.Groups(tab)) {
            list.append(group->Name());
        }
        return list;
    };
    // There are four tabs. The Home tab's key tip is H, while the last tab has a null QChar,
    // meaning no key tip.
    ASSERT_EQ(ribbon.TabCount(), 4);
    EXPECT_EQ(ribbon.TabCaption(0), QStringLiteral("Home"));
    EXPECT_EQ(ribbon.TabKeyTip(0), QLatin1Char('H'));
    EXPECT_EQ(ribbon.TabCaption(3), QStringLiteral("Tools and Options"));
    EXPECT_TRUE(ribbon.TabKeyTip(3).isNull());
    EXPECT_EQ(names(0), QStringList({"Layout", "Watchlists", "Help and Support"}));
    // One group on the second tab has an empty name, and its position in the order is part of the
    // check.
    EXPECT_EQ(names(1), QStringList({"Data", "Interval", "Chart Style", "Chart Tools", "",
                                     "Chart Templates"}));
    EXPECT_EQ(names(2), QStringList({"Indicator", "Moving Average", "Bollinger Bands",
                                     "Cycles-Trig", "Cycles-Array", "MACD", "Crosshair Cursor",
                                     "Magnifier", "Trend Line", "Price Chart"}));
    EXPECT_EQ(names(3), QStringList({"SuperScan", "Options and Settings", "Sharenet Data Settings",
                                     "Sharenet DN Data Settings"}));
}

// Three charts are opened without an active feed. The frame is then resized and moved so that the
// stored placement can be told apart from the start values.
TEST_F(MainWindowTest, ClosingClosesChartsLastFirstThenStoresThePlacement) {
    TfrmMain& main = CreateMain();
    // The engine has no active feed, but the frame opens charts all the same.
    QList<TfrmChart*> charts = {main.NewChart(), main.NewChart(), main.NewChart()};
    main.resize(1111, 777);
    main.move(55, 66);

    // An event filter on each chart records the close order and, at each close, the Width read
    // through SettingInt.
    struct CloseRecorder : QObject {
        std::function<int()> storedWidth;
        QList<QObject*> order;
        QList<int> widthsAtClose;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Close) {
                order.append(watched);
                widthsAtClose.append(storedWidth());
            }
            return false;
        }
    } recorder;
    recorder.storedWidth = [this] { return SettingInt(QStringLiteral("Width")); };
    for (TfrmChart* chart : charts) {
        chart->installEventFilter(&recorder);
    }

    EXPECT_TRUE(main.close());
    EXPECT_EQ(recorder.order, QList<QObject*>({charts[2], charts[1], charts[0]}));
    // Width still reads 1200 at every chart close, so the 1111 by 777 placement is written only
    // after all charts have closed.
    EXPECT_EQ(recorder.widthsAtClose, QList<int>({1200, 1200, 1200}));
    EXPECT_EQ(SettingInt(QStringLiteral("Width")), 1111);
    EXPECT_EQ(SettingInt(QStringLiteral("Height")), 777);
    EXPECT_EQ(SettingInt(QStringLiteral("Top")), main.y());
    EXPECT_EQ(SettingInt(QStringLiteral("Left")), main.x());
    // Closing the frame does not move it.
    EXPECT_EQ(main.pos(), QPoint(55, 66));
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.Charts().isEmpty());
}

TEST_F(MainWindowTest, AbandonedStartUpClosesWithoutStoringAPlacement) {
    // No settings file: the wizard shows; closing the splash abandons start-up.
    CreateEngine();
    platform_.clock.After(1000, [this] { Engine().close(); });
    // The frame is built directly on an engine without loaded settings, and the clock callback
    // closes the engine after 1000 ms.
    main_ = std::make_unique<TfrmMain>(Engine());
    EXPECT_TRUE(Engine().StartupDone());
    EXPECT_FALSE(Engine().SettingsLoaded());
    EXPECT_FALSE(main_->isVisible());
    // The frame stays hidden and checks every 100 ms on its start-down timer until it closes
    // itself.
    EXPECT_TRUE(main_->StartdownTimer().isActive());
    EXPECT_EQ(main_->StartdownTimer().interval(), 100);

    bool closed = false;
    struct CloseWatch : QObject {
        bool* closed;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Close) {
                *closed = true;
            }
            return false;
        }
    } watch;
    watch.closed = &closed;
    main_->installEventFilter(&watch);
    EXPECT_TRUE(QTest::qWaitFor([&closed] { return closed; }, 5000));
    // Width still reads -1 after the close, so no placement was written.
    EXPECT_EQ(SettingInt(QStringLiteral("Width")), -1);
}

// Indicator 0 belongs to qvdsSNFeed and indicator 1 to qvdsESignal; their state timers are told
// apart by object name.
TEST_F(MainWindowTest, FeedIndicatorColoursAndTheReturnFromActivity) {
    TfrmMain& main = CreateMain();
    const TQVFeedIndicator& sharenet = *main.DataSourceStatus().Indicator(0);
    const TQVFeedIndicator& eSignal = *main.DataSourceStatus().Indicator(1);
    EXPECT_EQ(sharenet.objectName(), QStringLiteral("Sharenet Data Feed"));
    EXPECT_EQ(sharenet.StateTimer().objectName(), QStringLiteral("tmrSNState"));
    EXPECT_EQ(eSignal.StateTimer().objectName(), QStringLiteral("tmrESState"));
    EXPECT_EQ(sharenet.State(), FeedState::Off);

    const QColor grey = TQVFeedIndicator::StateColour(FeedState::Off);
    const QColor yellow = TQVFeedIndicator::StateColour(FeedState::Ready);
    const QColor green = TQVFeedIndicator::StateColour(FeedState::Activity);
    const QColor red = TQVFeedIndicator::StateColour(FeedState::Failed);
    // Colours are checked by channel ranges rather than exact values: yellow has high red and
    // green with low blue, green has green above twice red, red the reverse, and grey has equal
    // red and blue.
    EXPECT_GT(yellow.red(), 200);
    EXPECT_GT(yellow.green(), 180);
    EXPECT_LT(yellow.blue(), 100);
    EXPECT_GT(green.green(), 2 * green.red());
    EXPECT_GT(red.red(), 2 * red.green());
    EXPECT_EQ(grey.red(), grey.blue());

    // The engine and the interfaces reach the indicators through the main-frame interface.
    TQVMainFrame& frame = main;
    frame.SetFeedState(qvdsSNFeed, FeedState::Ready);
    EXPECT_EQ(sharenet.Colour(), yellow);
    frame.SetFeedState(qvdsSNFeed, FeedState::Activity);
    EXPECT_EQ(sharenet.Colour(), green);
    // Activity starts a 500 ms timer that puts the indicator back to Ready when it fires, so green
    // shows briefly and then falls back to yellow.
    EXPECT_TRUE(sharenet.StateTimer().isActive());
    EXPECT_EQ(sharenet.StateTimer().interval(), 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sharenet.State() == FeedState::Ready; }, 5000));
    EXPECT_EQ(sharenet.Colour(), yellow);

    // A failure during activity is not turned into Ready when the timer fires.
    frame.SetFeedState(qvdsESignal, FeedState::Activity);
    frame.SetFeedState(qvdsESignal, FeedState::Failed);
    // Failed stops the timer, so the indicator stays red.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !eSignal.StateTimer().isActive(); }, 5000));
    EXPECT_EQ(eSignal.Colour(), red);
    frame.SetFeedState(qvdsESignal, FeedState::Off);
    EXPECT_EQ(eSignal.Colour(), grey);
    // State is kept per indicator, so the qvdsSNFeed indicator is still Ready.
    EXPECT_EQ(sharenet.State(), FeedState::Ready);
}

TEST_F(MainWindowTest, StatusTextPanel) {
    TfrmMain& main = CreateMain();
    // The call goes through the TQVMainFrame base, and the label keeps its width of 200.
    static_cast<TQVMainFrame&>(main).SetStatusText(
        QStringLiteral("Initialising Interface to Sharenet Data Feed...."));
    EXPECT_EQ(main.StatusText(),
              QStringLiteral("Initialising Interface to Sharenet Data Feed...."));
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("StatusText"))->width(), 200);
}

// Both boxes pass a value to the engine and the settings only when it lies inside their range.
TEST_F(MainWindowTest, SpinBoxesStoreValuesWithinTheirRange) {
    TfrmMain& main = CreateMain();
    TQVRangeSpinBox& load = *main.Commands().spinDataLoad;
    TQVRangeSpinBox& display = *main.Commands().spinDataDisplay;
    const auto type = [](TQVRangeSpinBox& spin, const char* text) {
        spin.findChild<QLineEdit*>()->setText(QLatin1String(text));
        QTest::keyClick(&spin, Qt::Key_Return);
    };
    const auto leave = [](TQVRangeSpinBox& spin) {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&spin, &focusOut);
    };

    // 5000 is out of range, so the engine keeps its default of 900, and leaving the box puts 900
    // back on show.
    type(load, "5000");
    EXPECT_EQ(Engine().DataLoad(), 900);
    leave(load);
    EXPECT_EQ(load.value(), 900);

    type(load, "1500");
    EXPECT_EQ(Engine().DataLoad(), 1500);
    EXPECT_EQ(SettingInt(QStringLiteral("Load")), 1500);
    // 150 is below the range, so 1500 stays in the engine and the box returns to it when focus
    // leaves.
    type(load, "150");
    leave(load);
    EXPECT_EQ(Engine().DataLoad(), 1500);
    EXPECT_EQ(load.value(), 1500);

    // The arrows step by 100 and stop at the range's ends.
    display.stepBy(1);
    // From 900, one step gives 1000. Twenty more steps would pass 2000, the maximum, so the value
    // stops there, and -30 stops at 200, the minimum. Each value reaches both the engine and the
    // Display setting.
    EXPECT_EQ(Engine().DataDisplay(), 1000);
    display.stepBy(20);
    EXPECT_EQ(Engine().DataDisplay(), 2000);
    EXPECT_EQ(display.value(), 2000);
    display.stepBy(-30);
    EXPECT_EQ(Engine().DataDisplay(), 200);
    EXPECT_EQ(SettingInt(QStringLiteral("Display")), 200);
}

TEST_F(MainWindowTest, ATypedValueIsStoredAsSoonAsItIsValid) {
    TfrmMain& main = CreateMain();
    TQVRangeSpinBox& load = *main.Commands().spinDataLoad;
    // Typed over the shown value, without Enter and without leaving the box: a "New Chart"
    // clicked now loads what the box shows.
    load.selectAll();
    QTest::keyClicks(&load, QStringLiteral("150"));
    EXPECT_EQ(Engine().DataLoad(), 900);  // 1, 15 and 150 lie outside the range
    QTest::keyClicks(&load, QStringLiteral("0"));
    // Adding 0 makes 1500, which is inside the range and is stored at once.
    EXPECT_EQ(Engine().DataLoad(), 1500);
    EXPECT_EQ(SettingInt(QStringLiteral("Load")), 1500);
}

// The button starts checked. Each trigger flips Engine().AutoZoom() and stores 0 or 1 in the
// AutoZoom setting.
TEST_F(MainWindowTest, AutoZoomFollowsItsButton) {
    TfrmMain& main = CreateMain();
    QAction* autoZoom = main.Commands().btnAutoZoom;
    ASSERT_TRUE(autoZoom->isChecked());
    autoZoom->trigger();
    EXPECT_FALSE(Engine().AutoZoom());
    EXPECT_EQ(SettingInt(QStringLiteral("AutoZoom")), 0);
    autoZoom->trigger();
    EXPECT_TRUE(Engine().AutoZoom());
}

// Typing a username stores it in the engine with each key and sets the source's Enabled value to
// 1.
TEST_F(MainWindowTest, SharenetLoginBoxes) {
    TfrmMain& main = CreateMain();
    main.SetLoginVisible(qvdsSNFeed, true);
    EXPECT_TRUE(main.Bars().Find(QStringLiteral("Sharenet Data Settings"))->IsDisplayed());
    QLineEdit& user = *main.Commands().logins[qvdsSNFeed].username;
    QLineEdit& password = *main.Commands().logins[qvdsSNFeed].password;

    QTest::keyClicks(&user, QStringLiteral("trader7"));
    EXPECT_EQ(Engine().SNUsername(), QStringLiteral("trader7"));
    EXPECT_EQ(Engine().ReadSourceInt(qvdsSNFeed, QStringLiteral("Enabled"), 0), 1);
    emit user.editingFinished();
    EXPECT_EQ(user.text(), QStringLiteral("trader7"));

    // The box shows "****"; entering it clears them so typing replaces the password.
    ASSERT_EQ(password.text(), QStringLiteral("****"));
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&password, &focusIn);
    EXPECT_TRUE(password.text().isEmpty());
    QTest::keyClicks(&password, QStringLiteral("s3cret"));
    EXPECT_EQ(Engine().SNPassword(), QStringLiteral("s3cret"));
    // The field keeps password echo. On editingFinished the mask is put back, while the engine
    // keeps the typed password.
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    emit password.editingFinished();
    EXPECT_EQ(password.text(), QStringLiteral("****"));
    EXPECT_EQ(Engine().SNPassword(), QStringLiteral("s3cret"));

    // Hiding the login hides its ribbon group.
    main.SetLoginVisible(qvdsSNFeed, false);
    EXPECT_FALSE(main.Bars().Find(QStringLiteral("Sharenet Data Settings"))->IsDisplayed());
}

// A latest release above the running one makes About add the download notice. The test waits for
// the upgrade check before clearing boxes so that the start-up notice does not count.
TEST_F(MainWindowTest, HelpSupportAndAbout) {
    latestVersion = QStringLiteral("5.3.0.0");
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return !main.UpgradePending(); }, 5000));
    platform_.boxes.Clear();

    main.Commands().btnHelp->trigger();
    main.Commands().btnSupport->trigger();
    // The shell records what it was asked to open, in order: the help page, then the support mail
    // address.
    EXPECT_EQ(platform_.shell.opened,
              QStringList({QStringLiteral("https://help.quovale.test/start"),
                           QStringLiteral("mailto:desk@quovale.test")}));

    main.Commands().btnAbout->trigger();
    ASSERT_EQ(platform_.boxes.Boxes().size(), 1u);
    EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Information);
    EXPECT_EQ(platform_.boxes.Boxes()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(Boxes()[0], QStringLiteral("Quovale FX\nCopyright (c) Quovale Software.\n"
                                         "Version 5.2.1.2128\n\n"
                                         "A later release of Quovale FX is available for "
                                         "download from our website at www.quovale.test"));

    QString shownClass;
    // The support log is modal, so a zero-delay timer queued before the trigger runs inside its
    // event loop, records its class name and closes it.
    QTimer::singleShot(0, [&shownClass] {
        if (QWidget* log = QApplication::activeModalWidget()) {
            shownClass = QLatin1String(log->metaObject()->className());
            log->close();
        }
    });
    main.Commands().btnSupportLog->trigger();
    EXPECT_EQ(shownClass, QStringLiteral("TfrmLog"));
}

TEST_F(MainWindowTest, HelpAndSupportGiveTheAddressWhenNothingCanOpenIt) {
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return !main.UpgradePending(); }, 5000));
    platform_.boxes.Clear();
    // When the shell can open nothing, each command instead shows an Information box whose text
    // ends with the address after a blank line.
    platform_.shell.opens = false;
    main.Commands().btnHelp->trigger();
    main.Commands().btnSupport->trigger();
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_TRUE(Boxes()[0].startsWith(QStringLiteral("No web browser could be opened")));
    EXPECT_TRUE(Boxes()[0].endsWith(QStringLiteral("\n\nhttps://help.quovale.test/start")));
    EXPECT_TRUE(Boxes()[1].startsWith(QStringLiteral("No e-mail program could be opened")));
    EXPECT_TRUE(Boxes()[1].endsWith(QStringLiteral("\n\ndesk@quovale.test")));
    EXPECT_EQ(platform_.boxes.Boxes()[1].kind, MessageKind::Information);
}

// The notice is shown once after start-up. A later layout pass, waited for until the layout timer
// stops, adds no second box.
TEST_F(MainWindowTest, LaterReleaseNoticeOnceAfterShowing) {
    latestVersion = QStringLiteral("5.2.2");
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return !main.UpgradePending(); }, 5000));
    EXPECT_EQ(Boxes(), QStringList({QStringLiteral(
                           "A later release of Quovale FX is available for download from our "
                           "website at www.quovale.test")}));
    main.RequestLayout();
    EXPECT_TRUE(QTest::qWaitFor([&main] { return !main.LayoutTimer().isActive(); }, 5000));
    EXPECT_EQ(Boxes().size(), 1);
}

TEST_F(MainWindowTest, NoNoticeWhenTheLatestReleaseComparesLowerAsText) {
    latestVersion = QStringLiteral("5.10.0.0");
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return !main.UpgradePending(); }, 5000));
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(MainWindowTest, KeyTipsOpenTabsAndRunCommands) {
    TfrmMain& main = CreateMain();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // Alt+H opens the Home tab and waits for a command's letter: A is About.
    main.Ribbon().ActivateTab(QStringLiteral("Tools and Options"));
    QTest::keyClick(&main, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(main.Ribbon().ActiveTabCaption(), QStringLiteral("Home"));
    QTest::keyClick(&main, Qt::Key_A);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith(QStringLiteral("Quovale FX\n")));

    // On the open tab a command's letter with Alt runs it at once: Alt+L is the support log.
    QString shownClass;
    // This uses the same modal capture as HelpSupportAndAbout. The frame is activated again
    // afterwards so the next key tip reaches it.
    QTimer::singleShot(0, [&shownClass] {
        if (QWidget* log = QApplication::activeModalWidget()) {
            shownClass = QLatin1String(log->metaObject()->className());
            log->close();
        }
    });
    QTest::keyClick(&main, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(shownClass, QStringLiteral("TfrmLog"));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // Alt+H then H is Online Help, not the Home tab again.
    QTest::keyClick(&main, Qt::Key_H, Qt::AltModifier);
    QTest::keyClick(&main, Qt::Key_H);
    EXPECT_EQ(platform_.shell.opened,
              QStringList({QStringLiteral("https://help.quovale.test/start")}));
}

// The ribbon starts in Blue. btnBlackStyle is not shown, but triggering it still switches the
// scheme to Black.
TEST_F(MainWindowTest, ColourSchemes) {
    TfrmMain& main = CreateMain();
    EXPECT_EQ(main.Ribbon().ColorScheme(), QStringLiteral("Blue"));
    EXPECT_FALSE(main.Commands().btnBlackStyle->isVisible());
    main.Commands().btnBlackStyle->trigger();
    EXPECT_EQ(main.Ribbon().ColorScheme(), QStringLiteral("Black"));
}

}  // namespace
