#include "data/esignal/interfaceesignal.h"

#include "app/engine.h"
#include "app/mainframe.h"
#include "base/platform/platform.h"
#include "data/esignal/hooks.h"

namespace {

// The application asks for histories of the newest bars up to now.
constexpr int kHistoryKind = 1;
constexpr int kUpToNow = -1;

const QString kESData = QStringLiteral("ESData");
const QString kESHistory = QStringLiteral("ESHistory");
constexpr int kDetail = 4;

TQVInterfaceESignal::LogTap& Tap() {
    static TQVInterfaceESignal::LogTap tap;
    return tap;
}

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

TQVInterfaceESignal::TQVInterfaceESignal(QObject* owner) : TQVInterfaceData(qvdsESignal, owner) {
    LoadIndex();
    Connect();
}

TQVInterfaceESignal::~TQVInterfaceESignal() {
    securities_.Clear();
    delete hooks_;
    hooks_ = nullptr;
    Log(kESData, QStringLiteral("Disconnected from eSignal"));
}

void TQVInterfaceESignal::SetLogTap(LogTap tap) {
    Tap() = std::move(tap);
}

void TQVInterfaceESignal::Log(const QString& title, const QString& text, int level) {
    if (Tap()) {
        Tap()(title, text, level);
    }
    QVLog(title, text, level);
}

void TQVInterfaceESignal::Connect() {
    try {
        hooks_ = CreateHooks(this);
        connect(hooks_, &THooks::OnBarsChanged, this,
                [this](THooks*, int handle) { HandleBarsChanged(handle); });
        connect(hooks_, &THooks::OnBarsReceived, this,
                [this](THooks*, int handle) { HandleBarsReceived(handle); });
        connect(hooks_, &THooks::OnEntitledValid, this, [this](THooks*) { HandleEntitledValid(); });
        // The first call attaches to the data application.
        hooks_->RegisterApplication(QVEngine() ? QVEngine()->Vendor().ESignalAppId : QString());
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

void TQVInterfaceESignal::ReleaseFeed(int handle) {
    Log(kESData, QStringLiteral("Releasing feed #%1").arg(handle), kDetail);
    bool released = true;
    try {
        Connected().ReleaseHistory(handle);
    } catch (...) {
        released = false;
    }
    // The record goes whether or not the application let the history go.
    if (const TQVSecurityESignal* record = securities_.Find(handle)) {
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

bool TQVInterfaceESignal::IsHistoryReady(int handle) {
    try {
        const bool ready = LowByteSet(Connected().IsHistoryReady(handle));
        if (ready) {
            Log(kESHistory, QStringLiteral("History Ready"));
        }
        return ready;
    } catch (...) {
        return false;
    }
}

int TQVInterfaceESignal::GetNumBars(int handle) {
    try {
        return Connected().GetBarCount(handle);
    } catch (...) {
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
    // Without an engine there is no data folder, and so no index.
    LoadIndexFile(QVEngine()
                      ? QVEngine()->DataPath() + QLatin1Char('/') + QLatin1String(kIndexFileName)
                      : QString());
}

void TQVInterfaceESignal::AttachDataSource(int handle, TQVBarListener* source) {
    TQVSecurityESignal* record = securities_.Find(handle);
    if (!record) {
        const int rtd = QVEngine() ? QVEngine()->RTDValue() : 0;
        record = &securities_.Add(handle, static_cast<quint32>(qMax(0, rtd)));
    }
    record->DataSource = source;
}

void TQVInterfaceESignal::HandleEntitledValid() {
    try {
        entitled_ = LowByteSet(Connected().GetIsEntitled());
        entitledCopy_ = entitled_;
    } catch (...) {
        entitled_ = false;
    }
    if (entitled_) {
        return;
    }
    QString error;
    try {
        error = Connected().GetLastError();
    } catch (...) {
        // Without the application's reason the refusal is reported as a connection error.
    }
    const QString reason = error.contains(QLatin1String("entitlements have not arrived"))
                               ? QStringLiteral("Connection Timed Out...")
                               : QStringLiteral("Connection Error...");
    Platform::Boxes().Show(
        MessageKind::Plain,
        QStringLiteral("Could not establish connection with eSignal server! ") + reason);
}

void TQVInterfaceESignal::HandleBarsReceived(int handle) {
    Log(kESData, QStringLiteral("Bars Received"), kDetail);
    MainFrame::SetESState(FeedState::Activity);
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
        Log(QStringLiteral("ESData BarsReceived"), ExceptionFinding(handle), kDetail);
    }
}

void TQVInterfaceESignal::HandleBarsChanged(int handle) {
    try {
        TQVSecurityESignal* record = securities_.Find(handle);
        if (!record) {
            Log(QStringLiteral("ESData BarsChanged"), NotFound(handle), kDetail);
            return;
        }
        if (!record->Throttle.Pass(Platform::Clock().Ticks())) {
            return;
        }
        MainFrame::SetESState(FeedState::Activity);
        if (TQVBarListener* source = record->DataSource) {
            source->BarsChanged(handle);
        }
    } catch (...) {
        Log(QStringLiteral("ESData BarsChanged"), ExceptionFinding(handle), kDetail);
    }
}
