/*
 * Runs scan tasks on a fixed set of threads, each with its own TQVScanWorker that creates one
 * CycleScanner per cycle mode on first use and keeps it. Tasks wait in a foreground and a
 * background queue guarded by one mutex. running_ counts tasks in progress, so Outstanding and
 * WaitIdle see queued and running work together.
 */
#include "scanner/scanpool.h"

#include <algorithm>
#include <utility>

qv::CycleScanner& TQVScanWorker::Scanner(qv::TQVCycles mode) {
    std::unique_ptr<qv::CycleScanner>& scanner = scanners_[mode];
    if (!scanner) {
        scanner = std::make_unique<qv::CycleScanner>(mode);
    }
    return *scanner;
}

TQVScanPool::TQVScanPool(int jobs) {
    const int count = std::max(jobs, 1);
    threads_.reserve(count);
    for (int i = 0; i < count; ++i) {
        threads_.emplace_back([this] { Run(); });
    }
}

TQVScanPool::~TQVScanPool() {
    {
        const std::lock_guard lock(mutex_);
        // Queued tasks are dropped; running ones finish before the threads join.
        queue_.clear();
        background_.clear();
        closing_ = true;
    }
    wake_.notify_all();
    threads_.clear();  // joins
}

void TQVScanPool::Submit(Task task, Priority priority) {
    {
        const std::lock_guard lock(mutex_);
        (priority == Priority::Foreground ? queue_ : background_).push_back(std::move(task));
    }
    wake_.notify_one();
}

void TQVScanPool::DropQueued() {
    const std::lock_guard lock(mutex_);
    queue_.clear();
    background_.clear();
    // Running tasks still signal idle themselves when they end.
    if (running_ == 0) {
        idle_.notify_all();
    }
}

int TQVScanPool::Outstanding() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size() + background_.size()) + running_;
}

void TQVScanPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && background_.empty() && running_ == 0; });
}

void TQVScanPool::Run() {
    TQVScanWorker worker;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return closing_ || !queue_.empty() || !background_.empty(); });
        if (closing_) {
            return;
        }
        // Background tasks run only when no foreground task waits.
        std::deque<Task>& from = queue_.empty() ? background_ : queue_;
        Task task = std::move(from.front());
        from.pop_front();
        ++running_;
        lock.unlock();
        task(worker);
        task = nullptr;  // what the task holds goes before the pool counts it done
        lock.lock();
        --running_;
        if (queue_.empty() && background_.empty() && running_ == 0) {
            idle_.notify_all();
        }
    }
}
