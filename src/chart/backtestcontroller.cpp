/*
 * Runs back-testing on a chart. The chart model holds the back-test position, where 0 means live;
 * this controller moves that position, and the series data source cuts the history to it. Start
 * cuts at the last bar shown, and Step advances one bar. A replay timer calls Step every two
 * seconds until the newest bar is reached, and Stop then returns to live. Each move first clears
 * the trend lines, score panels and line series, and resets the history. SyncCommands keeps Stop,
 * Step and Replay in step with the position.
 */
#include "chart/backtestcontroller.h"

#include <QAction>
#include <QApplication>
#include <QStyle>

#include <vector>

#include "analysis/qvfunctioncycles.h"
#include "chart/chartmodel.h"
#include "chart/commandparts.h"
#include "chart/projectionscorepanels.h"
#include "chart/qvchart.h"
#include "chart/seriesdatasource.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "data/interfacedata.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"

using namespace CommandParts;

namespace {

constexpr int kReplayIntervalMs = 2000;

TQVBackTestCommands CreateCommands(TQVCommandBar* tools, const QWidget& owner) {
    TQVBackTestCommands c;
    c.btnBackTestStart =
        Command(tools, QStringLiteral("Back Test"), QStringLiteral("Start Back Testing"));
    c.btnBackTestStep = Command(tools, QStringLiteral("Step"), QStringLiteral("Step Forward"));
    c.btnBackTestPlay = Command(tools, QStringLiteral("Replay"), QStringLiteral("Replay"));
    c.btnBackTestPlay->setIcon(owner.style()->standardIcon(QStyle::SP_MediaPlay));
    c.btnBackTestStop = Command(tools, QStringLiteral("Stop"), QStringLiteral("Stop Back Testing"));
    for (QAction* needsBars :
         {c.btnBackTestStart, c.btnBackTestStep, c.btnBackTestPlay, c.btnBackTestStop}) {
        // All four commands start disabled: Start waits for EnableStart, and the others wait for
        // SyncCommands to see a position above 0.
        needsBars->setEnabled(false);
    }
    return c;
}

}  // namespace

TQVBackTestController::TQVBackTestController(TfrmChart& chart)
    : chart_(chart),
      cmd_(CreateCommands(chart.Commands().tbarTools, chart)),
      scorePanels_(std::make_unique<TQVProjectionScorePanels>(chart.Chart())) {
    // The panels are placed after the chart's other labels, once it has drawn.
    connect(&chart.Chart(), &TQVPlot::AfterDraw, this, [this] { scorePanels_->Place(); });
    ConnectCommands();
}

TQVBackTestController::~TQVBackTestController() = default;

void TQVBackTestController::ConnectCommands() {
    tmrBackTest_.setObjectName(QStringLiteral("tmrBackTest"));
    tmrBackTest_.setInterval(kReplayIntervalMs);
    connect(&tmrBackTest_, &QTimer::timeout, this, &TQVBackTestController::Step);
    connect(cmd_.btnBackTestStart, &QAction::triggered, this, &TQVBackTestController::Start);
    connect(cmd_.btnBackTestStep, &QAction::triggered, this, &TQVBackTestController::Step);
    connect(cmd_.btnBackTestPlay, &QAction::triggered, this, &TQVBackTestController::ReplayClicked);
    connect(cmd_.btnBackTestStop, &QAction::triggered, this, &TQVBackTestController::Stop);
    // The model has the position; the data source cuts the history to it, and tells when it
    // went back to live.
    TQVChartModel& model = chart_.Model();
    TQVSeriesDataSource& source = chart_.DataSource();
    connect(&model, &TQVChartModel::BackTestPositionChanged, &source,
            &TQVSeriesDataSource::SetBackTestPos);
    // When the source goes live by itself, the position is reset directly and BackTestTo is not
    // called, so the trend lines and panels are left as they are.
    connect(&source, &TQVSeriesDataSource::BackTestEnded, this, [this] {
        chart_.Model().SetBackTestPosition(0);
        SyncCommands();
    });
}

void TQVBackTestController::EnableStart(bool enabled) {
    cmd_.btnBackTestStart->setEnabled(enabled);
}

int TQVBackTestController::Position() const {
    return chart_.Model().BackTestPosition();
}

void TQVBackTestController::Start() {
    const TQVSeries* price = chart_.View().PriceSeries();
    const int shown = chart_.View().LastShown();
    // If no bar is shown, or the last-shown index is past the price series, the position stays
    // unchanged.
    if (shown < 0 || shown >= price->Count()) {
        return;
    }
    BackTestTo(static_cast<int>(price->X(shown)));
}

