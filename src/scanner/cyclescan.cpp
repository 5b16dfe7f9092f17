/*
 * Runs one scan at a time from the GUI thread. Start resets the per-scan state and bumps serial_,
 * and Step hands symbols out in 20 ms slices: to pool workers when the source offers readers, else
 * one interface request at a time. Interface histories wait in pending_ until they arrive or time
 * out. Workers reach the GUI thread only through Push, and Drain drops rows of an older serial,
 * counts each symbol once and emits batches. Cancel and a vanished source move the scan to
 * Stopping, which AwaitWorkers polls until the pool is idle before Finish.
 */
#include "scanner/cyclescan.h"

#include <QElapsedTimer>

#include <exception>
#include <utility>

#include "base/platform/platform.h"

namespace {

// The longest stretch the GUI thread spends handing out symbols before it serves events.
constexpr int kSliceMs = 20;
// Histories that the service delivers later, asked for at the same time.
constexpr size_t kHistoriesInFlight = 4;
// How often a scan that stops looks whether its workers have let go.
constexpr int kAwaitMs = 5;
// How long rows from the workers gather before they go to the GUI thread in one batch: a
// sorted table takes a batch in about the time it takes one row.
constexpr int kDrainMs = 100;

// Copies the close of each bar in order, so the scanner and the fingerprint work on a plain array
// of doubles.
std::vector<double> ClosesOf(const std::vector<PriceBar>& bars) {
    std::vector<double> closes;
    closes.reserve(bars.size());
    for (const PriceBar& bar : bars) {
        const double close = bar.Close;  // bars are packed: no reference to the field
        closes.push_back(close);
    }
    return closes;
}

// The prefix every load failure shares, as in "Not loaded: no bars".
QString NotLoaded(const QString& why) {
    return QStringLiteral("Not loaded: ") + why;
}

}  // namespace

// The receiver of one requested history's notifications. The history is taken once the
// interface's handler has returned, since the handler may still use the handle's record.
class TQVCycleScan::PendingHistory : public TQVBarListener {
  public:
    // Keeps the scan's serial at creation, so its notifications do nothing once a later scan has
    // started.
    PendingHistory(TQVCycleScan& scan, int index, int handle)
        : scan_(scan), index_(index), handle_(handle), serial_(scan.serial_) {}

    int Index() const { return index_; }
    void BarsReceived(int) override { Arrived(); }
    void BarsChanged(int) override { Arrived(); }
    QString Symbol() const override { return scan_.symbols_[index_].Symbol; }

  private:
    // Both notifications only post a zero-delay call, so HistoryArrived runs after the interface's
    // handler has returned. The call copies the scan pointer, handle and serial rather than this,
    // because the PendingHistory may be erased from pending_ before it runs.
    void Arrived() {
        QTimer::singleShot(0, &scan_, [scan = &scan_, handle = handle_, serial = serial_] {
            if (serial == scan->serial_) {
                scan->HistoryArrived(handle);
            }
        });
    }

    TQVCycleScan& scan_;
    int index_;
    int handle_;
    int serial_;
};

// awaitTimer_ repeats every 5 ms while stopping, and drainTimer_ fires once, 100 ms after the
// first row of a batch is queued.
TQVCycleScan::TQVCycleScan(TQVFeedTable& feeds, int jobs, QObject* parent)
    : QObject(parent), feeds_(feeds), pool_(std::make_unique<TQVScanPool>(jobs)) {
    awaitTimer_.setInterval(kAwaitMs);
    connect(&awaitTimer_, &QTimer::timeout, this, &TQVCycleScan::AwaitWorkers);
    drainTimer_.setSingleShot(true);
    drainTimer_.setInterval(kDrainMs);
    connect(&drainTimer_, &QTimer::timeout, this, &TQVCycleScan::Drain);
}

TQVCycleScan::~TQVCycleScan() {
    // Running tasks check this token, so scans and scores in progress end early.
    stop_.request_stop();
    // The workers use the cache and the results: they go first.
    pool_.reset();
    // The feed handles still waiting are handed back to the interface, if it still exists.
    ReleasePending();
}

