// The "Data Sources" switches that enable and disable the data feeds while the program runs:
// one for each row of the feed table, with its texts made from the feed's name.

#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include "base/platform/platform.h"
#include "chart/qvchart.h"
#include "mainwindow/mainwindow.h"
#include "scanner/scannerwindow.h"
#include "widgets/chartwindowlist.h"
#include "widgets/feedindicator.h"

namespace {

// How often a switch-off waits for a scan to come back from its source's interface.
constexpr int kSwitchOffRetryMs = 50;

QString DisableHint(TQVDataSource source) {
    return QStringLiteral("Disable the ") + DataSourceName(source);
}

QString EnableHint(TQVDataSource source) {
    return QStringLiteral("Enable the ") + DataSourceName(source);
}

}  // namespace

QAction* TQVMainCommands::SourceSwitch(TQVDataSource source) const {
    switch (source) {
        case qvdsSNFeed:
            return btnSNFeedEnabled;
        case qvdsESignal:
            return btnESignalEnabled;
        case qvdsMStock:
            return btnMStockEnabled;
        case qvdsSNText:
            return btnSNDNEnabled;
        case qvdsNone:
            break;
    }
    return nullptr;
}

void TfrmMain::ConnectFeedSwitches() {
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        connect(cmd_.SourceSwitch(feed.source), &QAction::triggered, this,
                [this, source = feed.source] { FeedSwitchClicked(source); });
    }
}

void TfrmMain::ShowFeedSwitches() {
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        const bool active = env_.Active(feed.source);
        QAction* button = cmd_.SourceSwitch(feed.source);
        sourceStatus_->SetIndicatorVisible(feed.source, true);
        button->setVisible(true);
        button->setChecked(active);
        button->setToolTip(active ? DisableHint(feed.source) : EnableHint(feed.source));
        ShowFolderGroup(feed.source);
    }
}

void TfrmMain::ShowFolderGroup(TQVDataSource source) {
    const TQVFeedTraits* feed = env_.Traits(source);
    if (feed && !feed->folderGroup.isEmpty()) {
        bars_.SetShown(feed->folderGroup, env_.Active(source));
    }
}

void TfrmMain::FeedSwitchClicked(TQVDataSource source) {
    QAction* button = cmd_.SourceSwitch(source);
    const QPointer<TfrmMain> self(this);
    if (!charts_->IsEmpty()) {
        // The box takes the focus from the charts; the chart that had it gets it back.
        const QPointer<TfrmChart> active(ActiveChart());
        env_.Boxes().Show(
            MessageKind::Information,
            QStringLiteral("Please close all charts before enabling or disabling Data Sources."),
            MessageButtons::Ok);
        if (!self) {
            return;
        }
        if (active && mdiArea_->currentSubWindow() != active) {
            ShowChart(active);
        }
    } else {
        if (!env_.Active(source)) {
            // Switching on waits for the service while events are served.
            env_.SetActive(source, true);
            if (!self) {
                return;
            }
            if (env_.Active(source)) {
                button->setToolTip(DisableHint(source));
            }
        } else if (env_.Boxes().Show(MessageKind::Confirmation,
                                     DisableHint(source) + QLatin1Char('?'),
                                     MessageButtons::YesNo) == MessageAnswer::Yes) {
            if (self) {
                SwitchSourceOff(source);
            }
            return;
        }
        if (!self) {
            return;
        }
        SourceSwitched(source);
    }
    button->setChecked(env_.Active(source));
}

void TfrmMain::SwitchSourceOff(TQVDataSource source) {
    QAction* button = cmd_.SourceSwitch(source);
    if (scanner_ && scanner_->Scan().CallingInto(source)) {
        button->setChecked(true);
        QTimer::singleShot(kSwitchOffRetryMs, this, [this, source] { SwitchSourceOff(source); });
        return;
    }
    if (env_.Active(source)) {
        env_.SetActive(source, false);
        button->setToolTip(EnableHint(source));
        // The default source goes to a feed that is still active, if there is one.
        const TQVDataSource fallback = env_.SourceFallback(source);
        if (env_.DefDataSource() == source && fallback != qvdsNone) {
            env_.SetDefDataSource(fallback);
        }
    }
    SourceSwitched(source);
    button->setChecked(env_.Active(source));
}

void TfrmMain::SourceSwitched(TQVDataSource source) {
    env_.WriteSourceInt(source, QStringLiteral("Enabled"), env_.Active(source) ? 1 : 0);
    UpdateNewChartEnabled();
    ShowFolderGroup(source);
    if (scanner_ && !scanner_->Scan().Running()) {
        scanner_->RefreshSources();
    }
}
