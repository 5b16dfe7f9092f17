/*
 * Exercises how the main frame handles chart windows: the AutoTile, AutoMax and Standard layouts,
 * the ribbon groups that take on the active chart's commands, the chart list's tabs and menu, the
 * interval buttons, OpenChart, reloading charts, the stacking order after a cascade, and how the
 * status label and disabled buttons are drawn. Expected layout rects are computed with
 * LayoutGeometry over the MDI viewport, so the frame and the geometry unit tests must agree. Every
 * test builds the frame with the MainWindowTest fixture's CreateMain. It reads results back
 * through Engine(), SettingInt and the recording platform_, whose clock and message boxes stand in
 * for the real ones.
 */
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "chart/qvchart.h"
#include "mainwindow/layoutgeometry.h"
#include "mainwindowfixture.h"
#include "widgets/chartwindowlist.h"
#include "widgets/ribbon.h"
#include "widgets/ribbongroup.h"
#include "widgets/symbolpicker.h"

namespace {

// Looks up a ribbon group by name and returns the actions its item host holds; the tests compare
// these with a chart's own command bars. The result of Find is dereferenced directly, so the name
// must be one the frame knows.
QList<QAction*> Items(TfrmMain& main, const char* bar) {
    return main.Bars().Find(QLatin1String(bar))->ItemHost()->actions();
}

// The area is placed at the origin and sized from the MDI viewport, so expected tiles are in the
// same coordinates that a sub-window's geometry() reports.
QRect AreaRect(const TfrmMain& main) {
    return QRect(QPoint(0, 0), main.MdiArea()->viewport()->size());
}

// Charts and layouts ------------------------------------------------------------------------

class ChartLayoutTest : public MainWindowTest {};

// Under the default AutoTile layout one chart is maximised. A second chart un-maximises both and
// splits the viewport into the two columns that TileRects(2, area, true) gives.
TEST_F(ChartLayoutTest, AutoTileMaximisesOneChartAndTilesTwoSideBySide) {
    TfrmMain& main = CreateMain();
    TfrmChart* first = main.NewChart();
    EXPECT_TRUE(first->isMaximized());
    EXPECT_EQ(main.Arrangement(), ArrangeMode::TileVertical);

    TfrmChart* second = main.NewChart();
    const QVector<QRect> tiles = LayoutGeometry::TileRects(2, AreaRect(main), true);
    EXPECT_FALSE(first->isMaximized());
    EXPECT_FALSE(second->isMaximized());
    EXPECT_EQ(first->geometry(), tiles[0]);
    EXPECT_EQ(second->geometry(), tiles[1]);

    // Closing one leaves the other alone, which the layout timer maximises.
    second->close();
    // close() does not remove the chart at once, so the test polls for up to five seconds, first
    // for the list to shrink and then for the timer-driven layout to maximise the survivor.
    EXPECT_TRUE(QTest::qWaitFor([&main] { return main.Charts().size() == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([first] { return first->isMaximized(); }, 5000));
}

// The expected tiles are taken after the resize, because AutoTile recomputes them from the new
// viewport.
TEST_F(ChartLayoutTest, AutoTileFollowsTheWindowSize) {
    TfrmMain& main = CreateMain();
    TfrmChart* first = main.NewChart();
    TfrmChart* second = main.NewChart();
    main.resize(1000, 700);
    const QVector<QRect> tiles = LayoutGeometry::TileRects(2, AreaRect(main), true);
    EXPECT_EQ(first->geometry(), tiles[0]);
    EXPECT_EQ(second->geometry(), tiles[1]);
}

// Three charts under AutoTile, then AutoMax is clicked twice. The second click leaves both buttons
// up, which is Standard, and Standard cascades the charts.
TEST_F(ChartLayoutTest, AutoMaxThenStandardCascadesAtTheStandardSize) {
    TfrmMain& main = CreateMain();
    const TQVMainCommands& cmd = main.Commands();
    QList<TfrmChart*> charts = {main.NewChart(), main.NewChart(), main.NewChart()};

    // Clicking AutoMax while AutoTile is down releases AutoTile.
    cmd.btnAutoMax->trigger();
    EXPECT_TRUE(cmd.btnAutoMax->isChecked());
    EXPECT_FALSE(cmd.btnAutoTile->isChecked());
    // The stored Layout value 1 stands for AutoMax; the tests that start in AutoMax seed the same
    // value through defaults.
    EXPECT_EQ(Engine().DefLayout(), LayoutMode::AutoMax);
    EXPECT_EQ(SettingInt(QStringLiteral("Layout")), 1);
    // The active chart shows maximised, and so does every chart that becomes the active one.
    EXPECT_EQ(main.ActiveChart(), charts[2]);
    EXPECT_TRUE(charts[2]->isMaximized());
    // Changing the chart list's current tab activates the matching chart, which AutoMax must then
    // maximise in turn.
    main.ChartList().Tabs()->setCurrentIndex(0);
    EXPECT_EQ(main.ActiveChart(), charts[0]);
    EXPECT_TRUE(charts[0]->isMaximized());
    charts.append(main.NewChart());
    EXPECT_TRUE(charts.back()->isMaximized());

    cmd.btnAutoMax->trigger();
    EXPECT_EQ(Engine().DefLayout(), LayoutMode::Standard);
    EXPECT_EQ(main.Arrangement(), ArrangeMode::Cascade);
    QList<QPoint> corners;
    // Every chart takes the same 899 by 450 size, and no two share a top-left corner, so each step
    // of the cascade moves a window.
    for (TfrmChart* chart : charts) {
        EXPECT_FALSE(chart->isMaximized());
        EXPECT_EQ(chart->size(), QSize(899, 450));
        EXPECT_FALSE(corners.contains(chart->pos()));
        corners.append(chart->pos());
    }
}

// Releasing AutoTile with nothing else down gives Standard, which leaves the tiled geometries as
// they are instead of re-arranging them.
TEST_F(ChartLayoutTest, AutoTileToStandardMovesNothing) {
    TfrmMain& main = CreateMain();
    TfrmChart* first = main.NewChart();
    TfrmChart* second = main.NewChart();
    const QRect firstBefore = first->geometry();
    const QRect secondBefore = second->geometry();
    main.Commands().btnAutoTile->trigger();
    EXPECT_FALSE(main.Commands().btnAutoTile->isChecked());
    EXPECT_EQ(Engine().DefLayout(), LayoutMode::Standard);
    EXPECT_EQ(first->geometry(), firstBefore);
    EXPECT_EQ(second->geometry(), secondBefore);

    // In Standard a resize keeps every chart where it is, and a new chart is 450 high.
    main.resize(1000, 700);
    EXPECT_EQ(first->geometry(), firstBefore);
    EXPECT_EQ(main.NewChart()->height(), 450);
}

// With Layout 1 in the defaults the frame starts in AutoMax. Pressing AutoTile must release
// AutoMax and re-tile both charts, including the one that was maximised.
TEST_F(ChartLayoutTest, AutoTileClickedWhileAutoMaxIsDownReleasesAutoMax) {
    defaults["Layout"] = "1";
    TfrmMain& main = CreateMain();
    const TQVMainCommands& cmd = main.Commands();
    EXPECT_TRUE(cmd.btnAutoMax->isChecked());
    TfrmChart* first = main.NewChart();
    TfrmChart* second = main.NewChart();
    EXPECT_TRUE(second->isMaximized());
    cmd.btnAutoTile->trigger();
    EXPECT_FALSE(cmd.btnAutoMax->isChecked());
    EXPECT_EQ(Engine().DefLayout(), LayoutMode::AutoTile);
    const QVector<QRect> tiles = LayoutGeometry::TileRects(2, AreaRect(main), true);
    EXPECT_EQ(first->geometry(), tiles[0]);
    EXPECT_EQ(second->geometry(), tiles[1]);
}

TEST_F(ChartLayoutTest, AutoMaxPlacementLeavesRibbonStatusBarAndAllowance) {
    TfrmMain& main = CreateMain();
    const QRect rect = main.AutoMaxChartRect();
    EXPECT_EQ(rect.topLeft(), QPoint(0, 0));
    EXPECT_EQ(rect.width(), main.width());
    // Worked example: a frame 800 high with a 130-pixel ribbon and a 22-pixel status bar leaves
    // 800 - 130 - 22 - 25 = 623, matching the AutoMaxRect case in the geometry tests.
    EXPECT_EQ(rect.height(),
              main.height() - main.Ribbon().height() - main.statusBar()->height() - 25);
}

// The chart windows in the frame ------------------------------------------------------------

class ChartFrameTest : public MainWindowTest {};

// The Zoom, Scroll, Chart Windows, Data and Interval groups hold no actions of their own. They
// show the active chart's command bars of the same names and are hidden while no chart is open.
TEST_F(ChartFrameTest, ActiveChartsCommandsMergeIntoTheGroupsOfTheSameName) {
    TfrmMain& main = CreateMain();
    TfrmChart* first = main.NewChart();
    EXPECT_TRUE(main.Ribbon().IsTabVisible(QStringLiteral("Chart")));
    EXPECT_EQ(main.Ribbon().ActiveTabCaption(), QStringLiteral("Chart"));
    for (const char* bar : {"Zoom", "Scroll", "Chart Windows", "Data", "Interval"}) {
        EXPECT_TRUE(main.Bars().Find(QLatin1String(bar))->IsDisplayed()) << bar;
    }
    // Each of the chart's command bars is matched to the frame group with the same name, so every
    // action in the bar must appear in that group.
    for (const TQVCommandBar* bar : first->CommandBars()) {
        for (QAction* action : bar->Actions()) {
            EXPECT_TRUE(Items(main, bar->Name().toLatin1().constData()).contains(action))
                << bar->Name().toStdString();
        }
    }
    // The groups show the chart's own widgets.
    auto* interval = static_cast<TQVRibbonGroup*>(main.Bars().Find(QStringLiteral("Interval")));
    EXPECT_NE(interval->WidgetForAction(first->Source().Commands().intervalButtons[qviMin5]),
              nullptr);
    // The security combo box is moved into the ribbon, so its top-level window becomes the frame.
    EXPECT_EQ(first->Source().Commands().cbSecurity->window(), &main);

    // Once a second chart opens it becomes active, and the Interval group then holds exactly that
    // chart's bar actions and none of the first chart's.
    TfrmChart* second = main.NewChart();
    EXPECT_EQ(main.ActiveChart(), second);
    EXPECT_FALSE(
        Items(main, "Interval").contains(first->Source().Commands().intervalButtons[qviMin5]));
    EXPECT_TRUE(
        Items(main, "Interval").contains(second->Source().Commands().intervalButtons[qviMin5]));
    EXPECT_EQ(Items(main, "Interval").size(),
              second->Source().Commands().tbarInterval->Actions().size());

    main.ChartList().Tabs()->setCurrentIndex(0);
    EXPECT_EQ(main.ActiveChart(), first);
    EXPECT_TRUE(Items(main, "Zoom").contains(first->View().Commands().tbarZoom->Actions().front()));
    EXPECT_FALSE(
        Items(main, "Zoom").contains(second->View().Commands().tbarZoom->Actions().front()));

    // Closing the last chart empties the groups and puts the frame back to its Home tab.
    second->close();
    first->close();
    // qWait(0) lets the close events run. The charts are deleted later, so the deferred deletes
    // are flushed before the chart list is checked.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.Charts().isEmpty());
    EXPECT_EQ(main.ActiveChart(), nullptr);
    EXPECT_TRUE(Items(main, "Interval").isEmpty());
    EXPECT_TRUE(Items(main, "Zoom").isEmpty());
    for (const char* bar : {"Zoom", "Scroll", "Chart Windows", "Data", "Interval"}) {
        EXPECT_FALSE(main.Bars().Find(QLatin1String(bar))->IsDisplayed()) << bar;
    }
    EXPECT_FALSE(main.Ribbon().IsTabVisible(QStringLiteral("Chart")));
    EXPECT_EQ(main.Ribbon().ActiveTabCaption(), QStringLiteral("Home"));
}

// The chart list has a tab for each chart and a menu that is rebuilt on aboutToShow. The menu has
// one checkable entry per window in list order, with the active chart checked.
TEST_F(ChartFrameTest, ChartsListChecksTheActiveChartAndShowsTheChosenOne) {
    TfrmMain& main = CreateMain();
    TfrmChart* first = main.NewChart();
    TfrmChart* second = main.NewChart();
    TQVChartWindowList& list = main.ChartList();
    EXPECT_EQ(list.Windows(), QList<QMdiSubWindow*>({first, second}));
    EXPECT_EQ(list.Tabs()->count(), 2);
    EXPECT_EQ(list.Tabs()->tabText(0), QStringLiteral("New Chart"));

    emit list.Menu()->aboutToShow();
    QList<QAction*> entries = list.Menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("New Chart"));
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());
    EXPECT_EQ(list.Tabs()->currentIndex(), 1);

    // Triggering a menu entry makes its chart the MDI area's current sub-window and moves the tab
    // bar to match.
    entries[0]->trigger();
    EXPECT_EQ(main.ActiveChart(), first);
    EXPECT_EQ(main.MdiArea()->currentSubWindow(), first);
    EXPECT_EQ(list.Tabs()->currentIndex(), 0);
    emit list.Menu()->aboutToShow();
    EXPECT_TRUE(list.Menu()->actions()[0]->isChecked());
}

// With source qvdsNone the chart starts on the hourly interval with its interval and symbol
// controls disabled. The default button is disabled and keeps its Default Interval caption.
TEST_F(ChartFrameTest, IntervalButtonsRenameNothingUntilASymbolIsChosen) {
    TfrmMain& main = CreateMain();
    TfrmChart* chart = main.NewChart();
    // No feed is active: the chart has no source, no interval is offered, the box waits.
    EXPECT_EQ(chart->Model().Security().source, qvdsNone);
    EXPECT_EQ(main.Bars().Find(QStringLiteral("Data"))->Caption(),
              QStringLiteral("No Data Source"));
    EXPECT_EQ(chart->Frame().ChartTitle(), QStringLiteral("Please Select or Enter a Symbol...."));
    EXPECT_EQ(chart->Model().Security().interval, qviMin60);
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviMin60]->isChecked());
    EXPECT_FALSE(chart->Source().Commands().intervalButtons[qviMin5]->isEnabled());
    EXPECT_FALSE(chart->Source().Commands().cbSecurity->isEnabled());
    EXPECT_EQ(chart->Source().Commands().btnIntervalDefault->text(),
              QStringLiteral("Default Interval"));
    EXPECT_FALSE(chart->Source().Commands().btnIntervalDefault->isEnabled());

    // Selecting a source enables the interval buttons, and the points label then follows the
    // interval: Mins for one minute, Days for daily and Points for five minutes.
    chart->SelectSource(qvdsESignal);
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviDaily]->isEnabled());
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviMin5]->isEnabled());
    // When the chosen interval differs from the default, the button reads Set as Default. Pressing
    // it stores the interval as the engine's default, and the caption goes back to Default
    // Interval.
    chart->Source().Commands().intervalButtons[qviMin1]->trigger();
    EXPECT_EQ(chart->Model().Security().interval, qviMin1);
    EXPECT_EQ(chart->View().Commands().lblPoints->text(), QStringLiteral("Mins"));
    EXPECT_EQ(chart->Source().Commands().btnIntervalDefault->text(),
              QStringLiteral("Set as Default"));
    chart->Source().Commands().intervalButtons[qviDaily]->trigger();
    EXPECT_EQ(chart->View().Commands().lblPoints->text(), QStringLiteral("Days"));
    chart->Source().Commands().intervalButtons[qviMin5]->trigger();
    EXPECT_EQ(chart->View().Commands().lblPoints->text(), QStringLiteral("Points"));

    chart->Source().Commands().btnIntervalDefault->trigger();
    EXPECT_EQ(Engine().DefInterval(), qviMin5);
    EXPECT_EQ(chart->Source().Commands().btnIntervalDefault->text(),
              QStringLiteral("Default Interval"));
    // The tab keeps its placeholder caption because no symbol has been chosen.
    EXPECT_EQ(main.ChartList().TabCaption(chart), QStringLiteral("New Chart"));
}

