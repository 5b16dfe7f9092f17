/*
 * Connects the program to the desktop data application through the automation object that
 * services_.connectHooks creates; the constructor loads the symbol index first and then connects.
 * Every call to the application goes through Connected(), which throws when there is no object,
 * and each public method catches any failure, logs it and returns a neutral result (0, false, or
 * the caller's bar unchanged). Bars-received events go straight to the data source attached to the
 * handle. Bars-changed events are checked against securities_ and handed to notifier_, which later
 * calls TellBarsChanged. AttachDataSource adds records to securities_ and ReleaseFeed removes
 * them.
 */
#include "data/esignal/interfaceesignal.h"

#include <QPointer>

#include <utility>

#include "base/platform/platform.h"
#include "data/esignal/hooks.h"

namespace {

// The application asks for histories of the newest bars up to now.
constexpr int kHistoryKind = 1;
// Passed as both start and end of every request, which with kHistoryKind asks for the newest bars
// up to now.
constexpr int kUpToNow = -1;

const QString kESData = QStringLiteral("ESData");
const QString kESHistory = QStringLiteral("ESHistory");
// Log level of the per-feed messages; the other messages use Log's default level of 1.
constexpr int kDetail = 4;

// The application reports its flags in the low byte only, so 0x100 counts as false and 0x101 as
// true.
bool LowByteSet(int value) {
    return (value & 0xFF) != 0;
}

QString NotFound(int handle) {
    return QStringLiteral("Security record for feed #%1 not found!").arg(handle);
}

QString ExceptionFinding(int handle) {
    return QStringLiteral("Exception finding security record for feed #%1").arg(handle);
}

}  // namespace

// Intervals the application has no code for map to "0"; every other interval uses the program's
// short code.
QString ESignalIntervalString(TQVInterval interval) {
    switch (interval) {
        case qviBiMonthly:
        case qviQuarterly:
        case qviAnnually:
            return QStringLiteral("0");
        default:
            return IntervalShortCode(interval);
    }
}

// notifier_ calls back into TellBarsChanged. LoadIndex runs before Connect, so an index file that
// cannot be parsed throws out of the constructor before any connection is tried.
TQVInterfaceESignal::TQVInterfaceESignal(TQVESignalServices services, QObject* owner)
    : TQVInterfaceData(FeedTraits(), owner),
      services_(std::move(services)),
      notifier_(services_.feed.rtdMs, [this](int handle) { TellBarsChanged(handle); }) {
    LoadIndex();
    Connect();
}

// Deleting the automation object here, before QObject's destructor runs, takes it out of this
// object's children, so it is not deleted a second time.
TQVInterfaceESignal::~TQVInterfaceESignal() {
    securities_.Clear();
    delete hooks_;
    hooks_ = nullptr;
    Log(kESData, QStringLiteral("Disconnected from eSignal"));
}

// Built once on the first call and shared by every instance.
const TQVFeedTraits& TQVInterfaceESignal::FeedTraits() {
    static const TQVFeedTraits traits{
        qvdsESignal, IntradayIntervals().set(qviDaily).set(qviWeekly).set(qviMonthly), {}};
    return traits;
}

void TQVInterfaceESignal::Log(const QString& title, const QString& text, int level) const {
    services_.feed.Log(title, text, level);
}

// Any failure is caught. If connectHooks threw, hooks_ stays null; if only RegisterApplication
// threw, hooks_ stays set with its signals connected, so later calls still reach it.
void TQVInterfaceESignal::Connect() {
    try {
        if (!services_.connectHooks) {
            throw THooksError("No data application to connect to");
        }
        hooks_ = services_.connectHooks(this);
        // The handlers are connected before registering, so they are in place by the time
        // registration can raise events.
        connect(hooks_, &THooks::OnBarsChanged, this,
                [this](THooks*, int handle) { HandleBarsChanged(handle); });
        connect(hooks_, &THooks::OnBarsReceived, this,
                [this](THooks*, int handle) { HandleBarsReceived(handle); });
        connect(hooks_, &THooks::OnEntitledValid, this, [this](THooks*) { HandleEntitledValid(); });
        // The first call attaches to the data application.
        hooks_->RegisterApplication(services_.applicationId);
        Log(kESData, QStringLiteral("Connected to eSignal"));
    } catch (...) {
        Platform::Boxes().Show(MessageKind::Error,
                               QStringLiteral("Error Connecting with eSignal!"));
        Log(kESData, QStringLiteral("Error connecting to eSignal"));
    }
}

