// Start-up's bring-up of the data feeds, switching feeds on and off while the program runs,
// and the reconnect loop after a lost line feed.

#include <QApplication>
#include <QTimer>

#include <exception>

#include "app/engine.h"
#include "app/setupwizard.h"
#include "base/platform/platform.h"
#include "data/esignal/interfaceesignal.h"
#include "data/sharenet/interfacesnet.h"

// What tells the two feeds apart while they are brought up or switched.
struct TQVEngine::FeedRole {
    TQVDataSource source;
    QPointer<TQVInterfaceData> TQVEngine::*feed;
    bool TQVEngine::*active;
    InterfaceCreator create;
    void (*setState)(FeedState);
    // The desktop data application's light turns Ready as soon as it is tried.
    bool readyFirst;
    // The title of the entry that ends a switch-on that did not get through: " Activated" or
    // " Active".
    const char* failedSwitchTitle;
    // What the user is told after "This data source has been disabled for the current
    // session.", and after a failed switch-on.
    const char* startFailureAdvice;
    const char* switchFailureAdvice;
};

namespace {

constexpr quint32 kEntitlementWaitMs = 30000;
const QString kEnabled = QStringLiteral("Enabled");

QString InitialisingText(const QString& feed) {
    return QStringLiteral("Initialising Interface to ") + feed + QStringLiteral("....");
}

QString NotReceivedText(const QString& feed) {
    return QStringLiteral("Entitlement to ") + feed +
           QStringLiteral(" NOT RECEIVED! Data Interface Disabled....");
}

}  // namespace

const TQVEngine::FeedRole& TQVEngine::SharenetRole() {
    static const FeedRole role{
        qvdsSNFeed,
        &TQVEngine::snInterface_,
        &TQVEngine::snActive_,
        &TQVEngine::CreateInterface<TQVInterfaceSNet>,
        &MainFrame::SetSNState,
        false,
        " Activated",
        "",
        "Please check your Sharenet Username and Password and try again.",
    };
    return role;
}

const TQVEngine::FeedRole& TQVEngine::ESignalRole() {
    static const FeedRole role{
        qvdsESignal,
        &TQVEngine::esInterface_,
        &TQVEngine::esActive_,
        &TQVEngine::CreateInterface<TQVInterfaceESignal>,
        &MainFrame::SetESState,
        true,
        " Active",
        " Please close the eSignal application and the eSignal Data Manager, check your "
        "Internet connection, and then restart Quovale to try again.",
        "Please ensure that the eSignal Application is properly installed, check your internet "
        "connection, and try again.",
    };
    return role;
}

void TQVEngine::LoadUserSettings() {
    wizard_->hide();
    wizard_->setEnabled(false);
    ReadDefaults();

    const FeedRole& sharenet = SharenetRole();
    snActive_ = IsChosen(qvdsSNFeed);
    if (QVMainFrame()) {
        QVMainFrame()->SetSharenetSettingsVisible(snActive_);
    }
    // The line feed cannot log in without a user name; it is then not tried at all.
    if (snActive_) {
        snActive_ =
            !ReadSourceStr(qvdsSNFeed, QStringLiteral("Username"), QString(), false).isEmpty();
    }
    BringUpFeed(sharenet);

    esActive_ = IsChosen(qvdsESignal);
    BringUpFeed(ESignalRole());

    settingsLoaded_ = true;
    startupDone_ = true;
}

bool TQVEngine::IsChosen(TQVDataSource source) const {
    return TQVUserSettings::IntAsBool(ReadSourceInt(source, kEnabled, 0)) ||
           defDataSource_ == source;
}

template <typename Interface>
QPointer<TQVInterfaceData> TQVEngine::CreateInterface(TQVDataSource source) {
    // An interface whose symbol index cannot be read fails to come up; the wait that follows
    // then ends at once and the feed is reported as not initialised.
    try {
        return new Interface(this);
    } catch (const std::exception& failure) {
        Log(DataSourceName(source) + QStringLiteral(" Interface"),
            QStringLiteral("Not created: ") + QString::fromLocal8Bit(failure.what()));
    }
    return nullptr;
}