// OpenChart applies source, interval and symbol in that order. The symbol therefore ends up in
// both the box and the model even though the index lookup fails.
TEST_F(ChartFrameTest, OpenChartSetsSourceThenIntervalThenSymbol) {
    TfrmMain& main = CreateMain();
    TfrmChart* chart = main.OpenChart(qvdsESignal, QStringLiteral("EURUSD"), qviMin15);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Model().Security().source, qvdsESignal);
    EXPECT_EQ(chart->Model().Security().interval, qviMin15);
    EXPECT_EQ(chart->Source().Commands().cbSecurity->Text(), QStringLiteral("EURUSD"));
    EXPECT_EQ(chart->Model().Security().symbol, QStringLiteral("EURUSD"));
    // With no feed active there is no index to find the symbol in.
    EXPECT_EQ(Boxes(), QStringList({QStringLiteral("Symbol not found in index!")}));
    // The failed lookup is reported as a single box of kind Error.
    EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Error);
}

// Only the qvdsSNFeed charts are reloaded, in list order. The qvdsESignal chart between them is
// left alone.
TEST_F(ChartFrameTest, ReloadSharenetChartsReloadsEachSharenetChartInListOrder) {
    TfrmMain& main = CreateMain();
    TfrmChart* sharenet1 = main.OpenChart(qvdsSNFeed, QStringLiteral("NPN"), qviMin5);
    TfrmChart* eSignal = main.OpenChart(qvdsESignal, QStringLiteral("EURUSD"), qviMin5);
    TfrmChart* sharenet2 = main.OpenChart(qvdsSNFeed, QStringLiteral("SOL"), qviMin30);
    const QString requesting = QStringLiteral(" - Requesting History....");

    QStringList reloaded;
    for (TfrmChart* chart : {sharenet1, eSignal, sharenet2}) {
        // Titles are cleared first so that a title ending in the requesting suffix can only come
        // from the reload.
        chart->SetChartTitle(QString());
    }
    const quint32 start = platform_.clock.Now();
    // Each reload is followed by a five-second pause in which events are served.
    platform_.clock.After(1, [&] {
        for (TfrmChart* chart : {sharenet1, eSignal, sharenet2}) {
            if (chart->Frame().ChartTitle().endsWith(requesting)) {
                reloaded.append(chart->Model().Security().symbol);
            }
        }
    });
    main.ReloadCharts(qvdsSNFeed);
    EXPECT_EQ(reloaded, QStringList({QStringLiteral("NPN")}));
    EXPECT_TRUE(sharenet1->Frame().ChartTitle().endsWith(requesting));
    EXPECT_TRUE(sharenet2->Frame().ChartTitle().endsWith(requesting));
    EXPECT_TRUE(eSignal->Frame().ChartTitle().isEmpty());
    // The tab caption is the symbol followed by the interval in parentheses, 30 for qviMin30.
    EXPECT_EQ(sharenet2->Frame().TabText(), QStringLiteral("SOL (30)"));
    EXPECT_EQ(main.StatusText(), QStringLiteral("Requesting History...."));
    // Two reloads, each followed by a five-second pause, add up to at least 10000 milliseconds on
    // the test clock.
    EXPECT_GE(platform_.clock.Now() - start, 10000u);
}

