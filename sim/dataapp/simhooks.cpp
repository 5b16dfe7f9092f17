/*
 * Answers the data application's calls from the market model. Chosen calls can be recorded or made
 * to fail, and entitlement and history readiness arrive after set delays. Options come from one
 * process-wide TQVSimHooksOptions; CreateHooks copies it into each hooks object, and
 * TQVScopedSimHooksOptions swaps it for a scope. Every call passes Enter first, and
 * RegisterApplication must come before all others. RequestHistory builds a TQVSimHistory at once,
 * but the history becomes ready only when ServePending finds its delay has elapsed, which then
 * emits OnBarsReceived. The live timer drives StreamNow, which updates ready histories and emits
 * OnBarsChanged.
 */
#include "dataapp/simhooks.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

#include "base/platform/platform.h"
#include "data/esignal/interfaceesignal.h"

namespace {

// The most bars of one history, by kind: fifty years of weeks and months.
int MostBars(market::BarKind kind) {
    // RequestHistory clips the requested count to this. For example, 5000 weekly bars become 2600
    // (50 × 52), and monthly bars stop at 600 (50 × 12).
    switch (kind) {
        case market::BarKind::Weekly:
            return 2600;
        case market::BarKind::Monthly:
            return 600;
        case market::BarKind::Minutes:
        case market::BarKind::Daily:
            break;
    }
    return 20000;
}

// These names appear in the recorded calls and in the messages of failed calls.
const char* CallName(THooksCall call) {
    switch (call) {
        case THooksCall::GetIsEntitled:
            return "GetIsEntitled";
        case THooksCall::GetBarCount:
            return "GetBarCount";
        case THooksCall::GetBar:
            return "GetBar";
        case THooksCall::RequestHistory:
            return "RequestHistory";
        case THooksCall::ReleaseHistory:
            return "ReleaseHistory";
        case THooksCall::IsHistoryReady:
            return "IsHistoryReady";
        case THooksCall::RegisterApplication:
            return "RegisterApplication";
        case THooksCall::GetLastError:
            return "GetLastError";
    }
    return "";
}

bool IsApplicationId(const QString& text) {
    // Only exactly 32 uppercase hexadecimal digits match; lowercase digits are refused.
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-F]{32}$"));
    return pattern.match(text).hasMatch();
}

}  // namespace

TQVSimHooksOptions& SimHooksOptions() {
    // Built on first use and shared by the whole process.
    static TQVSimHooksOptions options;
    return options;
}

TQVScopedSimHooksOptions::TQVScopedSimHooksOptions(TQVSimHooksOptions options)
    : saved_(std::exchange(SimHooksOptions(), std::move(options))) {}

TQVScopedSimHooksOptions::~TQVScopedSimHooksOptions() {
    SimHooksOptions() = std::move(saved_);
}

THooks* CreateHooks(QObject* owner, bool installed) {
    const TQVSimHooksOptions& options = SimHooksOptions();
    // When present is set, it decides and the caller's installed flag is ignored.
    if (!options.present.value_or(installed)) {
        throw THooksError("The data application is not installed");
    }
    return new TQVSimHooks(options, owner);
}

TQVSimHooks::TQVSimHooks(TQVSimHooksOptions options, QObject* owner)
    : THooks(owner), options_(std::move(options)), model_(options_.marketSeed) {
    // The timer starts only once RegisterApplication succeeds with a positive live interval.
    connect(&live_, &QTimer::timeout, this, &TQVSimHooks::StreamNow);
}

TQVSimHooks::~TQVSimHooks() = default;

TQVSimHooks* TQVSimHooks::Of(TQVInterfaceData* data) {
    const auto* eSignal = qobject_cast<TQVInterfaceESignal*>(data);
    // Returns null unless the data interface is the eSignal one and its hooks are of this class.
    return eSignal ? qobject_cast<TQVSimHooks*>(eSignal->Hooks()) : nullptr;
}

