// Back-testing a chart: starting from a bar scrolled back to, stepping, replaying, stopping,
// and the projection scores of the cycle boxes meanwhile.
#include <QAction>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

#include "chart/backtestcontroller.h"
#include "chart/projectionscorepanels.h"
#include "chart/seriesdatasource.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "chartbarsfixture.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlinetool.h"
#include "plot/qvseries.h"
#include "plot/qvvolumeseries.h"

namespace {

// Fixture adding two helpers to ChartBarsTest: one starts a back test as a user would, the other
// checks the buttons that only a running back test enables.
class ChartBackTestTest : public ChartBarsTest {
  protected:
    // Scrolls back bars and presses "Back Test"; returns the bar position tested to.
    static int BackTestFrom(TfrmChart* chart, int barsBack) {
        // Scrolls the view back by barsBack bars. The scroll bar's value then serves as an index
        // into the price series, and the X there is the bar position the back test should end at.
        chart->View().ScrollBars(-barsBack);
        const TQVSeries& price = *chart->View().PriceSeries();
        const int position =
            static_cast<int>(price.X(chart->View().Commands().scrollDate->value()));
        const TQVBackTestCommands& cmd = chart->BackTest().Commands();
        EXPECT_TRUE(cmd.btnBackTestStart->isEnabled());
        // Starting reloads the history cut at that bar, so the helper waits for the history and
        // replots before the caller reads series, axes or title.
        cmd.btnBackTestStart->trigger();
        EXPECT_TRUE(WaitForHistory(chart));
        chart->Chart().ReplotNow();
        return position;
    }