// What a new user tripped over in the frame -------------------------------------------------

TEST_F(ChartFrameTest, StandardAfterAutoMaxStacksTheCascadeWithTheActiveChartInFront) {
    // The test starts in AutoMax, makes the middle chart active, then releases AutoMax to get
    // Standard.
    defaults["Layout"] = "1";
    TfrmMain& main = CreateMain();
    QList<TfrmChart*> charts = {main.NewChart(), main.NewChart(), main.NewChart()};
    main.ChartList().Tabs()->setCurrentIndex(1);
    ASSERT_EQ(main.ActiveChart(), charts[1]);
    main.Commands().btnAutoMax->trigger();
    ASSERT_EQ(Engine().DefLayout(), LayoutMode::Standard);

    // Back to front: each chart further down and right than the one behind it, the active one
    // in front, so every title bar shows.
    const QList<QMdiSubWindow*> stacking = main.MdiArea()->subWindowList(QMdiArea::StackingOrder);
    // The stacking order runs from back to front. The inactive charts keep their list order, and
    // the active one is raised last, on top.
    EXPECT_EQ(stacking, QList<QMdiSubWindow*>({charts[0], charts[2], charts[1]}));
    // Each window higher in the stack must sit strictly lower and further right than the one
    // behind it, so no title bar is covered.
    for (int i = 1; i < stacking.size(); ++i) {
        EXPECT_GT(stacking[i]->y(), stacking[i - 1]->y());
        EXPECT_GT(stacking[i]->x(), stacking[i - 1]->x());
    }
    EXPECT_EQ(main.ActiveChart(), charts[1]);
}

