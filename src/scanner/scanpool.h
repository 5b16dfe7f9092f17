#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/cyclescanner.h"

// What a worker thread of the pool keeps for the tasks it runs: a cycle scanner of each mode
// asked for, made on first use and kept for the worker's life.
class TQVScanWorker {
  public:
    qv::CycleScanner& Scanner(qv::TQVCycles mode);

  private:
    std::map<qv::TQVCycles, std::unique_ptr<qv::CycleScanner>> scanners_;
};

// A fixed number of worker threads running tasks in the order they were submitted, those of
// the foreground before any of the background. The analysis library is free of Qt and of
// shared state, so workers need no lock but the queue's.
class TQVScanPool {
  public:
    using Task = std::function<void(TQVScanWorker& worker)>;

    explicit TQVScanPool(int jobs);
    // Drops the tasks not started and waits for the running ones.
    ~TQVScanPool();
    TQVScanPool(const TQVScanPool&) = delete;
    TQVScanPool& operator=(const TQVScanPool&) = delete;

    int Jobs() const { return static_cast<int>(threads_.size()); }
    enum class Priority { Foreground, Background };
    void Submit(Task task, Priority priority = Priority::Foreground);
    // Drops the tasks not started; running ones finish (a task stops early through its own
    // stop token).
    void DropQueued();
    // Tasks queued or running.
    int Outstanding() const;
    // Blocks until no task is queued or running.
    void WaitIdle();

  private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> queue_;
    std::deque<Task> background_;
    int running_ = 0;
    bool closing_ = false;
    std::vector<std::jthread> threads_;
};