bool TQVCycleScan::Start(const TQVScanRequest& request) {
    TQVInterfaceData* data = feeds_.Interface(request.source);
    // Refused while a scan is running or stopping, and for a source without an interface or
    // switched off.
    if (state_ != State::Idle || data == nullptr || !feeds_.Active(request.source)) {
        return false;
    }
    request_ = request;
    interface_ = data;
    symbols_ = ScanSymbols(data->IndexEntries(), request);
    // One flag per symbol, so a symbol counts once in done_ however many rows reach Drain for it.
    delivered_.assign(symbols_.size(), false);
    next_ = 0;
    done_ = 0;
    scoring_ = 0;
    scored_ = 0;
    computed_ = 0;
    // The new serial makes queued rows, posted arrivals and late timers of any earlier scan fall
    // through.
    ++serial_;
    cancelled_ = false;
    sourceGone_ = false;
    // A fresh stop_source, because the old one may be stopped and the tokens of old tasks still
    // point to it.
    stop_ = std::stop_source();
    state_ = State::Running;
    // The interface's deletion during the scan calls SourceGone; Finish disconnects this.
    sourceWatch_ = connect(data, &QObject::destroyed, this, &TQVCycleScan::SourceGone);
    emit Started(Total());
    ScheduleStep();
    return true;
}

// Only a running scan is cancelled; a call while stopping does nothing.
void TQVCycleScan::Cancel() {
    if (state_ != State::Running) {
        return;
    }
    cancelled_ = true;
    state_ = State::Stopping;
    stop_.request_stop();
    pool_->DropQueued();
    ReleasePending();
    awaitTimer_.start();
    // Tried at once, so a pool that is already idle finishes without waiting for the timer.
    AwaitWorkers();
}

// True only while RequestHistory runs for this scan's source.
bool TQVCycleScan::CallingInto(TQVDataSource source) const {
    return inCall_ && request_.source == source;
}

void TQVCycleScan::ScheduleStep() {
    // At most one Step is posted at a time, so repeated requests from arrivals, timeouts and Step
    // itself fold into one.
    if (stepPosted_) {
        return;
    }
    stepPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        stepPosted_ = false;
        Step();
    });
}

void TQVCycleScan::Step() {
    // inCall_ means an event loop inside RequestHistory is running; stepping now would start a
    // second request in the middle of the first.
    if (state_ != State::Running || inCall_) {
        return;
    }
    // Tells whether the scan object itself was deleted during an interface call.
    const QPointer<TQVCycleScan> self(this);
    QElapsedTimer slice;
    slice.start();
    // Each pass hands out one symbol, and the loop ends after 20 ms, at the end of the list, or
    // with four histories waiting.
    while (state_ == State::Running && next_ < Total() && slice.elapsed() < kSliceMs) {
        if (!interface_) {
            SourceGone();
            return;
        }
        if (pending_.size() >= kHistoriesInFlight) {
            break;  // the next arrival steps on
        }
        const int index = next_++;
        const TQVSymbolEntry& entry = symbols_[index];
        std::unique_ptr<TQVHistoryReader> reader =
            interface_->HistoryReader(entry.Folder, entry.Symbol, request_.interval, request_.bars);
        // Readers go straight to the pool, so a file source can hand out many symbols in one
        // slice.
        if (reader) {
            ReadOnWorker(index, std::move(reader));
            continue;
        }
        // One request per step, so that events are served between requests.
        LoadThroughInterface(index);
        if (!self) {
            return;
        }
        break;
    }
    // Reschedules only when more can be handed out now; with four histories waiting, TakeHistory
    // or HistoryLate schedules the next step.
    if (state_ == State::Running && next_ < Total() && pending_.size() < kHistoriesInFlight) {
        ScheduleStep();
    }
    // With an empty list this finishes the scan at once: next_, done_ and Total are all 0.
    CheckFinished();
}

