#pragma once

#include <QString>

#include <functional>

#include "data/esignal/securityesignal.h"
#include "data/feedservices.h"
#include "data/interfacedata.h"
#include "data/notifycoalescer.h"

class QObject;
class THooks;

// What the interface to the desktop data application works with.
struct TQVESignalServices {
    TQVFeedServices feed;
    // The identifier the program registers with at the data application.
    QString applicationId;
    // Connects to the application's automation object, owned by owner; throws THooksError when
    // that cannot be done.
    std::function<THooks*(QObject* owner)> connectHooks;
};

// The interval string the data application takes for a bar interval: "D", "W", "M", the
// minutes of an intraday interval, and "0" for the intervals it does not support.
QString ESignalIntervalString(TQVInterval interval);

// The data interface to the desktop data application, reached through its automation object.
// Histories are loaded by the application; their handles are the application's. Bar events
// are passed on to the series data source attached to the handle, bars-changed events at most
// once per RTD ms for each handle (the bars themselves are the application's, so none is lost).
class TQVInterfaceESignal : public TQVInterfaceData {
    Q_OBJECT
  public:
    static constexpr const char* kIndexFileName = "ESIndex.xml";

    // Loads the symbol index from the data folder (a file that cannot be parsed throws
    // std::runtime_error) and connects to the data application. A failed connection is reported
    // to the user; the interface then exists but never becomes entitled.
    TQVInterfaceESignal(TQVESignalServices services, QObject* owner);
    ~TQVInterfaceESignal() override;

    // The data application serves daily, weekly and monthly bars and the intraday intervals.
    static const TQVFeedTraits& FeedTraits();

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

  private:
    void Connect();
    void HandleEntitledValid();
    void HandleBarsReceived(int handle);
    void HandleBarsChanged(int handle);
    void TellBarsChanged(int handle);
    // The automation object, or THooksError when it could not be created.
    THooks& Connected() const;
    void Log(const QString& title, const QString& text, int level = 1) const;

    TQVESignalServices services_;
    THooks* hooks_ = nullptr;
    TQVSecuritiesESignal securities_;
    TQVNotifyCoalescer notifier_;
    bool entitledCopy_ = false;
};