    // Stop, Step and Play are checked together because the tests expect them to be enabled or
    // disabled as one group.
    static void ExpectButtons(TfrmChart* chart, bool enabled) {
        const TQVBackTestCommands& cmd = chart->BackTest().Commands();
        for (QAction* button : {cmd.btnBackTestStop, cmd.btnBackTestStep, cmd.btnBackTestPlay}) {
            EXPECT_EQ(button->isEnabled(), enabled) << button->text().toStdString();
        }
    }
};

// Start needs a bar to cut at. While the view ends at the newest bar it stays disabled, and one
// bar of scrolling back enables it.
TEST_F(ChartBackTestTest, BackTestIsDisabledWhileTheViewEndsAtTheLastBar) {
    TfrmChart* chart = OpenEurUsd();
    EXPECT_FALSE(chart->BackTest().Commands().btnBackTestStart->isEnabled());
    ExpectButtons(chart, false);
    chart->View().ScrollBars(-1);
    EXPECT_TRUE(chart->BackTest().Commands().btnBackTestStart->isEnabled());
}

TEST_F(ChartBackTestTest, BackTestTenBarsBackEndsTheChartAtThatBar) {
    TfrmChart* chart = OpenEurUsd();
    const TQVSeries& price = *chart->View().PriceSeries();
    const int live = price.Count();
    // A trend line is drawn first, so that the test can check the back test removes it.
    chart->Tools().TrendLines().Commands().btnToolTrendLine->trigger();
    ASSERT_EQ(chart->Tools().TrendLines().Lines().size(), 1);

    const int position = BackTestFrom(chart, 10);
    EXPECT_EQ(chart->BackTest().Position(), position);
    EXPECT_EQ(chart->DataSource().BackTestPos(), position);
    // The price series now ends at the tested bar, and the bottom axis maximum is set to it.
    EXPECT_EQ(price.X(price.Count() - 1), position);
    // The overlays, emptied for the cut, are worked out again up to the last bar shown.
    ASSERT_GT(chart->Model().Overlays().Count(), 0);
    for (int i = 0; i < chart->Model().Overlays().Count(); ++i) {
        const TQVSeries& overlay = *chart->Model().Overlays().Item(i).Series();
        ASSERT_GT(overlay.Count(), 0) << i;
        EXPECT_EQ(overlay.X(overlay.Count() - 1), position) << i;
    }
    EXPECT_LT(price.Count(), live);
    EXPECT_DOUBLE_EQ(chart->Chart().BottomAxis()->Maximum(), position);
    // While back testing, the title names the last bar shown after "Back Testing to".
    EXPECT_EQ(chart->Frame().ChartTitle(), chart->Frame().TitleText() +
                                               QStringLiteral(" - Back Testing to ") +
                                               price.Label(price.Count() - 1));
    EXPECT_TRUE(chart->Tools().TrendLines().Lines().isEmpty());
    EXPECT_FALSE(chart->BackTest().Commands().btnBackTestStart->isEnabled());
    ExpectButtons(chart, true);

    // Each step reveals one more bar and reloads the history, so the position and the last price
    // bar both move on by one.
    chart->BackTest().Commands().btnBackTestStep->trigger();
    ASSERT_TRUE(WaitForHistory(chart));
    EXPECT_EQ(chart->BackTest().Position(), position + 1);
    EXPECT_EQ(price.X(price.Count() - 1), position + 1);
}

TEST_F(ChartBackTestTest, StepAtTheNewestBarPausesTheReplayAndReturnsLive) {
    TfrmChart* chart = OpenEurUsd();
    const TQVBackTestCommands& cmd = chart->BackTest().Commands();
    const int maxPos = chart->DataSource().MaxPos();
    // Starting one bar back puts the position at MaxPos - 1, so a single step reaches the newest
    // bar.
    BackTestFrom(chart, 1);
    ASSERT_EQ(chart->BackTest().Position(), maxPos - 1);

    cmd.btnBackTestPlay->trigger();
    EXPECT_TRUE(chart->BackTest().Replaying());
    EXPECT_EQ(cmd.btnBackTestPlay->text(), QStringLiteral("Pause Replay"));
    EXPECT_TRUE(chart->BackTest().ReplayTimer().isActive());
    // Replay steps every 2000 ms on this timer.
    EXPECT_EQ(chart->BackTest().ReplayTimer().interval(), 2000);

    // One replay step reaches the newest bar.
    chart->BackTest().Step();
    EXPECT_FALSE(chart->BackTest().Replaying());
    EXPECT_EQ(cmd.btnBackTestPlay->text(), QStringLiteral("Replay"));
    EXPECT_FALSE(chart->BackTest().ReplayTimer().isActive());
    // Reaching the newest bar ends the back test: Position returns to 0, the timer stops and the
    // play button reads "Replay" again.
    EXPECT_EQ(chart->BackTest().Position(), 0);
    ASSERT_TRUE(WaitForHistory(chart));
    const TQVSeries& price = *chart->View().PriceSeries();
    EXPECT_EQ(price.X(price.Count() - 1), maxPos);
    // Live, the title shows the last bar's label after a plain " - ".
    EXPECT_EQ(chart->Frame().ChartTitle(),
              chart->Frame().TitleText() + QStringLiteral(" - ") + price.Label(price.Count() - 1));
    ExpectButtons(chart, false);
}

TEST_F(ChartBackTestTest, StopDuringAReplayLeavesTheButtonReadingReplay) {
    TfrmChart* chart = OpenEurUsd();
    const TQVBackTestCommands& cmd = chart->BackTest().Commands();
    BackTestFrom(chart, 20);
    cmd.btnBackTestPlay->trigger();
    // Stop is pressed while the replay timer runs. Besides ending the back test, it must reset the
    // play button's text and tool tip.
    cmd.btnBackTestStop->trigger();
    EXPECT_FALSE(chart->BackTest().Replaying());
    EXPECT_EQ(cmd.btnBackTestPlay->text(), QStringLiteral("Replay"));
    EXPECT_EQ(cmd.btnBackTestPlay->toolTip(), QStringLiteral("Replay"));
    ASSERT_TRUE(WaitForHistory(chart));
    EXPECT_EQ(chart->BackTest().Position(), 0);
    ExpectButtons(chart, false);
}

TEST_F(ChartBackTestTest, TheVolumeIsCutAndRefilledWithThePrice) {
    TfrmChart* chart = OpenEurUsd();
    const TQVChartSeries& s = chart->ChartSeries();
    // Compares volume and price bar by bar. A failed ASSERT inside the lambda leaves only the
    // lambda, and the test goes on.
    const auto expectSameBars = [&s] {
        ASSERT_EQ(s.volume->Count(), s.candle->Count());
        for (int i = 0; i < s.candle->Count(); ++i) {
            ASSERT_EQ(s.volume->X(i), s.candle->X(i)) << i;
        }
    };
    // The volume is checked after the cut, after a step, and after Stop; each time it must end
    // where the price ends.
    const int position = BackTestFrom(chart, 30);
    expectSameBars();
    EXPECT_EQ(s.volume->X(s.volume->Count() - 1), position);

    chart->BackTest().Commands().btnBackTestStep->trigger();
    ASSERT_TRUE(WaitForHistory(chart));
    expectSameBars();
    EXPECT_EQ(s.volume->X(s.volume->Count() - 1), position + 1);

    chart->BackTest().Commands().btnBackTestStop->trigger();
    ASSERT_TRUE(WaitForHistory(chart));
    expectSameBars();
    EXPECT_EQ(s.volume->X(s.volume->Count() - 1), chart->DataSource().MaxPos());
}

TEST_F(ChartBackTestTest, ChoosingASymbolOrIntervalEndsTheBackTestAndItsReplay) {
    TfrmChart* chart = OpenEurUsd();
    const TQVBackTestCommands& cmd = chart->BackTest().Commands();
    // Each change must end a running back test and its replay, including re-entering the symbol
    // already shown.
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"symbol", [chart] { chart->EnterSymbol(QStringLiteral("GBPUSD")); }},
        {"interval", [chart] { chart->SelectInterval(qviMin15); }},
        {"the same symbol again",
         [chart] { chart->EnterSymbol(chart->Model().Security().symbol); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Every pass starts a fresh back test and replay, because the previous pass ended its own.
        BackTestFrom(chart, 20);
        cmd.btnBackTestPlay->trigger();
        ASSERT_TRUE(chart->BackTest().Replaying());

        c.apply();
        ASSERT_TRUE(WaitForHistory(chart));
        chart->Chart().ReplotNow();
        EXPECT_EQ(chart->BackTest().Position(), 0);
        EXPECT_EQ(chart->DataSource().BackTestPos(), 0);
        EXPECT_FALSE(chart->BackTest().Replaying());
        EXPECT_FALSE(chart->BackTest().ReplayTimer().isActive());
        EXPECT_EQ(cmd.btnBackTestPlay->text(), QStringLiteral("Replay"));
        ExpectButtons(chart, false);
        const TQVSeries& price = *chart->View().PriceSeries();
        ASSERT_GT(price.Count(), 0);
        EXPECT_EQ(price.X(price.Count() - 1), chart->DataSource().MaxPos());
        // The title drops the back-testing text once the chart is live again.
        EXPECT_FALSE(chart->Frame().ChartTitle().contains(QStringLiteral("Back Testing")));

        // A back test of the new history cuts it, and Stop returns it live.
        const int position = BackTestFrom(chart, 5);
        EXPECT_EQ(chart->BackTest().Position(), position);
        cmd.btnBackTestStop->trigger();
        ASSERT_TRUE(WaitForHistory(chart));
        ASSERT_GT(price.Count(), 0);
        EXPECT_EQ(price.X(price.Count() - 1), chart->DataSource().MaxPos());
        chart->Chart().ReplotNow();
    }
}

TEST_F(ChartBackTestTest, CycleBoxesShowTheirProjectionScoreWhileBackTesting) {
    TfrmChart* chart = OpenEurUsd();
    TQVIndicator trig;
    trig.Function = qvitCyclesTrig;
    trig.Active = trig.Visible = true;
    trig.Width = 1;
    TQVIndicator macd;
    macd.Function = qvitMACD;
    macd.Active = macd.Visible = true;
    macd.Period = 26;
    macd.Small = 12;
    macd.Signal = 9;
    // Adds one cycle box and one MACD box, then lays out the panes so the boxes take part in the
    // back test.
    TQVIndicBox& cycles = chart->Indicators().AddBoxRecord(trig);
    TQVIndicBox& other = chart->Indicators().AddBoxRecord(macd);
    chart->View().LayoutPanes();

    BackTestFrom(chart, 100);
    const TQVProjectionScorePanels& scores = chart->BackTest().ProjectionScores();
    // The chart may already hold other boxes, so the expected count includes every trig or array
    // cycle box, not only the one added here.
    int cycleBoxes = 0;
    for (int i = 0; i < chart->Model().Boxes().Count(); ++i) {
        const int kind = chart->Model().Boxes().Item(i).Settings().Function;
        cycleBoxes += kind == qvitCyclesTrig || kind == qvitCyclesArray ? 1 : 0;
    }
    EXPECT_EQ(scores.Count(), cycleBoxes) << "only the cycle boxes are scored";
    EXPECT_FALSE(scores.Score(other).has_value());
    const std::optional<qv::ProjectionScore> score = scores.Score(cycles);
    ASSERT_TRUE(score.has_value());
    // Whether a cycle is projected depends on the bars. Both outcomes are accepted, but each must
    // come with its own status and text.
    if (score->status == qv::ScoreStatus::Scored) {
        EXPECT_EQ(score->barsScored, 80);
        EXPECT_TRUE(scores.Text(cycles).startsWith(QStringLiteral("Projection over 80 bars:")))
            << scores.Text(cycles).toStdString();
    } else {
        EXPECT_EQ(score->status, qv::ScoreStatus::NoProjection);
        EXPECT_EQ(scores.Text(cycles), QStringLiteral("Projection: no cycle projected"));
    }

    chart->BackTest().Commands().btnBackTestStop->trigger();
    ASSERT_TRUE(WaitForHistory(chart));
    // Stopping the back test drops every score.
    EXPECT_EQ(chart->BackTest().ProjectionScores().Count(), 0);
}

// Checks the score text. A rate of 0.625 is shown as "63 %" and a correlation of 0.414 as "0.41".
// With no correlation bars, "-" replaces the correlation.
TEST(ProjectionScoreText, StatesEachMeasureOrWhyNothingWasScored) {
    qv::ProjectionScore scored;
    scored.status = qv::ScoreStatus::Scored;
    scored.barsScored = 80;
    scored.directionHitRate = 0.625;
    scored.matchedTurns = 3;
    scored.projectedTurns = 5;
    scored.correlation = 0.414;
    scored.correlationBars = 80;
    qv::ProjectionScore uncorrelated = scored;
    uncorrelated.correlationBars = 0;
    const struct {
        qv::ScoreStatus status;
        const qv::ProjectionScore* score;
        const char* text;
    } cases[] = {
        {qv::ScoreStatus::Scored, &scored,
         "Projection over 80 bars: direction 63 %, turning points 3 of 5, correlation 0.41"},
        {qv::ScoreStatus::Scored, &uncorrelated,
         "Projection over 80 bars: direction 63 %, turning points 3 of 5, correlation -"},
        {qv::ScoreStatus::NoBarsKnown, nullptr, "Projection: no bars known after the cut yet"},
        {qv::ScoreStatus::TooFewBars, nullptr, "Projection: too few bars to look for cycles"},
        {qv::ScoreStatus::NoProjection, nullptr, "Projection: no cycle projected"},
    };
    for (const auto& c : cases) {
        // Cases with no score start from a default ProjectionScore, and the status is always
        // overwritten, so only the status picks the text for them.
        qv::ProjectionScore score = c.score ? *c.score : qv::ProjectionScore{};
        score.status = c.status;
        EXPECT_EQ(ProjectionScoreText(score), QLatin1String(c.text));
    }
}

}  // namespace