bool TQVEngine::WaitForEntitlement(const QPointer<TQVInterfaceData>& feed) {
    PumpUntil([&] { return quitting_ || !feed || feed->IsEntitled(); }, kEntitlementWaitMs);
    return feed && feed->IsEntitled();
}

QPointer<TQVInterfaceData> TQVEngine::CreateFeed(const FeedRole& role) {
    const QPointer<TQVInterfaceData> created = (this->*role.create)(role.source);
    this->*role.feed = created;
    if (role.source == qvdsESignal) {
        esWindow_ = FindESignalWindow();
    }
    return created;
}

void TQVEngine::BringUpFeed(const FeedRole& role) {
    const QString feed = DataSourceName(role.source);
    bool& active = this->*role.active;
    if (!active) {
        Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
        return;
    }
    if (role.readyFirst) {
        role.setState(FeedState::Ready);
    }
    Log(feed + QStringLiteral(" Active"), QStringLiteral("Yes"));
    SetInformText(InitialisingText(feed));
    Pause(100);
    const QPointer<TQVInterfaceData> created = CreateFeed(role);
    if (role.source == qvdsESignal) {
        SetInformText(QStringLiteral("Waiting for Entitlement to ") + feed +
                      QStringLiteral("...."));
    }
    if (WaitForEntitlement(created)) {
        Log(feed + QStringLiteral(" Entitled"), QStringLiteral("Yes"));
        return;
    }
    if (quitting_) {
        return;
    }
    SetInformText(NotReceivedText(feed));
    active = false;
    delete (this->*role.feed).data();
    Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
    Pause(500);
    role.setState(FeedState::Failed);
    Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
    Platform::Boxes().Show(
        MessageKind::Information,
        QStringLiteral("Quovale has been unable to initialise the interface to the ") + feed +
            QStringLiteral(". This data source has been disabled for the current session.") +
            QLatin1String(role.startFailureAdvice));
}

void TQVEngine::SetSNActive(bool on) {
    SwitchFeed(SharenetRole(), on);
}

void TQVEngine::SetESActive(bool on) {
    SwitchFeed(ESignalRole(), on);
}

void TQVEngine::SwitchFeed(const FeedRole& role, bool on) {
    const QString feed = DataSourceName(role.source);
    bool& active = this->*role.active;
    if (on == active) {
        return;
    }
    active = on;
    if (!on) {
        delete (this->*role.feed).data();
        role.setState(FeedState::Off);
        Log(feed + QStringLiteral(" Deactivated"), QStringLiteral("Yes"));
        return;
    }
    if (role.readyFirst) {
        role.setState(FeedState::Ready);
    }
    Log(feed + QStringLiteral(" Activated"), QStringLiteral("Yes"));
    MainFrame::SetStatusText(InitialisingText(feed));
    const QPointer<TQVInterfaceData> created = CreateFeed(role);
    const bool made = !created.isNull();
    if (WaitForEntitlement(created)) {
        Log(feed + QStringLiteral(" Entitled"), QStringLiteral("Yes"));
        return;
    }
    if (quitting_ || (made && created.isNull())) {
        // The interface was freed while it waited: the feed was switched off (and maybe on
        // again) meanwhile, and that later switch owns the feed's state now.
        Log(feed + QLatin1String(role.failedSwitchTitle), QStringLiteral("No"));
        return;
    }
    role.setState(FeedState::Failed);
    MainFrame::SetStatusText(NotReceivedText(feed));
    Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
    active = false;
    delete (this->*role.feed).data();
    Log(feed + QLatin1String(role.failedSwitchTitle), QStringLiteral("No"));
    Platform::Boxes().Show(MessageKind::Error,
                           QStringLiteral("The ") + feed +
                               QStringLiteral(" could not be enabled as Quovale was unable to "
                                              "initialise the data interface. ") +
                               QLatin1String(role.switchFailureAdvice));
    role.setState(FeedState::Off);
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
    const QString feed = DataSourceName(qvdsSNFeed);
    const auto reconnect = [this] {
        static_cast<TQVInterfaceSNet*>(snInterface_.data())->Reconnect();
    };
    reconnect();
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
            reconnect();
        }
    }
    reconnecting_ = false;
}
