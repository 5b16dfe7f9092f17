#pragma once

#include "chartwindowfixture.h"
#include "plot/qvplot.h"

// A chart of EURUSD in 5-minute bars from the desktop data application's stand-in, drawn.
class ChartBarsTest : public ChartFeedTest {
  protected:
    TfrmChart* OpenEurUsd() {
        TfrmMain& main = CreateWithFeeds(qvdsESignal);
        TfrmChart* chart = main.OpenChart(qvdsESignal, QStringLiteral("EURUSD"), qviMin5);
        EXPECT_TRUE(WaitForHistory(chart));
        chart->Chart().ReplotNow();
        return chart;
    }

    // The widget that takes the chart's mouse events.
    static QWidget* Surface(TfrmChart* chart) {
        return chart->Chart().childAt(chart->Chart().PlotArea().center());
    }
};
