#pragma once

#include <QtGlobal>

// Passes a bars-changed event only when at least rtd milliseconds have passed since the
// previous one arrived. Every arrival is recorded, passed or dropped, so events that keep
// coming closer together than rtd are all dropped until a gap of rtd occurs.
class TQVNotifyThrottle {
  public:
    explicit TQVNotifyThrottle(quint32 rtdMs = 0) : rtd_(rtdMs) {}

    bool Pass(quint32 nowMs) {
        // Measured as elapsed time so that the wrap of the tick counter does no harm.
        const bool pass = nowMs - lastArrival_ >= rtd_;
        lastArrival_ = nowMs;
        return pass;
    }

    quint32 LastArrival() const { return lastArrival_; }

  private:
    quint32 rtd_;
    quint32 lastArrival_ = 0;
};
