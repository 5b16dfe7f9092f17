#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "data/feedtable.h"
#include "scanner/scancache.h"
#include "scanner/scanpool.h"
#include "scanner/scanrow.h"

// One scan at a time of the symbols of a data source: every symbol's newest bars are loaded
// and scanned for their dominant cycles, and a row per symbol comes back in batches as the
// rows are done. The projection score of a row, which costs as many runs of the model as it
// has cut points, follows later: the rows of every symbol come first, their scores after.
//
// Loading goes through the source's data interface, on the GUI thread as the interfaces
// require: a history the interface can only serve itself is requested, read and released one
// symbol after another (a few at once while the service delivers them later), while the
// histories of a source that offers readers (files) are read by the workers side by side. The
// scans run on a pool of worker threads. Rows are kept per source, symbol, interval, bars and
// mode with what they were computed from, so a second scan recomputes only the symbols whose
// data changed. A source switched off during a scan ends it: the symbols not done are marked.
class TQVCycleScan : public QObject {
    Q_OBJECT
  public:
    // How long a history the service delivers later may take.
    static constexpr quint32 kHistoryWaitMs = 30000;

    // jobs: worker threads, at least 1.
    TQVCycleScan(TQVFeedTable& feeds, int jobs, QObject* parent = nullptr);
    // Stops the workers and waits for them.
    ~TQVCycleScan() override;

    // Starts a scan of the request's symbols; false when one is running or the source is off.
    bool Start(const TQVScanRequest& request);
    // Stops the scan: no symbol is loaded or scanned any more, the rows done are kept. Finished
    // follows once the workers have let go.
    void Cancel();
    bool Running() const { return state_ != State::Idle; }
    const TQVScanRequest& Request() const { return request_; }
    int Total() const { return static_cast<int>(symbols_.size()); }
    int Done() const { return done_; }
    // Rows whose projection score is still to come, and those whose score came.
    int Scoring() const { return scoring_; }
    int Scored() const { return scored_; }
    // Symbols of this scan whose bars were scanned anew, not taken from an earlier scan.
    int Computed() const { return computed_; }
    // Inside a call to the interface of source, which may process events before it returns.
    bool CallingInto(TQVDataSource source) const;
    int Jobs() const { return pool_->Jobs(); }
    const TQVScanCache& Cache() const { return cache_; }

  signals:
    void Started(int total);
    // Rows done since the last batch (each symbol's row comes once per scan).
    void RowsArrived(const std::vector<TQVScanRow>& rows);
    // Rows that arrived without their projection score, now with it.
    void RowsScored(const std::vector<TQVScanRow>& rows);
    void Finished(bool cancelled);

  private:
    enum class State { Idle, Running, Stopping };
    class PendingHistory;
    // A symbol's scan as a worker runs it.
    struct Job {
        int serial;
        int index;
        TQVSymbolEntry entry;
        QString key;      // in the cache
        QString version;  // of the history read; empty when unknown
        qv::TQVCycles mode;
    };
    // What a row from a worker is: all but its score, its score added, or whole.
    enum class Stage { Ranked, Scored, Whole };
    struct Result {
        int serial;
        int index;
        Stage stage;
        TQVScanRow row;
    };

    void ScheduleStep();
    // Hands out the next symbols: to the workers when the source offers readers, else one
    // request to the interface.
    void Step();
    void ReadOnWorker(int index, std::unique_ptr<TQVHistoryReader> reader);
    // On a worker: the row of the bars, from the cache when they are the ones it was made from;
    // a new row's score is left to a task of the background.
    void ScanOnWorker(TQVScanWorker& worker, const Job& job, const std::vector<PriceBar>& bars,
                      const std::stop_token& stop);
    void LoadThroughInterface(int index);
    void HistoryArrived(int handle);
    void HistoryLate(int handle);
    void TakeHistory(int handle);
    static void Release(TQVInterfaceData& data, int handle);
    void ReleasePending();
    // Queues a row for the GUI thread; any thread.
    void Push(int serial, int index, TQVScanRow row, Stage stage = Stage::Whole);
    void Drain();
    void SourceGone();
    void AwaitWorkers();
    void CheckFinished();
    void Finish(bool cancelled);

    TQVFeedTable& feeds_;
    std::unique_ptr<TQVScanPool> pool_;
    TQVScanCache cache_;
    TQVScanRequest request_;
    QPointer<TQVInterfaceData> interface_;
    QMetaObject::Connection sourceWatch_;
    std::vector<TQVSymbolEntry> symbols_;
    std::vector<bool> delivered_;
    int next_ = 0;
    int done_ = 0;
    int scoring_ = 0;
    int scored_ = 0;
    int serial_ = 0;  // of the scan, so that late calls of an earlier one are told apart
    State state_ = State::Idle;
    bool cancelled_ = false;
    bool sourceGone_ = false;
    bool inCall_ = false;
    bool stepPosted_ = false;
    std::stop_source stop_;
    std::map<int, std::unique_ptr<PendingHistory>> pending_;  // by feed handle
    QTimer awaitTimer_;
    QTimer drainTimer_;  // the next batch of rows for the GUI thread

    std::atomic<int> computed_ = 0;
    std::mutex resultsMutex_;
    std::vector<Result> results_;
    bool drainPosted_ = false;
};