// Toggling the feed switch with charts open shows one confirmation box. While the box is up, the
// onShow hook activates the first chart, and the frame must then restore the chart that was active
// before the box.
TEST_F(ChartFrameTest, TheActiveChartStaysActiveAfterTheCloseChartsBox) {
    TfrmMain& main = CreateMain();
    TfrmChart* first = main.NewChart();
    TfrmChart* second = main.NewChart();
    ASSERT_EQ(main.ActiveChart(), second);
    // While the box is open another chart is activated, as the window system may do.
    platform_.boxes.onShow = [&main, first](const RecordingMessageBoxes::Shown&) {
        main.MdiArea()->setActiveSubWindow(first);
    };
    main.Commands().btnSNFeedEnabled->trigger();
    // The hook is cleared so that later boxes in this test run no extra code.
    platform_.boxes.onShow = nullptr;
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(main.ActiveChart(), second);
    EXPECT_EQ(main.MdiArea()->currentSubWindow(), second);
}

TEST_F(ChartFrameTest, TheStatusTextShowsWhole) {
    TfrmMain& main = CreateMain();
    // The label is found by its object name, so that name is part of what this test relies on.
    auto* label = main.findChild<QLabel*>(QStringLiteral("StatusText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->minimumWidth(), 200);
    const QString text = QStringLiteral("Initialising Interface to eSignal and waiting for it");
    main.SetStatusText(text);
    // The size hint must be at least the advance width of the text, so the label grows instead of
    // cutting it; the full text is also copied to the tool tip.
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(text));
    EXPECT_EQ(label->toolTip(), text);
}

// Each button is grabbed as an image and the pixels in the enabled caption colour are counted. The
// enabled Close button must have some; the disabled reload button must have none.
TEST_F(ChartFrameTest, DisabledRibbonButtonsLookDisabled) {
    TfrmMain& main = CreateMain();
    TfrmChart* chart = main.NewChart();
    auto* data = static_cast<TQVRibbonGroup*>(main.Bars().Find(QStringLiteral("Data")));
    QWidget* reload =
        data->WidgetForAction(chart->Source().Commands().btnDataRefresh);  // no bars yet
    QWidget* close = data->WidgetForAction(chart->Source().Commands().btnClose);
    ASSERT_TRUE(reload && close);
    ASSERT_FALSE(reload->isEnabled());
    const auto textPixels = [](QWidget* button) {
        const QImage image = button->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) == QColor(0x15, 0x42, 0x8b) ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(textPixels(close), 0);
    EXPECT_EQ(textPixels(reload), 0) << "a disabled caption is drawn in another colour";
}

}  // namespace