THooks& TQVInterfaceESignal::Connected() const {
    if (!hooks_) {
        throw THooksError("The data application is not connected");
    }
    return *hooks_;
}

// The source name is not used. On any failure the result is 0, the same value the application
// returns for no history, so callers need only one check.
int TQVInterfaceESignal::RequestHistory(const QString&, const QString& symbol, TQVInterval interval,
                                        int bars) {
    const QString intervalString = ESignalIntervalString(interval);
    Log(kESHistory, QStringLiteral("Requesting History for ") + symbol + QStringLiteral(" (") +
                        intervalString + QStringLiteral(" mins)"));
    try {
        return Connected().RequestHistory(symbol, intervalString, kHistoryKind, bars, kUpToNow,
                                          kUpToNow);
    } catch (...) {
        Log(kESHistory, QStringLiteral("History Request Exception!"));
        Platform::Boxes().Show(MessageKind::Error,
                               QStringLiteral("Error communicating with eSignal!"));
        return 0;
    }
}

// The application is asked to release the history first. notifier_ then forgets the handle, so a
// delayed bars-changed call for it is not made. The local record is removed last.
void TQVInterfaceESignal::ReleaseFeed(int handle) {
    Log(kESData, QStringLiteral("Releasing feed #%1").arg(handle), kDetail);
    bool released = true;
    try {
        Connected().ReleaseHistory(handle);
    } catch (...) {
        released = false;
    }
    // The record goes whether or not the application let the history go.
    notifier_.Forget(handle);
    if (const TQVSecurityESignal* record = securities_.Find(handle)) {
        // The symbol is read before Remove, which deletes the record; it is empty when no data
        // source is attached.
        const QString symbol = record->DataSource ? record->DataSource->Symbol() : QString();
        Log(kESData,
            QStringLiteral("Released feed for %1 (feed #%2)").arg(symbol, QString::number(handle)),
            kDetail);
        securities_.Remove(handle);
    } else {
        Log(kESData, NotFound(handle), kDetail);
    }
    // A failed release is reported here rather than thrown: the callers are closing charts
    // and event handlers, where an escaping failure would end the program.
    if (!released) {
        Log(kESData, QStringLiteral("Release Feed Exception for feed #%1").arg(handle));
    }
}

// A failing call reads as "not ready", so a caller that polls simply keeps waiting.
bool TQVInterfaceESignal::IsHistoryReady(int handle) {
    try {
        const bool ready = LowByteSet(Connected().IsHistoryReady(handle));
        if (ready) {
            Log(kESHistory, QStringLiteral("History Ready"));
        }
        return ready;
    } catch (...) {
        Log(kESHistory, QStringLiteral("History Ready Exception for feed #%1").arg(handle));
        return false;
    }
}

// A failing call reads as an empty history.
int TQVInterfaceESignal::GetNumBars(int handle) {
    try {
        return Connected().GetBarCount(handle);
    } catch (...) {
        Log(kESData, QStringLiteral("Get Num Bars Exception for feed #%1").arg(handle));
        return 0;
    }
}

void TQVInterfaceESignal::GetBar(int handle, int index, PriceBar& bar) {
    // Read into a copy so that a call failing half-way leaves the caller's record as it was.
    PriceBar fetched = bar;
    try {
        Connected().GetBar(handle, index, fetched);
        bar = fetched;
    } catch (...) {
        Log(kESData, QStringLiteral("Get Bar Exception"));
    }
}

