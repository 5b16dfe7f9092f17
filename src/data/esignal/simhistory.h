#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "data/barmodel.h"
#include "data/esignal/simmarket.h"

// A bar interval as the stand-in data application takes it: "D", "W", "M" or a number of
// minutes.
struct TQVSimInterval {
    enum Kind { Minutes, Daily, Weekly, Monthly };
    Kind kind;
    int minutes;  // for Minutes
};

// The interval of an interval string; nothing for one the application does not serve.
std::optional<TQVSimInterval> ParseSimInterval(const QString& text);

// One history the stand-in serves: the newest bars of a symbol at an interval up to a moment,
// oldest first, with the newest bar holding the trading up to that moment. The market trades
// around the clock on weekdays; intraday bars start at multiples of the interval after
// midnight, weekly bars on Mondays, monthly bars on the first.
class TQVSimHistory {
  public:
    TQVSimHistory(const QString& symbol, TQVSimInterval interval, int bars, const QDateTime& now);

    const std::vector<PriceBar>& Bars() const { return bars_; }
    // Brings the history up to now: completes the newest bar and opens new ones at interval
    // boundaries. Returns whether any bar changed.
    bool Update(const QDateTime& now);

  private:
    struct Span {
        qint64 start;  // wall-clock seconds, see TQVSimMarket
        qint64 end;
    };

    Span SpanStarting(qint64 start) const;
    // The newest trading span that has started by second.
    Span SpanAtOrBefore(qint64 second) const;
    Span Previous(const Span& span) const;
    Span Next(const Span& span) const;
    PriceBar Bar(const Span& span, qint64 upTo) const;

    TQVSimMarket market_;
    TQVSimInterval interval_;
    std::vector<PriceBar> bars_;
    Span newest_{};
};
