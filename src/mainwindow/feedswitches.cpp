// The "Data Sources" switches that enable and disable the data feeds while the program runs:
// one for each row of the feed table, with its texts made from the feed's name.

#include <QAction>
#include <QPointer>

#include "app/engine.h"
#include "base/platform/platform.h"
#include "mainwindow/chartwindowlist.h"
#include "mainwindow/feedindicator.h"
#include "mainwindow/mainwindow.h"

namespace {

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
    for (const TQVFeedTraits& feed : QVEngine()->Feeds()) {
        connect(cmd_.SourceSwitch(feed.source), &QAction::triggered, this,
                [this, source = feed.source] { FeedSwitchClicked(source); });
    }
}

void TfrmMain::ShowFeedSwitches() {
    const TQVEngine* engine = QVEngine();
    for (const TQVFeedTraits& feed : engine->Feeds()) {
        const bool active = engine->Active(feed.source);
        QAction* button = cmd_.SourceSwitch(feed.source);
        sourceStatus_->SetIndicatorVisible(feed.source, true);
        button->setVisible(true);
        button->setChecked(active);
        button->setToolTip(active ? DisableHint(feed.source) : EnableHint(feed.source));
    }
}

void TfrmMain::FeedSwitchClicked(TQVDataSource source) {
    TQVEngine* engine = QVEngine();
    QAction* button = cmd_.SourceSwitch(source);
    const QPointer<TfrmMain> self(this);
    if (!charts_->IsEmpty()) {
        Platform::Boxes().Show(
            MessageKind::Information,
            QStringLiteral("Please close all charts before enabling or disabling Data Sources."),
            MessageButtons::Ok);
    } else {
        if (!engine->Active(source)) {
            // Switching on waits for the service while events are served.
            engine->SetActive(source, true);
            if (!self) {
                return;
            }
            if (engine->Active(source)) {
                button->setToolTip(DisableHint(source));
            }
        } else if (Platform::Boxes().Show(MessageKind::Confirmation,
                                          DisableHint(source) + QLatin1Char('?'),
                                          MessageButtons::YesNo) == MessageAnswer::Yes) {
            engine->SetActive(source, false);
            button->setToolTip(EnableHint(source));
            // The default source goes to a feed that is still active, if there is one.
            const TQVDataSource fallback = engine->SourceFallback(source);
            if (engine->DefDataSource() == source && fallback != qvdsNone) {
                engine->SetDefDataSource(fallback);
            }
        }
        if (!self) {
            return;
        }
        engine->WriteSourceInt(source, QStringLiteral("Enabled"), engine->Active(source) ? 1 : 0);
        UpdateNewChartEnabled();
    }
    button->setChecked(engine->Active(source));
}