void TQVCycleScan::ReadOnWorker(int index, std::unique_ptr<TQVHistoryReader> reader) {
    const std::shared_ptr<const TQVHistoryReader> shared(std::move(reader));
    // Entry, key, mode, serial and token are captured by value, so the task reads nothing that a
    // later Start replaces.
    pool_->Submit([this, index, shared, entry = symbols_[index],
                   key = TQVScanCache::KeyOf(request_, symbols_[index]), mode = request_.mode,
                   serial = serial_, stop = stop_.get_token()](TQVScanWorker& worker) {
        if (stop.stop_requested()) {
            return;
        }
        try {
            const QString version = shared->Version();
            // A row kept under this key with the same non-empty version is reused without reading
            // the bars, with its entry taken from this scan.
            if (std::optional<TQVScanRow> kept = cache_.FindVersion(key, version)) {
                kept->entry = entry;
                Push(serial, index, std::move(*kept));
                return;
            }
            TQVHistoryCopy copy = shared->Read();
            // A read problem or an empty history becomes a failed row, with the problem text or
            // "no bars".
            if (!copy.problem.isEmpty() || copy.bars.empty()) {
                Push(serial, index,
                     FailedRow(entry, NotLoaded(copy.problem.isEmpty() ? QStringLiteral("no bars")
                                                                       : copy.problem)));
                return;
            }
            ScanOnWorker(worker, {serial, index, entry, key, version, mode}, copy.bars, stop);
        } catch (const std::exception& failure) {
            Push(serial, index,
                 FailedRow(entry, NotLoaded(QString::fromLocal8Bit(failure.what()))));
        }
    });
}

void TQVCycleScan::ScanOnWorker(TQVScanWorker& worker, const Job& job,
                                const std::vector<PriceBar>& bars, const std::stop_token& stop) {
    std::vector<double> closes = ClosesOf(bars);
    // Equal fingerprints under the key mean the kept row was made from the same bars.
    const TQVBarsFingerprint fingerprint = FingerprintOf(closes, bars.back().DateTime);
    if (std::optional<TQVScanRow> kept = cache_.FindBars(job.key, fingerprint)) {
        kept->entry = job.entry;
        // Stored again so the version just read is kept with the row, and the next scan can hit
        // FindVersion without reading bars.
        cache_.Store(job.key, job.version, fingerprint, *kept);
        Push(job.serial, job.index, std::move(*kept));
        return;
    }
    // Checked after the cheap cache lookup and before the costly ranking.
    if (stop.stop_requested()) {
        return;
    }
    TQVScanRow row = ScannedRow(job.entry, worker.Scanner(job.mode).Rank(closes));
    // Atomic, since workers raise it side by side.
    ++computed_;
    // A row with too few bars has nothing to score and goes out whole.
    if (row.scan.tooFewBars) {
        cache_.Store(job.key, job.version, fingerprint, row);
        Push(job.serial, job.index, std::move(row));
        return;
    }
    // Pushed as a copy because the row moves on into the scoring task; Drain counts it in scoring_
    // until its Scored result comes.
    Push(job.serial, job.index, row, Stage::Ranked);
    // Background priority lets the ranking of the remaining symbols go first.
    pool_->Submit(
        [this, job, fingerprint, closes = std::move(closes), row = std::move(row),
         stop](TQVScanWorker& scorer) mutable {
            try {
                // When Score reports a stop, nothing is stored or pushed; stop is requested only
                // together with leaving Running, so CheckFinished never waits on that score.
                if (!scorer.Scanner(job.mode).Score(closes, row.scan, stop)) {
                    return;  // stopped
                }
                // Only a scored row is stored, so a ranked row taken from the cache later never
                // waits for a score.
                cache_.Store(job.key, job.version, fingerprint, row);
            } catch (const std::exception&) {
                // Out of memory, most likely: the row stays without its score.
            }
            // Pushed after a failure too, so scoring_ comes down and the scan can finish.
            Push(job.serial, job.index, std::move(row), Stage::Scored);
        },
        TQVScanPool::Priority::Background);
}