std::vector<int> TQVSimHooks::Handles() const {
    // The handles are copied out so that StreamNow can walk them while a handler releases
    // histories.
    std::vector<int> handles;
    for (const auto& [handle, held] : histories_) {
        handles.push_back(handle);
    }
    return handles;
}

void TQVSimHooks::Enter(THooksCall call, const QString& text) {
    // The call is recorded before either check, so failed and refused calls appear in the record
    // too.
    if (options_.recordCalls) {
        calls_.append(QLatin1String(CallName(call)) + QLatin1Char('(') + text + QLatin1Char(')'));
    }
    if (options_.failingCalls.count(call)) {
        throw THooksError(std::string(CallName(call)) + " failed");
    }
    if (!registered_ && call != THooksCall::RegisterApplication) {
        throw THooksError("Not connected to the data application");
    }
}

void TQVSimHooks::RegisterApplication(const QString& applicationId) {
    Enter(THooksCall::RegisterApplication, applicationId);
    // A refused identifier leaves the hooks unregistered, so every later call except
    // RegisterApplication keeps throwing.
    if (!IsApplicationId(applicationId)) {
        throw THooksError("The application identifier is not recognised");
    }
    registered_ = true;
    if (options_.confirmEntitlement) {
        // Handle 0 in the pending list stands for the entitlement notice.
        Schedule(options_.entitlementDelayMs, 0);
    }
    if (options_.liveIntervalMs > 0) {
        live_.start(options_.liveIntervalMs);
    }
}

int TQVSimHooks::GetIsEntitled() {
    Enter(THooksCall::GetIsEntitled, {});
    return options_.entitled ? 1 : 0;
}

QString TQVSimHooks::GetLastError() {
    Enter(THooksCall::GetLastError, {});
    // The configured error is reported only while not entitled.
    return options_.entitled ? QString() : options_.lastError;
}

int TQVSimHooks::RequestHistory(const QString& symbol, const QString& interval, int kind, int bars,
                                int start, int end) {
    Enter(THooksCall::RequestHistory,
          QStringList{symbol, interval, QString::number(kind), QString::number(bars),
                      QString::number(start), QString::number(end)}
              .join(QLatin1Char(',')));
    // Only the newest bars up to now are served.
    if (kind != 1 || start != -1 || end != -1) {
        throw THooksError("Unsupported history request");
    }
    // Unknown symbols and intervals have no history.
    const std::optional<TQVSimInterval> parsed = ParseSimInterval(interval);
    const market::Instrument* instrument = model_.FindSymbol(symbol.toStdString());
    // Unknown symbols or intervals, a missing entitlement, or a non-positive count all return 0
    // and schedule nothing.
    if (!options_.entitled || !parsed || !instrument || bars <= 0) {
        return 0;
    }
    const int handle = nextHandle_++;
    // The bars are taken now, at MarketTime, but the bar calls treat the history as absent until
    // its delay elapses.
    histories_[handle].history = std::make_unique<TQVSimHistory>(
        model_, *instrument, *parsed, std::min(bars, MostBars(parsed->kind)), MarketTime());
    Schedule(options_.historyDelayMs, handle);
    return handle;
}

void TQVSimHooks::ReleaseHistory(int handle) {
    Enter(THooksCall::ReleaseHistory, QString::number(handle));
    // Erasing an unknown handle does nothing. A pending item for a released handle is later
    // skipped by ServePending.
    histories_.erase(handle);
}

int TQVSimHooks::IsHistoryReady(int handle) {
    Enter(THooksCall::IsHistoryReady, QString::number(handle));
    return Ready(handle) ? 1 : 0;
}

int TQVSimHooks::GetBarCount(int handle) {
    Enter(THooksCall::GetBarCount, QString::number(handle));
    const Held* held = Ready(handle);
    return held ? static_cast<int>(held->history->Bars().size()) : 0;
}

