#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

// The stand-in data application's synthetic market of one security: a price that is a fixed
// function of time (price cycles and noise at several scales), so that a bar comes out
// the same whenever it is asked for. Times are wall-clock seconds since 1970-01-01 00:00 of
// the user's local calendar (no time-zone shifts).
class TQVSimMarket {
  public:
    explicit TQVSimMarket(const QString& symbol);

    double PriceAt(qint64 second) const;
    // The volume traded in a bar of that many seconds starting at start, when complete.
    double BarVolume(qint64 start, qint64 seconds) const;

  private:
    uint64_t seed_;
    double basePrice_;
};
