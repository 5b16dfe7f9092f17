// The feed table: start-up's bring-up of the data feeds, switching feeds on and off while the
// program runs, the reconnect loop after a lost connection, and the services the interfaces
// are created with.

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <exception>

#include "app/engine.h"
#include "app/reconnectpause.h"
#include "app/setupwizard.h"
#include "base/platform/platform.h"
#include "data/esignal/interfaceesignal.h"
#include "data/sharenet/feedaddresslookup.h"
#include "data/sharenet/interfacesnet.h"
#include "data/textfile/interfacetext.h"
#include "dataapp/simhooks.h"

// What sets one data source apart while it is brought up or switched. Adding a data source
// adds one row to Roles().
struct TQVEngine::FeedRole {
    const TQVFeedTraits& traits;
    QPointer<TQVInterfaceData> (TQVEngine::*create)();
    // The caption of the main window of the desktop application behind the service; nullptr
    // when there is none. Such a feed's light turns Ready as soon as it is tried, start-up says
    // it waits for the entitlement, and the application's window is kept behind the program's.
    const char* applicationWindow;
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
quint32 g_firstReconnectPauseMs = 1000;
quint32 g_longestReconnectPauseMs = 60000;
const QString kEnabled = QStringLiteral("Enabled");

QString InitialisingText(const QString& feed) {
    return QStringLiteral("Initialising Interface to ") + feed + QStringLiteral("....");
}

QString NotReceivedText(const QString& feed) {
    return QStringLiteral("Entitlement to ") + feed +
           QStringLiteral(" NOT RECEIVED! Data Interface Disabled....");
}

QWidget* FindTopLevelWindow(const QString& caption) {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->windowTitle() == caption) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<TQVEngine::FeedRole>& TQVEngine::Roles() {
    static const std::vector<FeedRole> roles{
        {
            TQVInterfaceSNet::FeedTraits(),
            &TQVEngine::CreateSharenet,
            nullptr,
            " Activated",
            "",
            "Please check your Sharenet Username and Password and try again.",
        },
        {
            TQVInterfaceESignal::FeedTraits(),
            &TQVEngine::CreateESignal,
            "eSignal",
            " Active",
            " Please close the eSignal application and the eSignal Data Manager, check your "
            "Internet connection, and then restart Quovale to try again.",
            "Please ensure that the eSignal Application is properly installed, check your "
            "internet connection, and try again.",
        },
        {
            TQVInterfaceText::FeedTraits(),
            &TQVEngine::CreateText,
            nullptr,
            " Activated",
            " Please check that its data folder exists and can be read.",
            "Please choose a folder of price files that Quovale can read and try again.",
        },
    };
    return roles;
}

const TQVEngine::FeedRole* TQVEngine::RoleOf(TQVDataSource source) {
    for (const FeedRole& role : Roles()) {
        if (role.traits.source == source) {
            return &role;
        }
    }
    return nullptr;
}

const std::vector<TQVFeedTraits>& TQVEngine::Feeds() const {
    static const std::vector<TQVFeedTraits> feeds = [] {
        std::vector<TQVFeedTraits> rows;
        for (const FeedRole& role : Roles()) {
            rows.push_back(role.traits);
        }
        return rows;
    }();
    return feeds;
}

TQVInterfaceData* TQVEngine::Interface(TQVDataSource source) const {
    return feeds_[source].interface;
}

bool TQVEngine::Active(TQVDataSource source) const {
    return feeds_[source].active;
}

TQVFeedServices TQVEngine::FeedServices(TQVDataSource source) {
    TQVFeedServices services;
    services.dataPath = dataPath_;
    services.rtdMs = static_cast<quint32>(qMax(0, rtdValue_));
    services.log = [this](const QString& title, const QString& description, int level) {
        Log(title, description, level);
    };
    services.setState = [this, source](FeedState state) { ShowFeedState(source, state); };
    return services;
}

TQVSharenetServices TQVEngine::SharenetServices() {
    TQVSharenetServices services;
    services.feed = FeedServices(qvdsSNFeed);
    services.proxy = proxySettings_;
    services.webServer = vendor_.WebServer;
    services.feedHost = vendor_.FeedHost1;
    services.feedPort = static_cast<quint16>(vendor_.FeedPort);
    services.user = SNUsername();
    services.password = SNPassword();
    services.reconnect = [this] { ReconnectSharenet(); };
    return services;
}

TQVESignalServices TQVEngine::ESignalServices() {
    TQVESignalServices services;
    services.feed = FeedServices(qvdsESignal);
    services.applicationId = vendor_.ESignalAppId;
    services.connectHooks = [installed = vendor_.DataApplicationPresent](QObject* owner) {
        return CreateHooks(owner, installed);
    };
    return services;
}

TQVTextServices TQVEngine::TextServices() {
    return {FeedServices(qvdsSNText), DataFolder(qvdsSNText)};
}

QString TQVEngine::DataFolder(TQVDataSource source) const {
    return ReadSourceStr(source, QStringLiteral("Folder"), {}, false);
}

bool TQVEngine::SetDataFolder(TQVDataSource source, const QString& folder) {
    const FeedRole* role = RoleOf(source);
    if (!role || role->traits.folderGroup.isEmpty()) {
        return false;
    }
    const QString name = role->traits.Name();
    if (!IsReadableFolder(folder)) {
        Log(name + QStringLiteral(" Folder"), QStringLiteral("Cannot be read: ") + folder);
        Platform::Boxes().Show(MessageKind::Error,
                               QStringLiteral("The folder \"%1\" cannot be read. Please choose a "
                                              "folder of price files that Quovale can read.")
                                   .arg(folder));
        return false;
    }
    const QString chosen = QFileInfo(folder).absoluteFilePath();
    WriteSourceStr(source, QStringLiteral("Folder"), chosen, false);
    Log(name + QStringLiteral(" Folder"), chosen);
    if (TQVInterfaceData* open = feeds_[source].interface) {
        open->SetFolder(chosen);
    }
    return true;
}

void TQVEngine::ShowFeedState(TQVDataSource source, FeedState state) {
    if (mainFrame_) {
        mainFrame_->SetFeedState(source, state);
    }
}

void TQVEngine::ShowStatusText(const QString& text) {
    if (mainFrame_) {
        mainFrame_->SetStatusText(text);
    }
}

QString TQVEngine::LookupFeedAddress() {
    return TQVFeedAddressLookup::LookupFor(SharenetServices());
}

void TQVEngine::LoadUserSettings() {
    wizard_->hide();
    wizard_->setEnabled(false);
    ReadDefaults();

    for (const FeedRole& role : Roles()) {
        const TQVDataSource source = role.traits.source;
        bool& active = feeds_[source].active;
        active = IsChosen(source);
        if (!role.traits.loginGroup.isEmpty()) {
            if (mainFrame_) {
                mainFrame_->SetLoginVisible(source, active);
            }
            // A feed that logs in cannot do so without a user name; it is then not tried at all.
            active =
                active && !ReadSourceStr(source, QStringLiteral("Username"), {}, false).isEmpty();
        }
        BringUpFeed(role);
    }

    settingsLoaded_ = true;
    startupDone_ = true;
}

bool TQVEngine::IsChosen(TQVDataSource source) const {
    return TQVUserSettings::IntAsBool(ReadSourceInt(source, kEnabled, 0)) ||
           defDataSource_ == source;
}

QPointer<TQVInterfaceData> TQVEngine::CreateSharenet() {
    return new TQVInterfaceSNet(SharenetServices(), this);
}

QPointer<TQVInterfaceData> TQVEngine::CreateESignal() {
    return new TQVInterfaceESignal(ESignalServices(), this);
}

QPointer<TQVInterfaceData> TQVEngine::CreateText() {
    // Without a folder that can be read, the user is asked for one.
    if (!IsReadableFolder(DataFolder(qvdsSNText)) && !ChooseDataFolder(qvdsSNText)) {
        return nullptr;
    }
    return new TQVInterfaceText(TextServices(), this);
}

bool TQVEngine::WaitForEntitlement(const QPointer<TQVInterfaceData>& feed) {
    PumpUntil([&] { return quitting_ || !feed || feed->IsEntitled(); }, kEntitlementWaitMs);
    return feed && feed->IsEntitled();
}

QPointer<TQVInterfaceData> TQVEngine::CreateFeed(const FeedRole& role) {
    QPointer<TQVInterfaceData> created;
    // An interface whose symbol index cannot be read fails to come up; the wait that follows
    // then ends at once and the feed is reported as not initialised.
    try {
        created = (this->*role.create)();
    } catch (const std::exception& failure) {
        Log(role.traits.Name() + QStringLiteral(" Interface"),
            QStringLiteral("Not created: ") + QString::fromLocal8Bit(failure.what()));
    }
    feeds_[role.traits.source].interface = created;
    if (role.applicationWindow) {
        esWindow_ = FindTopLevelWindow(QLatin1String(role.applicationWindow));
    }
    return created;
}

void TQVEngine::BringUpFeed(const FeedRole& role) {
    const TQVDataSource source = role.traits.source;
    const QString feed = role.traits.Name();
    Feed& state = feeds_[source];
    if (!state.active) {
        Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
        return;
    }
    if (role.applicationWindow) {
        ShowFeedState(source, FeedState::Ready);
    }
    Log(feed + QStringLiteral(" Active"), QStringLiteral("Yes"));
    SetInformText(InitialisingText(feed));
    Pause(100);
    const QPointer<TQVInterfaceData> created = CreateFeed(role);
    if (role.applicationWindow) {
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
    state.active = false;
    delete state.interface.data();
    Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
    Pause(500);
    ShowFeedState(source, FeedState::Failed);
    Log(feed + QStringLiteral(" Active"), QStringLiteral("No"));
    Platform::Boxes().Show(
        MessageKind::Information,
        QStringLiteral("Quovale has been unable to initialise the interface to the ") + feed +
            QStringLiteral(". This data source has been disabled for the current session.") +
            QLatin1String(role.startFailureAdvice));
}

void TQVEngine::SetActive(TQVDataSource source, bool on) {
    if (const FeedRole* role = RoleOf(source)) {
        SwitchFeed(*role, on);
    }
}

void TQVEngine::SwitchFeed(const FeedRole& role, bool on) {
    const TQVDataSource source = role.traits.source;
    const QString feed = role.traits.Name();
    Feed& state = feeds_[source];
    if (on == state.active) {
        return;
    }
    state.active = on;
    if (!on) {
        delete state.interface.data();
        ShowFeedState(source, FeedState::Off);
        Log(feed + QStringLiteral(" Deactivated"), QStringLiteral("Yes"));
        return;
    }
    if (role.applicationWindow) {
        ShowFeedState(source, FeedState::Ready);
    }
    Log(feed + QStringLiteral(" Activated"), QStringLiteral("Yes"));
    ShowStatusText(InitialisingText(feed));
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
    ShowFeedState(source, FeedState::Failed);
    ShowStatusText(NotReceivedText(feed));
    Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
    state.active = false;
    delete state.interface.data();
    Log(feed + QLatin1String(role.failedSwitchTitle), QStringLiteral("No"));
    Platform::Boxes().Show(MessageKind::Error,
                           QStringLiteral("The ") + feed +
                               QStringLiteral(" could not be enabled as Quovale was unable to "
                                              "initialise the data interface. ") +
                               QLatin1String(role.switchFailureAdvice));
    ShowFeedState(source, FeedState::Off);
    ShowStatusText(QString());
}

void TQVEngine::SetReconnectPauses(quint32 firstMs, quint32 longestMs) {
    g_firstReconnectPauseMs = firstMs;
    g_longestReconnectPauseMs = longestMs;
}

void TQVEngine::Reconnect(TQVDataSource source) {
    if (!RoleOf(source)) {
        return;
    }
    Feed& state = feeds_[source];
    if (state.reconnecting) {
        state.lostAgain = true;  // the attempt under way has failed, or the reload was cut short
        return;
    }
    // A connection that never earned the entitlement is still being brought up, and the wait
    // for it decides what becomes of the feed.
    if (!state.interface || !state.interface->IsEntitled() || state.reconnectQueued) {
        return;
    }
    // The caller is the connection that goes: the reconnect frees it, so it runs once the
    // caller has returned.
    state.reconnectQueued = true;
    QTimer::singleShot(0, this, [this, source] {
        feeds_[source].reconnectQueued = false;
        RunReconnect(source);
    });
}

void TQVEngine::RunReconnect(TQVDataSource source) {
    Feed& state = feeds_[source];
    if (state.reconnecting || !state.interface) {
        return;
    }
    state.reconnecting = true;
    const QString feed = DataSourceName(source);
    const QPointer<TQVInterfaceData> lost = state.interface;
    // No retry limit: the loop ends when the service takes the log-in again, or when the
    // interface is freed or replaced (the feed switched off, or the program closing).
    const auto wanted = [&] { return !quitting_ && lost && state.interface == lost; };
    TQVReconnectPause pauses(g_firstReconnectPauseMs, g_longestReconnectPauseMs);
    int attempt = 0;
    while (wanted()) {
        const quint32 pause = pauses.Next();
        PumpUntil([&] { return !wanted(); }, pause);
        if (!wanted()) {
            break;
        }
        ++attempt;
        Log(feed + QStringLiteral(" Reconnect"),
            QStringLiteral("Attempt %1 after %2 s").arg(attempt).arg(pause / 1000.0));
        state.lostAgain = false;
        lost->Reconnect();
        PumpUntil([&] { return !wanted() || state.lostAgain || lost->IsEntitled(); },
                  kEntitlementWaitMs);
        if (!wanted()) {
            break;
        }
        if (state.lostAgain || !lost->IsEntitled()) {
            Log(feed + QStringLiteral(" Entitled"), QStringLiteral("No"));
            continue;
        }
        Log(feed + QStringLiteral(" Entitled"), QStringLiteral("Yes"));
        if (mainFrame_) {
            mainFrame_->ReloadCharts(source);
        }
        if (!state.lostAgain) {
            break;
        }
        // Lost again while the charts reloaded: a new round from the first pause.
        pauses.Reset();
        attempt = 0;
    }
    state.reconnecting = false;
    state.lostAgain = false;
}