void TQVInterfaceESignal::LoadIndex() {
    TQVInterfaceData::LoadIndex();
    // Without a data folder there is no index.
    const QString& folder = services_.feed.dataPath;
    // For example, the data folder "C:/Data" gives "C:/Data/ESIndex.xml"; an empty folder passes
    // an empty path.
    LoadIndexFile(folder.isEmpty() ? QString()
                                   : folder + QLatin1Char('/') + QLatin1String(kIndexFileName));
}

// An existing record is reused, so attaching twice replaces the data source instead of adding a
// second record for the handle.
void TQVInterfaceESignal::AttachDataSource(int handle, TQVBarListener* source) {
    TQVSecurityESignal* record = securities_.Find(handle);
    if (!record) {
        record = &securities_.Add(handle);
    }
    record->DataSource = source;
}

// Runs when the application signals that entitlements are known. IsEntitled reads entitledCopy_,
// which changes only when the query succeeds.
void TQVInterfaceESignal::HandleEntitledValid() {
    try {
        entitled_ = LowByteSet(Connected().GetIsEntitled());
        entitledCopy_ = entitled_;
    } catch (...) {
        entitled_ = false;
    }
    // When entitled, the user sees nothing.
    if (entitled_) {
        return;
    }
    QString error;
    try {
        error = Connected().GetLastError();
    } catch (...) {
        // Without the application's reason the refusal is reported as a connection error.
    }
    // For example, a last error that contains "entitlements have not arrived" shows "Connection
    // Timed Out..."; any other text, or none, shows "Connection Error...".
    const QString reason = error.contains(QLatin1String("entitlements have not arrived"))
                               ? QStringLiteral("Connection Timed Out...")
                               : QStringLiteral("Connection Error...");
    Platform::Boxes().Show(
        MessageKind::Plain,
        QStringLiteral("Could not establish connection with eSignal server! ") + reason);
}

// The feed is marked active before the handle is looked up, so even an unknown handle counts as
// activity.
void TQVInterfaceESignal::HandleBarsReceived(int handle) {
    Log(kESData, QStringLiteral("Bars Received"), kDetail);
    services_.feed.SetState(FeedState::Activity);
    // The data source may free this interface and then fail.
    const QPointer<TQVInterfaceESignal> self(this);
    try {
        const TQVSecurityESignal* record = securities_.Find(handle);
        if (!record) {
            Log(QStringLiteral("ESData BarsReceived"), NotFound(handle), kDetail);
            return;
        }
        // The data source may release the handle while it fills: the record is not touched
        // after the call.
        if (TQVBarListener* source = record->DataSource) {
            source->BarsReceived(handle);
        }
    } catch (...) {
        // Log reads this object's services_, so it is only called while the QPointer shows the
        // interface still exists.
        if (self) {
            Log(QStringLiteral("ESData BarsReceived"), ExceptionFinding(handle), kDetail);
        }
    }
}

// Unknown handles are dropped here. For known ones, notifier_ merges repeated changes and calls
// TellBarsChanged at most once per RTD interval for each handle.
void TQVInterfaceESignal::HandleBarsChanged(int handle) {
    if (!securities_.Find(handle)) {
        Log(QStringLiteral("ESData BarsChanged"), NotFound(handle), kDetail);
        return;
    }
    notifier_.Changed(handle);
}

// Unlike HandleBarsReceived, activity is set only when the handle still has a record at the time
// of telling.
void TQVInterfaceESignal::TellBarsChanged(int handle) {
    const QPointer<TQVInterfaceESignal> self(this);
    try {
        // The record may have gone while the telling waited.
        const TQVSecurityESignal* record = securities_.Find(handle);
        if (!record) {
            return;
        }
        services_.feed.SetState(FeedState::Activity);
        if (TQVBarListener* source = record->DataSource) {
            source->BarsChanged(handle);
        }
    } catch (...) {
        if (self) {
            Log(QStringLiteral("ESData BarsChanged"), ExceptionFinding(handle), kDetail);
        }
    }
}
