#pragma once

#include <QObject>
#include <QString>

#include <bitset>
#include <memory>
#include <vector>

#include "data/barmodel.h"

// One entry of a service's symbol index.
struct TQVSymbolEntry {
    QString Folder;  // group in the symbol grid; the market code passed as Source
    QString Symbol;
    QString Name;
    // Why the symbol cannot be charted, once the service knows ("ABC.csv is empty"); empty
    // otherwise.
    QString Problem = {};
};

// What sets one data service apart for the windows, known before its interface exists.
struct TQVFeedTraits {
    TQVDataSource source = qvdsNone;
    // The intervals the service serves.
    std::bitset<kIntervalCount> intervals;
    // The caption of the group holding the user name and password the service logs in with;
    // empty when it needs none.
    QString loginGroup;
    // The caption of the group holding the folder the service reads its data from; empty when
    // it reads none.
    QString folderGroup = {};

    QString Name() const { return DataSourceName(source); }
    bool Serves(TQVInterval interval) const { return intervals.test(interval); }
};

// The intraday intervals, 1 to 300 minutes.
std::bitset<kIntervalCount> IntradayIntervals();

// The receiver of a history's notifications: the series data source a handle is bound to.
class TQVBarListener {
  public:
    virtual ~TQVBarListener() = default;
    // A history has arrived or bars were added.
    virtual void BarsReceived(int handle) = 0;
    // The newest bar was updated or a new bar was appended.
    virtual void BarsChanged(int handle) = 0;
    virtual QString Symbol() const = 0;
};

// A symbol's history as read apart from its interface.
struct TQVHistoryCopy {
    std::vector<PriceBar> bars;  // oldest first
    QString problem;             // why there are no bars; empty when there are
};

// Reads one symbol's history apart from its interface, on any thread, so that many histories
// can be read at once. Services whose histories are files the program only reads offer one.
class TQVHistoryReader {
  public:
    virtual ~TQVHistoryReader() = default;
    // Tells one state of the history from another without reading it (a file's size and time
    // of change); empty when it cannot be told.
    virtual QString Version() const = 0;
    virtual TQVHistoryCopy Read() const = 0;
};

// A market-data service as the charts see it. A feed handle (a positive integer, 0 meaning
// none) names one history request. GetBar index 0 is the newest bar, negative indices go back
// in time. Every operation traps its own failures, logs them and returns a neutral value.
class TQVInterfaceData : public QObject {
    Q_OBJECT
  public:
    TQVInterfaceData(TQVFeedTraits traits, QObject* owner);
    ~TQVInterfaceData() override;

    virtual int RequestHistory(const QString& source, const QString& symbol, TQVInterval interval,
                               int bars);
    virtual void ReleaseFeed(int handle);
    virtual bool IsHistoryReady(int handle);
    virtual int GetNumBars(int handle);
    virtual void GetBar(int handle, int index, PriceBar& bar);
    // Clears the index and marks it loading; subclasses then read their own file.
    virtual void LoadIndex();

    // The intervals a symbol of the index can be charted at: the service's intervals, unless the
    // service knows better for the symbol (a price file offers its own bar spacing and what can
    // be built from it).
    virtual std::bitset<kIntervalCount> SymbolIntervals(const TQVSymbolEntry& entry);

    // A reader of the newest `bars` bars of a symbol's history at interval that works apart
    // from this interface; nullptr when the history can only be requested here.
    virtual std::unique_ptr<TQVHistoryReader> HistoryReader(const QString& source,
                                                            const QString& symbol,
                                                            TQVInterval interval, int bars);

    // Why the last RequestHistory gave no history, as a sentence for the user ("ABC.csv is
    // empty"); empty when the service does not say.
    const QString& HistoryRefusal() const { return refusal_; }
    // What the user should know about a history besides its bars (rows of its file that were
    // skipped, the order its dates were read in); empty when there is nothing.
    virtual QString HistoryNote(int handle) const {
        Q_UNUSED(handle);
        return {};
    }

    // Binds the series data source that receives the handle's notifications.
    virtual void AttachDataSource(int handle, TQVBarListener* source) = 0;
    // The copy of the entitlement the engine polls while it waits for the service.
    virtual bool IsEntitled() const = 0;
    // Replaces a lost connection to the service by a new one, which has to earn the entitlement
    // again. Services without a connection of their own do nothing.
    virtual void Reconnect() {}
    // Reads the service's data from another folder from now on. Services that read no folder
    // do nothing.
    virtual void SetFolder(const QString& folder) { Q_UNUSED(folder); }

    const TQVFeedTraits& Traits() const { return traits_; }
    TQVDataSource DataSourceKind() const { return traits_.source; }
    QString DisplayName() const { return traits_.Name(); }
    bool ServesInterval(TQVInterval interval) const { return traits_.Serves(interval); }
    bool Entitled() const { return entitled_; }
    bool IndexLoading() const { return indexLoading_; }
    const std::vector<TQVSymbolEntry>& IndexEntries() const { return indexEntries_; }

  signals:
    // The index entries changed while the service runs (a new file in a folder, a file found
    // that cannot be charted).
    void IndexChanged();

  protected:
    void SetHistoryRefusal(const QString& why) { refusal_ = why; }
    // Reads a symbol index file into the index and clears IndexLoading. A missing file, or
    // one without a Securities element, gives an empty index. A file that cannot be parsed
    // throws std::runtime_error naming the file and the place of the fault.
    void LoadIndexFile(const QString& path);
    // Replaces the index by entries the subclass listed itself, and clears IndexLoading.
    void SetIndexEntries(std::vector<TQVSymbolEntry> entries);

    bool entitled_ = false;

  private:
    TQVFeedTraits traits_;
    bool indexLoading_ = false;
    std::vector<TQVSymbolEntry> indexEntries_;
    QString refusal_;
};