void TQVBackTestController::BackTestTo(int position) {
    // Moving to the current position does nothing, so repeating Start on the same bar does not
    // clear the chart again.
    if (position == Position()) {
        return;
    }
    chart_.Tools().TrendLines().RemoveTrendLines();
    scorePanels_->Clear();
    // The data source cuts and refills the price, the closing line and the volume.
    for (int i = 0; i < chart_.Model().Overlays().Count(); ++i) {
        if (TQVFunctionSeries* line = chart_.Model().Overlays().Item(i).Series()) {
            line->Clear();
        }
    }
    for (int i = 0; i < chart_.Model().Boxes().Count(); ++i) {
        if (TQVFunctionSeries* line = chart_.Model().Boxes().Item(i).Series()) {
            line->Clear();
        }
    }
    // The indicators stay and are recomputed from the bars the source delivers.
    chart_.History().ResetChart(false);
    // The source goes live again for a position at or beyond its newest bar.
    chart_.Model().SetBackTestPosition(position);
    SyncCommands();
}

void TQVBackTestController::SyncCommands() {
    // Any position above 0 counts as back-testing; once it is back at 0, an active replay is
    // stopped and its button restored before the commands are disabled.
    const bool testing = Position() > 0;
    if (!testing && replaying_) {
        ShowReplayButton(false);
        SetReplay(false);
    }
    for (QAction* command : {cmd_.btnBackTestStop, cmd_.btnBackTestStep, cmd_.btnBackTestPlay}) {
        command->setEnabled(testing);
    }
}

void TQVBackTestController::Step() {
    if (Position() <= 0) {
        SyncCommands();
        return;
    }
    const TQVSeries* price = chart_.View().PriceSeries();
    const int shown = chart_.View().LastShown();
    if (shown < 0 || shown >= price->Count()) {
        return;
    }
    // Example: with MaxPos 500, a last shown X of 498 gives next 499, and the position moves
    // there; 499 gives 500, which equals MaxPos and stops back-testing; a next beyond MaxPos is
    // ignored.
    const int next = static_cast<int>(price->X(shown)) + 1;
    const int maxPos = chart_.DataSource().MaxPos();
    if (next == maxPos) {
        if (replaying_) {
            // ReplayClicked toggles, so it is called only while replaying; that turns the replay
            // off before Stop.
            ReplayClicked();
        }
        Stop();
    } else if (next < maxPos) {
        BackTestTo(next);
    }
}

void TQVBackTestController::ReplayClicked() {
    // The button is set from the state before the toggle, because SetReplay flips replaying_
    // afterwards.
    ShowReplayButton(!replaying_);
    SetReplay(!replaying_);
}

void TQVBackTestController::ShowReplayButton(bool replaying) {
    QAction* play = cmd_.btnBackTestPlay;
    const QString caption = replaying ? QStringLiteral("Pause Replay") : QStringLiteral("Replay");
    play->setText(caption);
    play->setToolTip(caption);
    play->setIcon(QApplication::style()->standardIcon(replaying ? QStyle::SP_MediaPause
                                                                : QStyle::SP_MediaPlay));
}

void TQVBackTestController::SetReplay(bool on) {
    // Ignoring a call that changes nothing keeps a running timer from being restarted.
    if (on == replaying_) {
        return;
    }
    replaying_ = on;
    if (on) {
        tmrBackTest_.start();
    } else {
        tmrBackTest_.stop();
    }
}

void TQVBackTestController::Stop() {
    if (replaying_) {
        ShowReplayButton(false);
    }
    SetReplay(false);
    // When the position is not already 0, this clears the chart and, through SyncCommands,
    // disables Stop, Step and Replay.
    BackTestTo(0);
}

void TQVBackTestController::UpdateProjectionScores() {
    const TQVSeries& line = *chart_.ChartSeries().line;
    const int n = line.Count();
    TQVSeriesDataSource& source = chart_.DataSource();
    TQVInterfaceData* data = source.DataInterface();
    // The panels are emptied unless back-testing is on, the line has bars and there is an
    // interface to read the later bars from.
    if (Position() <= 0 || n == 0 || !data) {
        scorePanels_->Clear();
        return;
    }
    std::vector<double> closes;
    closes.reserve(static_cast<std::size_t>(n + qv::TQVFunctionCycles::ProjectionBars));
    for (int i = 0; i < n; ++i) {
        closes.push_back(line.Y(i));
    }
    // The bars after the cut, read from the interface (index 0 is its newest bar).
    const int cutPosition = static_cast<int>(line.X(n - 1));
    const int maxPos = source.MaxPos();
    for (int h = 1; h <= qv::TQVFunctionCycles::ProjectionBars && cutPosition + h <= maxPos; ++h) {
        PriceBar bar;
        // The offset counts back from the newest bar. Example: MaxPos 500 and a cut at 490 read
        // offsets -9 through 0 for h = 1 to 10. The loop stops at the newest bar however large
        // ProjectionBars is, and stops earlier at the first bar with no date.
        data->GetBar(source.FeedHandle(), cutPosition + h - maxPos, bar);
        if (bar.DateTime <= 0) {
            break;
        }
        closes.push_back(bar.Close);
    }
    // n - 1 is the index in closes of the last bar at the cut; any entries after it are the later
    // bars read above.
    scorePanels_->Update(chart_.Model().Boxes(), closes, n - 1);
}