void TQVSimHooks::GetBar(int handle, int index, PriceBar& bar) {
    Enter(THooksCall::GetBar, QStringLiteral("%1,%2").arg(handle).arg(index));
    bar = PriceBar{};
    const Held* held = Ready(handle);
    if (!held) {
        return;
    }
    const std::vector<PriceBar>& bars = held->history->Bars();
    // Index 0 is the newest bar and negative indexes count back. For example, with 10 bars, index
    // -3 gives position 6. A positive index, or one past the oldest bar, leaves the bar zeroed.
    const qint64 position = static_cast<qint64>(bars.size()) - 1 + index;
    if (index <= 0 && position >= 0) {
        bar = bars[static_cast<size_t>(position)];
    }
}

const TQVSimHooks::Held* TQVSimHooks::Ready(int handle) const {
    const auto found = histories_.find(handle);
    return found != histories_.end() && found->second.ready ? &found->second : nullptr;
}

QDateTime TQVSimHooks::MarketTime() const {
    // A marketTime function lets the caller set the clock; without one, the wall clock is used.
    return options_.marketTime ? options_.marketTime() : QDateTime::currentDateTime();
}

void TQVSimHooks::Schedule(quint32 delay, int handle) {
    pending_.push_back({Platform::Clock().Ticks(), delay, handle});
    WakeForNext();
}

void TQVSimHooks::WakeForNext() {
    if (pending_.empty()) {
        return;
    }
    const quint32 now = Platform::Clock().Ticks();
    // Ticks wrap, so due times are compared by their distance from now.
    const auto remaining = [now](quint32 tick) { return static_cast<qint32>(tick - now); };
    quint32 next = pending_.front().since + pending_.front().delay;
    for (const Pending& item : pending_) {
        if (remaining(item.since + item.delay) < remaining(next)) {
            next = item.since + item.delay;
        }
    }
    // When a wake-up is already due no later than the next item, no second one is armed.
    if (wakeAt_ && remaining(*wakeAt_) <= remaining(next)) {
        return;  // an earlier wake-up is on its way and arranges the next one
    }
    wakeAt_ = next;
    Platform::Clock().CallAt(next, this, [this, next] {
        // Only the latest armed wake-up clears wakeAt_, so an earlier callback firing cannot drop
        // a later one.
        if (wakeAt_ == next) {
            wakeAt_.reset();
        }
        ServePending();
    });
}

void TQVSimHooks::ServePending() {
    const quint32 now = Platform::Clock().Ticks();
    std::vector<Pending> due;
    // Due items move to the end in their scheduling order. The unsigned difference survives
    // wrapping: with since 100 and delay 50, an item is not due at tick 149 but is due at 150.
    const auto notDue =
        std::stable_partition(pending_.begin(), pending_.end(),
                              [now](const Pending& item) { return now - item.since < item.delay; });
    due.assign(notDue, pending_.end());
    pending_.erase(notDue, pending_.end());
    // The wake-up for the remaining items is arranged before any signal is emitted.
    WakeForNext();
    // A handler may pump messages, release histories or end this object.
    const QPointer<TQVSimHooks> self(this);
    for (const Pending& item : due) {
        if (!self) {
            return;
        }
        // Handle 0 is the entitlement notice and has no history.
        if (item.handle == 0) {
            emit OnEntitledValid(this);
            continue;
        }
        const auto found = histories_.find(item.handle);
        if (found != histories_.end()) {
            found->second.ready = true;
            emit OnBarsReceived(this, item.handle);
        }
    }
}

void TQVSimHooks::RaiseEntitledValid() {
    emit OnEntitledValid(this);
}

void TQVSimHooks::StreamNow() {
    // Only ready histories are streamed, and a signal goes out only when Update reports a changed
    // bar.
    const QDateTime now = MarketTime();
    const QPointer<TQVSimHooks> self(this);
    for (const int handle : Handles()) {
        if (!self) {
            return;
        }
        const auto found = histories_.find(handle);
        if (found != histories_.end() && found->second.ready &&
            found->second.history->Update(now)) {
            emit OnBarsChanged(this, handle);
        }
    }
}
