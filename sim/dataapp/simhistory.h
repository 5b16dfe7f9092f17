#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "data/barmodel.h"
#include "marketmodel.h"

// A bar interval as the stand-in data application takes it: "D", "W", "M" or a number of
// minutes.
struct TQVSimInterval {
    market::BarKind kind;
    int minutes;  // for BarKind::Minutes
};

// The interval of an interval string; nothing for one the application does not serve.
std::optional<TQVSimInterval> ParseSimInterval(const QString& text);

// One history the stand-in serves: the newest bars of an instrument of the synthetic market at
// an interval, oldest first, up to a moment. The newest bar holds the trading up to that
// second: its close is the price of that second and its volume grows through the minute. Bar
// date-times are local time; daily, weekly and monthly bars carry their date at midnight.
class TQVSimHistory {
  public:
    // The model and instrument must outlive the history.
    TQVSimHistory(const market::MarketModel& model, const market::Instrument& instrument,
                  TQVSimInterval interval, int bars, const QDateTime& now);

    const std::vector<PriceBar>& Bars() const { return bars_; }
    // Brings the history up to now: updates the newest bar and appends the bars that began
    // since. Returns whether any bar changed.
    bool Update(const QDateTime& now);

  private:
    PriceBar ToPriceBar(const market::Bar& bar) const;
    // Brings the newest bar to the second now, when the market trades.
    void FollowSecond(PriceBar& bar, qint64 unixSeconds) const;

    const market::MarketModel& model_;
    const market::Instrument& instrument_;
    TQVSimInterval interval_;
    std::vector<PriceBar> bars_;
    int64_t newestStart_ = 0;  // minutes since 1970 in the market's time
};
