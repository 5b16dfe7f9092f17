#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "chart/barstore.h"
#include "data/barmodel.h"
#include "data/interfacedata.h"

// Moves the bars of one security from a data interface into a chart's bar store, which the
// price series and two companion series (closing-price line and volume) show: it requests the
// history, fills the store in one pass, then applies the interface's notifications - new bars
// are appended at the right and as many old ones dropped at the left, a changed newest bar is
// rewritten in place. A back-test position ends the fill at an earlier bar and holds the bars
// still.
//
// Every bar's position is counted from the oldest bar the interface holds (0, 1, 2, ...); its
// label is the bar's date-time text. Everything runs on the GUI thread; a
// notification that arrives while the source is working (from a handler that processes events,
// or a repaint) is not acted on then: the source looks at its handle again once the work is done,
// since the interfaces tell a handle at most once per RTD ms and that telling may be the last.
class TQVSeriesDataSource : public QObject, public TQVBarListener {
    Q_OBJECT
  public:
    // Receives the source's log entries: title, description, level.
    using LogSink = std::function<void(const QString&, const QString&, int)>;

    // bars: the number of bars requested and shown (the user's data-load setting).
    TQVSeriesDataSource(int bars, LogSink log, QObject* owner = nullptr);
    // Releases a feed still held, so the interface never notifies a source that is gone.
    ~TQVSeriesDataSource() override;

    // The bars the source fills; the chart's series show its views.
    TQVBarStore& Store() { return store_; }
    const TQVBarStore& Store() const { return store_; }

    TQVDataSource DataSourceType() const { return dataSourceType_; }
    TQVInterfaceData* DataInterface() const { return interface_; }
    // A different interface closes the source first.
    void SetDataInterface(TQVInterfaceData* data);
    // The security's group in the symbol index (its market, or its folder of price files),
    // passed with every history request.
    const QString& SecuritySource() const { return securitySource_; }
    void SetSecuritySource(const QString& source) { securitySource_ = source; }
    QString Symbol() const override { return symbol_; }
    // A different symbol (compared case-sensitively) or interval closes the source first.
    void SetSymbol(const QString& symbol);
    TQVInterval Interval() const { return interval_; }
    void SetInterval(TQVInterval interval);
    // Takes effect at the next fill.
    int Bars() const { return bars_; }
    void SetBars(int bars) { bars_ = bars; }
    // Position of the newest bar the interface held at the last fill or append.
    int MaxPos() const { return maxPos_; }
    // Position of the last bar shown; 0 (or below) means live. A change refills at once; a
    // position at or beyond the newest bar is reset to 0 by the fill, and another interface,
    // symbol or interval resets it too (BackTestEnded tells both).
    int BackTestPos() const { return backTestPos_; }
    void SetBackTestPos(int position);
    // Returns to live without a refill (the next fill shows the newest bars), and tells so when
    // a position was set.
    void EndBackTest();
    bool Active() const { return active_; }
    int FeedHandle() const { return feedHandle_; }
    // Bars the interface held at the last fill or append; 0 until filled.
    int LastHistory() const { return lastHistory_; }
    bool Busy() const { return busy_; }

    // Active when there is an interface, which loads the history; inactive otherwise.
    void OpenSource();
    // Releases the feed, empties the store and makes the source inactive.
    void CloseSource();

    // Notifications of the interface for a handle.
    void BarsReceived(int handle) override;
    void BarsChanged(int handle) override;

  signals:
    void OnBeforeAddBars(TQVSeriesDataSource* sender);
    void OnAfterAddBars(TQVSeriesDataSource* sender);
    void OnBeforeAddBar(TQVSeriesDataSource* sender);
    void OnAfterAddBar(TQVSeriesDataSource* sender);
    void OnBeforeChangeBar(TQVSeriesDataSource* sender);
    void OnAfterChangeBar(TQVSeriesDataSource* sender);
    // The back-test position went back to live (0).
    void BackTestEnded();

  private:
    // Requests the history and fills the series when it is ready (the activation step).
    void LoadSource();
    int NumBars() const;
    PriceBar ReadBar(int index) const;
    void Log(const QString& title, const QString& text, int level) const;

    // Clears the busy mark, and looks again at the handle when a notification came meanwhile.
    void Done();
    void Recheck();
    // Fills, or takes the new and changed bars (what a bars-changed notification asks for).
    void FollowChanges();
    void FillHistory();
    void FillBars(int count, int lastBar, int numBars);
    void AddNewBars();
    void UpdateLastBar();
    void WriteLastBar(int index, int x, const PriceBar& bar);
    // Writes a bar's values into the bar at position x.
    void RewriteBar(int x, const PriceBar& bar);
    // Closes the store's update bracket and asks for a draw.
    void EndUpdates();

    LogSink log_;
    TQVBarStore store_;
    QPointer<TQVInterfaceData> interface_;
    TQVDataSource dataSourceType_ = qvdsNone;
    QString securitySource_;
    QString symbol_;
    TQVInterval interval_ = qviDaily;
    int bars_;
    int maxPos_ = 0;
    int backTestPos_ = 0;
    bool active_ = false;
    int feedHandle_ = 0;
    int lastHistory_ = 0;
    bool busy_ = false;
    bool missed_ = false;
};
