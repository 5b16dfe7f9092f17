// Start-up's bring-up of the data feeds, switching feeds on and off while the program runs,
// and the reconnect loop after a lost line feed.

#include <QApplication>
#include <QTimer>

#include <exception>

#include "app/engine.h"
#include "app/platform/platform.h"
#include "app/setupwizard.h"
#include "data/esignal/interfaceesignal.h"
#include "data/sharenet/interfacesnet.h"

namespace {

constexpr quint32 kEntitlementWaitMs = 30000;
const QString kEnabled = QStringLiteral("Enabled");

QString FeedName(TQVDataSource source) {
    return DataSourceName(source);
}

QString InitialisingText(const QString& feed) {
    return QStringLiteral("Initialising Interface to ") + feed + QStringLiteral("....");
}

QString NotReceivedText(const QString& feed) {
    return QStringLiteral("Entitlement to ") + feed +
           QStringLiteral(" NOT RECEIVED! Data Interface Disabled....");
}

void ShowBox(MessageKind kind, const QString& text) {
    Platform::Boxes().Show(kind, text);
}

}  // namespace

void TQVEngine::LoadUserSettings() {
    wizard_->hide();
    wizard_->setEnabled(false);
    ReadDefaults();
    StartSharenet();
    StartESignal();
    settingsLoaded_ = true;
    startupDone_ = true;
}

template <typename Interface>
QPointer<TQVInterfaceData> TQVEngine::CreateInterface(TQVDataSource source) {
    // An interface whose symbol index cannot be read fails to come up; the wait that follows
    // then ends at once and the feed is reported as not initialised.
    try {
        return new Interface(this);
    } catch (const std::exception& failure) {
        Log(FeedName(source) + QStringLiteral(" Interface"),
            QStringLiteral("Not created: ") + QString::fromLocal8Bit(failure.what()));
    }
    return nullptr;
}

bool TQVEngine::WaitForEntitlement(const QPointer<TQVInterfaceData>& feed) {
    PumpUntil([&] { return quitting_ || !feed || feed->IsEntitled(); }, kEntitlementWaitMs);
    return feed && feed->IsEntitled();
}

void TQVEngine::StartSharenet() {
    const QString feed = FeedName(qvdsSNFeed);
    snActive_ = TQVUserSettings::IntAsBool(ReadSourceInt(qvdsSNFeed, kEnabled, 0)) ||
                defDataSource_ == qvdsSNFeed;
    if (QVMainFrame()) {
        QVMainFrame()->SetSharenetSettingsVisible(snActive_);
    }
    if (snActive_) {
        snActive_ =
            !ReadSourceStr(qvdsSNFeed, QStringLiteral("Username"), QString(), false).isEmpty();
    }
    if (!snActive_) {
        Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
        return;
    }
    Log(feed + QStringLiteral(" Active"), QStringLiteral("Yes"));
    SetInformText(InitialisingText(feed));
    Pause(100);
    snInterface_ = CreateInterface<TQVInterfaceSNet>(qvdsSNFeed);
    if (WaitForEntitlement(snInterface_)) {
        Log(feed + QStringLiteral(" Entitled"), QStringLiteral("Yes"));
        return;
    }
    if (quitting_) {
        return;
    }
    SetInformText(NotReceivedText(feed));
    snActive_ = false;
    FreeSharenet();
    Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
    Pause(500);
    MainFrame::SetSNState(FeedState::Failed);
    Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
    ShowBox(MessageKind::Information,
            QStringLiteral("Quovale has been unable to initialise the interface to the ") + feed +
                QStringLiteral(". This data source has been disabled for the current session."));
}

void TQVEngine::StartESignal() {
    const QString feed = FeedName(qvdsESignal);
    esActive_ = TQVUserSettings::IntAsBool(ReadSourceInt(qvdsESignal, kEnabled, 0)) ||
                defDataSource_ == qvdsESignal;
    if (!esActive_) {
        Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
        return;
    }
    MainFrame::SetESState(FeedState::Ready);
    Log(feed + QStringLiteral(" Active"), QStringLiteral("Yes"));
    SetInformText(InitialisingText(feed));
    Pause(100);
    esInterface_ = CreateInterface<TQVInterfaceESignal>(qvdsESignal);
    esWindow_ = FindESignalWindow();
    SetInformText(QStringLiteral("Waiting for Entitlement to ") + feed + QStringLiteral("...."));
    if (WaitForEntitlement(esInterface_)) {
        Log(feed + QStringLiteral(" Entitled"), QStringLiteral("Yes"));
        return;
    }
    if (quitting_) {
        return;
    }
    SetInformText(NotReceivedText(feed));
    esActive_ = false;
    FreeESignal();
    Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
    Pause(500);
    MainFrame::SetESState(FeedState::Failed);
    Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
    ShowBox(MessageKind::Information,
            QStringLiteral("Quovale has been unable to initialise the interface to the ") + feed +
                QStringLiteral(". This data source has been disabled for the current session. "
                               "Please close the eSignal application and the eSignal Data "
                               "Manager, check your Internet connection, and then restart "
                               "Quovale to try again."));
}