void TQVCycleScan::LoadThroughInterface(int index) {
    // Copied, since the call below may process events that cancel this scan and start a new one,
    // replacing symbols_.
    const TQVSymbolEntry entry = symbols_[index];
    const QPointer<TQVCycleScan> self(this);
    // The interface may be destroyed while it serves the request.
    const QPointer<TQVInterfaceData> data = interface_;
    const int serial = serial_;
    inCall_ = true;
    const int handle =
        data->RequestHistory(entry.Folder, entry.Symbol, request_.interval, request_.bars);
    if (!self) {
        // The scan object is gone, and nothing of it may be touched.
        return;
    }
    inCall_ = false;
    if (!data) {
        SourceGone();
        return;
    }
    // The scan may have been stopped, or stopped and started anew, while the request was served.
    if (serial != serial_ || state_ != State::Running) {
        if (handle != 0) {
            Release(*data, handle);
        }
        ScheduleStep();
        return;
    }
    // Handle 0 means the interface has no history of the symbol; the row fails, naming the source.
    if (handle == 0) {
        Push(serial, index,
             FailedRow(entry, NotLoaded(DataSourceName(request_.source) +
                                        QStringLiteral(" has no history of it"))));
        return;
    }
    auto pending = std::make_unique<PendingHistory>(*this, index, handle);
    // Attached before the ready check, so a history that comes later reaches PendingHistory, while
    // one ready already is taken at once.
    data->AttachDataSource(handle, pending.get());
    pending_[handle] = std::move(pending);
    if (data->IsHistoryReady(handle)) {
        TakeHistory(handle);
        return;
    }
    // Each request gets its own 30000 ms timer; when the history was taken first, HistoryLate
    // finds no pending entry and does nothing.
    Platform::Clock().CallAt(Platform::Clock().Ticks() + kHistoryWaitMs, this,
                             [this, handle, serial] {
                                 if (serial == serial_) {
                                     HistoryLate(handle);
                                 }
                             });
}

void TQVCycleScan::HistoryArrived(int handle) {
    // A notification for a handle no longer pending, or for a history not ready yet, is ignored;
    // the late timer still covers the latter.
    if (state_ == State::Running && pending_.count(handle) > 0 && interface_ &&
        interface_->IsHistoryReady(handle)) {
        TakeHistory(handle);
    }
}

// After 30 s the handle is released and the symbol fails with "no history arrived within 30 s",
// freeing a slot for Step.
void TQVCycleScan::HistoryLate(int handle) {
    const auto found = pending_.find(handle);
    if (state_ != State::Running || found == pending_.end() || !interface_) {
        return;
    }
    const int index = found->second->Index();
    Release(*interface_, handle);
    pending_.erase(found);
    Push(serial_, index,
         FailedRow(symbols_[index], NotLoaded(QStringLiteral("no history arrived within %1 s")
                                                  .arg(kHistoryWaitMs / 1000))));
    ScheduleStep();
}

void TQVCycleScan::TakeHistory(int handle) {
    const auto found = pending_.find(handle);
    if (found == pending_.end() || !interface_) {
        return;
    }
    const int index = found->second->Index();
    TQVInterfaceData& data = *interface_;
    const int count = data.GetNumBars(handle);
    // qMax keeps a negative count from sizing the vector; the loop then does not run.
    std::vector<PriceBar> bars(static_cast<size_t>(qMax(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Indexes run from -(count-1) up to 0, so with count 3 the slots get -2, -1 and 0, and the
        // vector ends at index 0.
        data.GetBar(handle, i - (count - 1), bars[static_cast<size_t>(i)]);
    }
    // Released before scanning, since the bars are copied out.
    Release(data, handle);
    pending_.erase(found);
    if (bars.empty()) {
        Push(serial_, index,
             FailedRow(symbols_[index], NotLoaded(QStringLiteral("its history holds no bars"))));
    } else {
        // The job carries an empty version, so the row stored from these bars is found again only
        // by its fingerprint.
        pool_->Submit(
            [this, bars = std::move(bars),
             job = Job{serial_, index, symbols_[index],
                       TQVScanCache::KeyOf(request_, symbols_[index]), QString(), request_.mode},
             stop = stop_.get_token()](TQVScanWorker& worker) {
                try {
                    ScanOnWorker(worker, job, bars, stop);
                } catch (const std::exception& failure) {
                    Push(job.serial, job.index,
                         FailedRow(job.entry, NotLoaded(QString::fromLocal8Bit(failure.what()))));
                }
            });
    }
    // A slot in pending_ is free again, so the next symbol can be requested.
    ScheduleStep();
}

void TQVCycleScan::Release(TQVInterfaceData& data, int handle) {
    // A failure of the service's own release passes to the caller; the record is gone anyway.
    try {
        data.ReleaseFeed(handle);
    } catch (const std::exception&) {
    }
}

void TQVCycleScan::ReleasePending() {
    if (interface_) {
        for (const auto& [handle, pending] : pending_) {
            Release(*interface_, handle);
        }
    }
    pending_.clear();
}

// Any thread appends under the mutex, and only the first push of a batch posts a queued call that
// starts the timer on the GUI thread, so rows of 100 ms go out together.
void TQVCycleScan::Push(int serial, int index, TQVScanRow row, Stage stage) {
    const std::lock_guard lock(resultsMutex_);
    results_.push_back({serial, index, stage, std::move(row)});
    if (!drainPosted_) {
        drainPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!drainTimer_.isActive()) {
                    drainTimer_.start();
                }
            },
            Qt::QueuedConnection);
    }
}

