// The chart model as the one truth of a chart with bars: the view commands, the tool switches
// and the back test write it, and the tools and the data source follow it.
#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "chart/backtestcontroller.h"
#include "chart/chartmodel.h"
#include "chart/seriesdatasource.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "chartbarsfixture.h"
#include "plot/qvcursortool.h"
#include "plot/qvmagnifier.h"
#include "plot/qvseries.h"

namespace {

using ChartModelStateTest = ChartBarsTest;

TEST_F(ChartModelStateTest, TheViewCommandsWriteTheViewTheWorkspaceStores) {
    TfrmChart* chart = OpenEurUsd();
    const TQVChartModel& model = chart->Model();
    const TQVViewCommands& cmd = chart->View().Commands();
    const int n = chart->View().PriceSeries()->Count();
    EXPECT_EQ(model.View(), (TQVChartView{cmd.scrollPoints->value(), n - 1, true}));

    QSignalSpy changes(&model, &TQVChartModel::ViewChanged);
    cmd.editPoints->setText(QStringLiteral("50"));
    emit cmd.editPoints->editingFinished();
    EXPECT_EQ(model.View(), (TQVChartView{50, n - 1, true}));
    // One bar back from the end the view no longer follows new bars; the first bar is the
    // other end.
    for (const int lastShown : {n - 2, 0, n - 1}) {
        cmd.scrollDate->setValue(lastShown);
        EXPECT_EQ(model.View(), (TQVChartView{50, lastShown, lastShown == n - 1})) << lastShown;
        const TQVChartState stored = chart->StoredState();
        EXPECT_EQ(stored.points, 50);
        EXPECT_EQ(stored.atEnd, lastShown == n - 1);
    }
    EXPECT_EQ(changes.count(), 4);
    // Writing the same view again tells nobody.
    cmd.scrollDate->setValue(n - 1);
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(ChartModelStateTest, TheToolSwitchesWriteTheModelAndTheToolsFollowIt) {
    TfrmChart* chart = OpenEurUsd();
    TQVChartModel& model = chart->Model();
    const TQVToolCommands& cmd = chart->Tools().Commands();
    EXPECT_EQ(model.Tools(), TQVToolState{});

    cmd.btnToolCursor->trigger();
    cmd.btnToolMagnify->trigger();
    EXPECT_TRUE(model.Tools().crosshair);
    EXPECT_TRUE(model.Tools().magnifier);
    EXPECT_TRUE(chart->Tools().Crosshair().Active());
    EXPECT_TRUE(chart->Tools().Magnifier().Active());

    // The model changed directly: the tools follow it.
    model.SetCrosshairShown(false);
    model.SetMagnifierShown(false);
    EXPECT_FALSE(chart->Tools().Crosshair().Active());
    EXPECT_FALSE(chart->Tools().Magnifier().Active());

    chart->Tools().TrendLines().Commands().btnToolTrendLine->trigger();
    EXPECT_EQ(model.Tools().mode, TQVToolMode::TrendLine);
    chart->Tools().TrendLines().SetToolMode(TQVToolMode::None);
    EXPECT_EQ(model.Tools().mode, TQVToolMode::None);
}

TEST_F(ChartModelStateTest, TheBackTestPositionIsTheModelsAndTheSourceCutsTheHistoryToIt) {
    TfrmChart* chart = OpenEurUsd();
    TQVChartModel& model = chart->Model();
    const TQVSeries& price = *chart->View().PriceSeries();
    const int live = price.Count();
    const int newest = static_cast<int>(price.X(live - 1));
    EXPECT_EQ(model.BackTestPosition(), 0);

    chart->BackTestTo(newest - 5);
    ASSERT_TRUE(WaitForHistory(chart));
    EXPECT_EQ(model.BackTestPosition(), newest - 5);
    EXPECT_EQ(chart->DataSource().BackTestPos(), newest - 5);
    EXPECT_EQ(price.X(price.Count() - 1), newest - 5);

    // A position beyond the newest bar goes live again, in the model too.
    model.SetBackTestPosition(newest + 1);
    ASSERT_TRUE(WaitForHistory(chart));
    EXPECT_EQ(model.BackTestPosition(), 0);
    EXPECT_EQ(chart->DataSource().BackTestPos(), 0);
    EXPECT_EQ(price.Count(), live);
    EXPECT_FALSE(chart->BackTest().Commands().btnBackTestStop->isEnabled());
}

}  // namespace
