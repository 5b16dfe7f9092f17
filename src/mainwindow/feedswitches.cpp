// The "Data Sources" switches that enable and disable the data feeds while the program runs.

#include <QAction>
#include <QPointer>

#include <utility>

#include "app/engine.h"
#include "base/platform/platform.h"
#include "mainwindow/chartwindowlist.h"
#include "mainwindow/feedindicator.h"
#include "mainwindow/mainwindow.h"

// The texts and engine operations that tell one feed's switch from the other's.
struct TQVFeedSwitch {
    TQVDataSource source;
    TQVDataSource otherSource;
    bool (TQVEngine::*active)() const;
    bool (TQVEngine::*otherActive)() const;
    void (TQVEngine::*setActive)(bool);
    QString question;
    QString disableHint;
    QString enableHint;
};

namespace {

const TQVFeedSwitch& SharenetSwitch() {
    static const TQVFeedSwitch s{qvdsSNFeed,
                                 qvdsESignal,
                                 &TQVEngine::SNActive,
                                 &TQVEngine::ESActive,
                                 &TQVEngine::SetSNActive,
                                 QStringLiteral("Disable the Sharenet Data Feed?"),
                                 QStringLiteral("Disable the Sharenet Data Feed"),
                                 QStringLiteral("Enable the Sharenet Data Feed")};
    return s;
}

const TQVFeedSwitch& ESignalSwitch() {
    static const TQVFeedSwitch s{qvdsESignal,
                                 qvdsSNFeed,
                                 &TQVEngine::ESActive,
                                 &TQVEngine::SNActive,
                                 &TQVEngine::SetESActive,
                                 QStringLiteral("Disable the eSignal Data Feed?"),
                                 QStringLiteral("Disable the eSignal Data Feed"),
                                 QStringLiteral("Enable the eSignal Data Feed")};
    return s;
}

}  // namespace

void TfrmMain::ConnectFeedSwitches() {
    connect(cmd_.btnSNFeedEnabled, &QAction::triggered, this, &TfrmMain::SNFeedSwitchClicked);
    connect(cmd_.btnESignalEnabled, &QAction::triggered, this, &TfrmMain::ESFeedSwitchClicked);
}

void TfrmMain::ShowFeedSwitches() {
    const TQVEngine* engine = QVEngine();
    const std::pair<const TQVFeedSwitch*, QAction*> switches[] = {
        {&ESignalSwitch(), cmd_.btnESignalEnabled},
        {&SharenetSwitch(), cmd_.btnSNFeedEnabled},
    };
    for (const auto& [feed, button] : switches) {
        const bool active = (engine->*feed->active)();
        sourceStatus_->SetIndicatorVisible(feed->source, true);
        button->setVisible(true);
        button->setChecked(active);
        button->setToolTip(active ? feed->disableHint : feed->enableHint);
    }
}

void TfrmMain::SNFeedSwitchClicked() {
    FeedSwitchClicked(SharenetSwitch(), cmd_.btnSNFeedEnabled);
}

void TfrmMain::ESFeedSwitchClicked() {
    FeedSwitchClicked(ESignalSwitch(), cmd_.btnESignalEnabled);
}

void TfrmMain::FeedSwitchClicked(const TQVFeedSwitch& feed, QAction* button) {
    TQVEngine* engine = QVEngine();
    const QPointer<TfrmMain> self(this);
    if (!charts_->IsEmpty()) {
        Platform::Boxes().Show(
            MessageKind::Information,
            QStringLiteral("Please close all charts before enabling or disabling Data Sources."),
            MessageButtons::Ok);
    } else {
        if (!(engine->*feed.active)()) {
            // Switching on waits for the service while events are served.
            (engine->*feed.setActive)(true);
            if (!self) {
                return;
            }
            if ((engine->*feed.active)()) {
                button->setToolTip(feed.disableHint);
            }
        } else if (Platform::Boxes().Show(MessageKind::Confirmation, feed.question,
                                          MessageButtons::YesNo) == MessageAnswer::Yes) {
            (engine->*feed.setActive)(false);
            button->setToolTip(feed.enableHint);
            if (engine->DefDataSource() == feed.source && (engine->*feed.otherActive)()) {
                engine->SetDefDataSource(feed.otherSource);
            }
        }
        if (!self) {
            return;
        }
        engine->WriteSourceInt(feed.source, QStringLiteral("Enabled"),
                               (engine->*feed.active)() ? 1 : 0);
        UpdateNewChartEnabled();
    }
    button->setChecked((engine->*feed.active)());
}
