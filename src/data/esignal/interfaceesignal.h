#pragma once

#include <QString>

#include <functional>

#include "data/esignal/securityesignal.h"
#include "data/interfacedata.h"

class THooks;

// The interval string the data application takes for a bar interval: "D", "W", "M", the
// minutes of an intraday interval, and "0" for the intervals it does not support.
QString ESignalIntervalString(TQVInterval interval);

// The data interface to the desktop data application, reached through its automation object.
// Histories are loaded by the application; their handles are the application's. Bar events
// are passed on to the series data source attached to the handle.
class TQVInterfaceESignal : public TQVInterfaceData {
    Q_OBJECT
  public:
    static constexpr const char* kIndexFileName = "ESIndex.xml";

    // Loads the symbol index (a file that cannot be parsed throws std::runtime_error) and
    // connects to the data application. A failed connection is reported to the user; the
    // interface then exists but never becomes entitled.
    explicit TQVInterfaceESignal(QObject* owner);
    ~TQVInterfaceESignal() override;

    int RequestHistory(const QString& source, const QString& symbol, TQVInterval interval,
                       int bars) override;
    void ReleaseFeed(int handle) override;
    bool IsHistoryReady(int handle) override;
    int GetNumBars(int handle) override;
    void GetBar(int handle, int index, PriceBar& bar) override;
    void LoadIndex() override;
    void AttachDataSource(int handle, TQVBarListener* source) override;
    bool IsEntitled() const override { return entitledCopy_; }

    // The automation object; nullptr when it could not be created.
    THooks* Hooks() const { return hooks_; }
    const TQVSecuritiesESignal& Securities() const { return securities_; }

    // Test hook: receives every log entry the interface writes, of any level, before it goes
    // to the engine's log (which keeps only level 1). Pass an empty function to remove it.
    using LogTap = std::function<void(const QString& title, const QString& text, int level)>;
    static void SetLogTap(LogTap tap);

  private:
    void Connect();
    void HandleEntitledValid();
    void HandleBarsReceived(int handle);
    void HandleBarsChanged(int handle);
    // The automation object, or THooksError when it could not be created.
    THooks& Connected() const;
    static void Log(const QString& title, const QString& text, int level = 1);

    THooks* hooks_ = nullptr;
    TQVSecuritiesESignal securities_;
    bool entitledCopy_ = false;
};