void TQVCycleScan::Drain() {
    drainTimer_.stop();
    std::vector<Result> results;
    {
        const std::lock_guard lock(resultsMutex_);
        // The whole queue is taken and drainPosted_ cleared under the lock, so a push right after
        // posts a new batch.
        results.swap(results_);
        drainPosted_ = false;
    }
    std::vector<TQVScanRow> arrived;
    std::vector<TQVScanRow> scored;
    for (Result& result : results) {
        const auto index = static_cast<size_t>(result.index);
        // Rows of an earlier scan still queued after a restart are dropped.
        if (result.serial != serial_) {
            continue;
        }
        // Scored rows bypass delivered_: their symbol already counted when its ranked row came.
        if (result.stage == Stage::Scored) {
            --scoring_;
            ++scored_;
            scored.push_back(std::move(result.row));
            continue;
        }
        if (delivered_[index]) {
            continue;
        }
        delivered_[index] = true;
        if (result.stage == Stage::Ranked) {
            ++scoring_;
        }
        arrived.push_back(std::move(result.row));
    }
    // done_ counts ranked and whole rows, never scores.
    done_ += static_cast<int>(arrived.size());
    if (!arrived.empty()) {
        emit RowsArrived(arrived);
    }
    if (!scored.empty()) {
        emit RowsScored(scored);
    }
    CheckFinished();
}

void TQVCycleScan::SourceGone() {
    // Runs once per scan. After Cancel it only records the loss, so no symbols are marked.
    if (state_ == State::Idle || sourceGone_) {
        return;
    }
    sourceGone_ = true;
    pending_.clear();  // their records went with the interface
    if (state_ == State::Running) {
        state_ = State::Stopping;
        stop_.request_stop();
        pool_->DropQueued();
    }
    awaitTimer_.start();
    AwaitWorkers();
}

void TQVCycleScan::AwaitWorkers() {
    // Waits until the pool reports nothing outstanding, so the final Drain sees every row the
    // workers pushed.
    if (state_ != State::Stopping || pool_->Outstanding() > 0) {
        return;
    }
    awaitTimer_.stop();
    Drain();
    // Only a scan ended by the source, not by Cancel, gives each undelivered symbol a row saying
    // why it has no result.
    if (sourceGone_ && !cancelled_) {
        const QString reason = QStringLiteral("Not scanned: ") + DataSourceName(request_.source) +
                               QStringLiteral(" was switched off");
        std::vector<TQVScanRow> marked;
        for (size_t index = 0; index < symbols_.size(); ++index) {
            if (!delivered_[index]) {
                delivered_[index] = true;
                marked.push_back(FailedRow(symbols_[index], reason));
            }
        }
        done_ += static_cast<int>(marked.size());
        if (!marked.empty()) {
            emit RowsArrived(marked);
        }
    }
    Finish(cancelled_);
}

void TQVCycleScan::CheckFinished() {
    // Finishes when all symbols were handed out, no history waits, each has a row and no score is
    // due; 10 symbols with 3 scores due stay running after done_ reaches 10.
    if (state_ == State::Running && next_ == Total() && pending_.empty() && done_ == Total() &&
        scoring_ == 0) {
        Finish(false);
    }
}

void TQVCycleScan::Finish(bool cancelled) {
    // Idle is set and the interface no longer watched before Finished is emitted, so a slot may
    // Start again.
    state_ = State::Idle;
    awaitTimer_.stop();
    disconnect(sourceWatch_);
    ReleasePending();
    emit Finished(cancelled);
}
