// Back-testing a chart window: rewinding to an earlier bar, stepping forward by hand or on the
// replay timer, returning live, and the projection scores shown meanwhile.

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <vector>

#include "analysis/qvfunctioncycles.h"
#include "chart/projectionscorepanels.h"
#include "chart/qvchart.h"
#include "chart/seriesdatasource.h"
#include "data/interfacedata.h"
#include "plot/qvfunctionseries.h"

namespace {

// Time between replay steps; each tick runs BackTestStep.
constexpr int kReplayIntervalMs = 2000;

}  // namespace

void TfrmChart::ConnectBackTestCommands() {
    tmrBackTest_.setObjectName(QStringLiteral("tmrBackTest"));
    tmrBackTest_.setInterval(kReplayIntervalMs);
    // The timer drives the same slot as the Step button, so a replay is repeated stepping.
    connect(&tmrBackTest_, &QTimer::timeout, this, &TfrmChart::BackTestStep);
    connect(cmd_.btnBackTestStart, &QAction::triggered, this, &TfrmChart::BackTestStart);
    connect(cmd_.btnBackTestStep, &QAction::triggered, this, &TfrmChart::BackTestStep);
    connect(cmd_.btnBackTestPlay, &QAction::triggered, this, &TfrmChart::ReplayClicked);
    connect(cmd_.btnBackTestStop, &QAction::triggered, this, &TfrmChart::BackTestStop);
    // When the data source ends the back test itself, the buttons and the replay follow.
    connect(dataSource_, &TQVSeriesDataSource::BackTestEnded, this,
            &TfrmChart::SyncBackTestCommands);
}

int TfrmChart::BackTestPos() const {
    return dataSource_->BackTestPos();
}

void TfrmChart::BackTestStart() {
    const TQVSeries* price = PriceSeries();
    // An out-of-range index, such as nothing being shown, starts nothing.
    const int shown = view_->LastShown();
    if (shown < 0 || shown >= price->Count()) {
        return;
    }
    // The history is cut at the last shown bar, so the chart ends where the view ended.
    BackTestTo(static_cast<int>(price->X(shown)));
}

void TfrmChart::BackTestTo(int position) {
    // The same position does nothing, so trend lines are not removed and lines are not cleared
    // needlessly.
    if (position == BackTestPos()) {
        return;
    }
    RemoveTrendLines();
    scorePanels_->Clear();
    // The data source cuts and refills the price, the closing line and the volume.
    for (int i = 0; i < model_.Overlays().Count(); ++i) {
        if (TQVFunctionSeries* line = model_.Overlays().Item(i).Series()) {
            line->Clear();
        }
    }
    for (int i = 0; i < model_.Boxes().Count(); ++i) {
        if (TQVFunctionSeries* line = model_.Boxes().Item(i).Series()) {
            line->Clear();
        }
    }
    // The indicators stay and are recomputed from the bars the source delivers.
    history_->SetRebuildIndicators(false);
    // The source goes live again for a position at or beyond its newest bar.
    dataSource_->SetBackTestPos(position);
    // Position 0 disables Stop, Step and Replay; any position above 0 enables them.
    SyncBackTestCommands();
}

void TfrmChart::SyncBackTestCommands() {
    const bool testing = BackTestPos() > 0;
    // When the source has gone live during a replay, the timer stops and the button shows "Replay"
    // again.
    if (!testing && replaying_) {
        ShowReplayButton(false);
        SetReplay(false);
    }
    for (QAction* command : {cmd_.btnBackTestStop, cmd_.btnBackTestStep, cmd_.btnBackTestPlay}) {
        command->setEnabled(testing);
    }
}

void TfrmChart::BackTestStep() {
    if (BackTestPos() <= 0) {
        SyncBackTestCommands();
        return;
    }
    const TQVSeries* price = PriceSeries();
    const int shown = view_->LastShown();
    if (shown < 0 || shown >= price->Count()) {
        return;
    }
    // With the last shown bar at 41 and MaxPos 50, next 42 cuts there. Next 50 ends the back test,
    // after first ending any replay. A next beyond MaxPos does nothing.
    const int next = static_cast<int>(price->X(shown)) + 1;
    if (next == dataSource_->MaxPos()) {
        if (replaying_) {
            ReplayClicked();
        }
        BackTestStop();
    } else if (next < dataSource_->MaxPos()) {
        BackTestTo(next);
    }
}

void TfrmChart::ReplayClicked() {
    // Both calls read the old replaying_; SetReplay is the one that changes it.
    ShowReplayButton(!replaying_);
    SetReplay(!replaying_);
}

void TfrmChart::ShowReplayButton(bool replaying) {
    QAction* play = cmd_.btnBackTestPlay;
    const QString caption = replaying ? QStringLiteral("Pause Replay") : QStringLiteral("Replay");
    play->setText(caption);
    play->setToolTip(caption);
    play->setIcon(QApplication::style()->standardIcon(replaying ? QStyle::SP_MediaPause
                                                                : QStyle::SP_MediaPlay));
}

void TfrmChart::SetReplay(bool on) {
    // Skipping an unchanged state keeps a running timer from being restarted, which would reset
    // its countdown.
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

void TfrmChart::BackTestStop() {
    if (replaying_) {
        ShowReplayButton(false);
    }
    SetReplay(false);
    // Position 0 takes the chart live again.
    BackTestTo(0);
}

void TfrmChart::UpdateProjectionScores() {
    const TQVSeries& line = *series_.line;
    const int n = line.Count();
    TQVInterfaceData* data = dataSource_->DataInterface();
    if (BackTestPos() <= 0 || n == 0 || !data) {
        scorePanels_->Clear();
        return;
    }
    std::vector<double> closes;
    // Room for the cut history plus up to ProjectionBars closes after the cut.
    closes.reserve(static_cast<std::size_t>(n + qv::TQVFunctionCycles::ProjectionBars));
    for (int i = 0; i < n; ++i) {
        closes.push_back(line.Y(i));
    }
    // The bars after the cut, read from the interface (index 0 is its newest bar).
    const int cutPosition = static_cast<int>(line.X(n - 1));
    const int maxPos = dataSource_->MaxPos();
    for (int h = 1; h <= qv::TQVFunctionCycles::ProjectionBars && cutPosition + h <= maxPos; ++h) {
        PriceBar bar;
        // The offset counts back from the newest bar. With MaxPos 50 and the cut at 45, h 1 reads
        // offset -4, and h 5 reads offset 0, the newest bar. The loop bound stops there.
        data->GetBar(dataSource_->FeedHandle(), cutPosition + h - maxPos, bar);
        // A bar without a positive date-time ends the reading, so fewer closes after the cut may
        // follow.
        if (bar.DateTime <= 0) {
            break;
        }
        closes.push_back(bar.Close);
    }
    // n - 1 is the cut bar's index in closes; the entries after it are the bars that followed.
    scorePanels_->Update(model_.Boxes(), closes, n - 1);
}
