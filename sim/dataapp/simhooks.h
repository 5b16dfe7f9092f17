#pragma once

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "data/esignal/hooks.h"
#include "dataapp/simhistory.h"

class TQVInterfaceData;

// The calls of the automation object, for making them fail on purpose.
enum class THooksCall {
    GetIsEntitled,
    GetBarCount,
    GetBar,
    RequestHistory,
    ReleaseHistory,
    IsHistoryReady,
    RegisterApplication,
    GetLastError,
};

// How the stand-in data application behaves. Each stand-in copies the process-wide options
// (SimHooksOptions) when it is created and keeps its own copy, which Options() changes.
struct TQVSimHooksOptions {
    // Whether the application is installed; unset follows what CreateHooks is told.
    std::optional<bool> present;
    // The entitlement query's answer, and the last error text the application reports.
    bool entitled = true;
    QString lastError;
    // Raise OnEntitledValid on its own this long after registration; when false it is raised
    // only by RaiseEntitledValid().
    bool confirmEntitlement = true;
    quint32 entitlementDelayMs = 300;
    // A requested history completes (OnBarsReceived) this long after the request.
    quint32 historyDelayMs = 150;
    // Period of the live bar updates on a real-time timer; 0 switches the timer off
    // (StreamNow still updates on demand).
    int liveIntervalMs = 1000;
    // These calls fail with THooksError.
    std::set<THooksCall> failingCalls;
    // The market's clock; the local time now when empty.
    std::function<QDateTime()> marketTime;
    // The seed of the synthetic market (the line-feed simulator's market with the same seed
    // moves the same way).
    uint64_t marketSeed = 1;
    // Keep a record of every call (Calls()); off, as a running program makes calls without end.
    bool recordCalls = false;
};

// The options the next stand-ins are created with.
TQVSimHooksOptions& SimHooksOptions();

// Connects to the desktop data application's automation object, owned by owner. The
// application cannot run on this platform, so this is its in-process stand-in, created with
// SimHooksOptions(). Fails with THooksError when the application is not installed: installed
// says whether it is, unless the options say otherwise.
THooks* CreateHooks(QObject* owner, bool installed);

// Replaces the process-wide options for its lifetime and restores them afterwards.
class TQVScopedSimHooksOptions {
  public:
    explicit TQVScopedSimHooksOptions(TQVSimHooksOptions options);
    ~TQVScopedSimHooksOptions();
    TQVScopedSimHooksOptions(const TQVScopedSimHooksOptions&) = delete;
    TQVScopedSimHooksOptions& operator=(const TQVScopedSimHooksOptions&) = delete;

  private:
    TQVSimHooksOptions saved_;
};

// The in-process stand-in of the desktop data application behind its automation object. It
// serves histories of the synthetic market's instruments (by symbol) for the daily, weekly,
// monthly and twelve minute intervals, completes each request after a short delay, keeps the
// complete histories live, and confirms the entitlement after a short delay. Delays run on the
// platform tick clock, so a test's fake clock drives them; the stand-in wakes when the next one
// is due.
class TQVSimHooks : public THooks {
    Q_OBJECT
  public:
    TQVSimHooks(TQVSimHooksOptions options, QObject* owner);
    ~TQVSimHooks() override;

    int GetIsEntitled() override;
    int GetBarCount(int handle) override;
    void GetBar(int handle, int index, PriceBar& bar) override;
    int RequestHistory(const QString& symbol, const QString& interval, int kind, int bars,
                       int start, int end) override;
    void ReleaseHistory(int handle) override;
    int IsHistoryReady(int handle) override;
    void RegisterApplication(const QString& applicationId) override;
    QString GetLastError() override;

    // The stand-in behind a data interface, or nullptr (another interface, or none created).
    static TQVSimHooks* Of(TQVInterfaceData* data);

    TQVSimHooksOptions& Options() { return options_; }
    // Raises OnEntitledValid now; the entitlement query answers Options().entitled.
    void RaiseEntitledValid();
    // Brings every complete history up to the market's time and raises OnBarsChanged for each
    // one whose bars changed.
    void StreamNow();
    // Every call made, in order, written as "Name(arg,arg,...)"; empty unless the options ask
    // for the record.
    const QStringList& Calls() const { return calls_; }
    // The handles of the histories held, complete or not.
    std::vector<int> Handles() const;

  private:
    struct Held {
        std::unique_ptr<TQVSimHistory> history;
        bool ready = false;
    };
    struct Pending {
        quint32 since;
        quint32 delay;
        int handle;  // 0 for the entitlement
    };

    void Enter(THooksCall call, const QString& text);
    void Schedule(quint32 delay, int handle);
    // Asks the clock to wake the stand-in when the earliest pending item is due.
    void WakeForNext();
    void ServePending();
    QDateTime MarketTime() const;
    const Held* Ready(int handle) const;

    TQVSimHooksOptions options_;
    market::MarketModel model_;
    bool registered_ = false;
    int nextHandle_ = 1;
    std::map<int, Held> histories_;
    std::vector<Pending> pending_;
    // The tick of the wake-up asked for, when one is outstanding.
    std::optional<quint32> wakeAt_;
    QTimer live_;
    QStringList calls_;
};
