#pragma once

#include <QtGlobal>

#include <algorithm>

// The pause before each attempt to get a lost connection back: the first pause, then twice the
// one before, up to the longest. A connection that came back starts again from the first.
class TQVReconnectPause {
  public:
    TQVReconnectPause(quint32 firstMs, quint32 longestMs)
        : firstMs_(firstMs), longestMs_(std::max(firstMs, longestMs)), nextMs_(firstMs) {}

    // The pause before the coming attempt.
    quint32 Next() {
        const quint32 pause = nextMs_;
        nextMs_ = pause > longestMs_ / 2 ? longestMs_ : pause * 2;
        return pause;
    }
    void Reset() { nextMs_ = firstMs_; }

  private:
    quint32 firstMs_;
    quint32 longestMs_;
    quint32 nextMs_;
};