void TQVEngine::SetSNActive(bool on) {
    const QString feed = FeedName(qvdsSNFeed);
    if (on == snActive_) {
        return;
    }
    snActive_ = on;
    if (!on) {
        FreeSharenet();
        MainFrame::SetSNState(FeedState::Off);
        Log(feed + QStringLiteral(" Deactivated"), QStringLiteral("Yes"));
        return;
    }
    Log(feed + QStringLiteral(" Activated"), QStringLiteral("Yes"));
    MainFrame::SetStatusText(InitialisingText(feed));
    const QPointer<TQVInterfaceData> created = CreateInterface<TQVInterfaceSNet>(qvdsSNFeed);
    const bool made = !created.isNull();
    snInterface_ = created;
    if (WaitForEntitlement(created)) {
        Log(feed + QStringLiteral(" Entitled"), QStringLiteral("Yes"));
        return;
    }
    if (quitting_ || (made && created.isNull())) {
        // The interface was freed while it waited: the feed was switched off (and maybe on
        // again) meanwhile, and that later switch owns the feed's state now.
        Log(feed + QStringLiteral(" Activated"), QStringLiteral("No"));
        return;
    }
    MainFrame::SetSNState(FeedState::Failed);
    MainFrame::SetStatusText(NotReceivedText(feed));
    Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
    snActive_ = false;
    FreeSharenet();
    Log(feed + QStringLiteral(" Activated"), QStringLiteral("No"));
    ShowBox(MessageKind::Error,
            QStringLiteral("The ") + feed +
                QStringLiteral(" could not be enabled as Quovale was unable to initialise the "
                               "data interface. Please check your Sharenet Username and "
                               "Password and try again."));
    MainFrame::SetSNState(FeedState::Off);
    MainFrame::SetStatusText(QString());
}

void TQVEngine::SetESActive(bool on) {
    const QString feed = FeedName(qvdsESignal);
    if (on == esActive_) {
        return;
    }
    esActive_ = on;
    if (!on) {
        FreeESignal();
        MainFrame::SetESState(FeedState::Off);
        Log(feed + QStringLiteral(" Deactivated"), QStringLiteral("Yes"));
        return;
    }
    MainFrame::SetESState(FeedState::Ready);
    Log(feed + QStringLiteral(" Activated"), QStringLiteral("Yes"));
    MainFrame::SetStatusText(InitialisingText(feed));
    const QPointer<TQVInterfaceData> created = CreateInterface<TQVInterfaceESignal>(qvdsESignal);
    const bool made = !created.isNull();
    esInterface_ = created;
    esWindow_ = FindESignalWindow();
    if (WaitForEntitlement(created)) {
        Log(feed + QStringLiteral(" Entitled"), QStringLiteral("Yes"));
        return;
    }
    if (quitting_ || (made && created.isNull())) {
        // Switched off while it waited; see SetSNActive.
        Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
        return;
    }
    MainFrame::SetESState(FeedState::Failed);
    MainFrame::SetStatusText(NotReceivedText(feed));
    Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
    esActive_ = false;
    FreeESignal();
    Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
    ShowBox(MessageKind::Error,
            QStringLiteral("The ") + feed +
                QStringLiteral(" could not be enabled as Quovale was unable to initialise the "
                               "data interface. Please ensure that the eSignal Application is "
                               "properly installed, check your internet connection, and try "
                               "again."));
    MainFrame::SetESState(FeedState::Off);
    MainFrame::SetStatusText(QString());
}

QWidget* TQVEngine::FindESignalWindow() const {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->windowTitle() == QLatin1String("eSignal")) {
            return window;
        }
    }
    return nullptr;
}

void TQVEngine::ReconnectSharenet() {
    // Called from the feed's own keep-alive timer: the reconnect frees that feed, so it runs
    // once the feed's handler has returned. A reconnect already under way carries on.
    if (!reconnecting_) {
        QTimer::singleShot(0, this, &TQVEngine::RunSharenetReconnect);
    }
}

void TQVEngine::RunSharenetReconnect() {
    if (reconnecting_ || !snInterface_) {
        return;
    }
    reconnecting_ = true;
    const QString feed = FeedName(qvdsSNFeed);
    static_cast<TQVInterfaceSNet*>(snInterface_.data())->Reconnect();
    // No retry limit: the loop ends when the service takes the log-in again, or when the
    // interface is freed (the feed switched off, or the program closing).
    while (!quitting_ && snInterface_ && !snInterface_->IsEntitled()) {
        const QPointer<TQVInterfaceData> waiting = snInterface_;
        if (WaitForEntitlement(waiting)) {
            Log(feed + QStringLiteral(" Entitled"), QStringLiteral("Yes"));
            if (QVMainFrame()) {
                QVMainFrame()->ReloadSharenetCharts();
            }
            break;
        }
        if (quitting_) {
            break;
        }
        Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
        if (snInterface_) {
            static_cast<TQVInterfaceSNet*>(snInterface_.data())->Reconnect();
        }
    }
    reconnecting_ = false;
}
