/*
 * Turns the market model's bars into PriceBar histories for one instrument and interval, and keeps
 * the newest bar following the clock. The constructor fetches the newest bars up to a moment,
 * remembers where the newest one starts, and brings that bar to the current second through
 * FollowSecond. Each later Update asks the model again up to a new moment, rewrites the newest bar
 * and appends the bars begun since. newestStart_ is the only state carried from one call to the
 * next.
 */
#include "dataapp/simhistory.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// How far Update looks back for the bars that began since the previous update.
constexpr int kMostNewBars = 100000;

// Compares only these six fields. Update uses it to tell whether rewriting the newest bar changed
// anything.
bool SameValues(const PriceBar& a, const PriceBar& b) {
    return a.DateTime == b.DateTime && a.Open == b.Open && a.High == b.High && a.Low == b.Low &&
           a.Close == b.Close && a.Volume == b.Volume;
}

}  // namespace

std::optional<TQVSimInterval> ParseSimInterval(const QString& text) {
    if (text == QLatin1String("D")) {
        return TQVSimInterval{market::BarKind::Daily, 0};
    }
    if (text == QLatin1String("W")) {
        return TQVSimInterval{market::BarKind::Weekly, 0};
    }
    if (text == QLatin1String("M")) {
        return TQVSimInterval{market::BarKind::Monthly, 0};
    }
    // A minute interval must be one of these twelve. The text must also be exactly the decimal
    // form of the number, so "015" is refused although toInt reads it as 15.
    static constexpr std::array kMinutes = {1, 3, 5, 10, 15, 20, 30, 60, 90, 120, 180, 300};
    bool ok = false;
    const int minutes = text.toInt(&ok);
    if (ok && text == QString::number(minutes) &&
        std::find(kMinutes.begin(), kMinutes.end(), minutes) != kMinutes.end()) {
        return TQVSimInterval{market::BarKind::Minutes, minutes};
    }
    return std::nullopt;
}

TQVSimHistory::TQVSimHistory(const market::MarketModel& model, const market::Instrument& instrument,
                             TQVSimInterval interval, int bars, const QDateTime& now)
    : model_(model), instrument_(instrument), interval_(interval) {
    const qint64 unixSeconds = now.toSecsSinceEpoch();
    // When the model returns no bars, bars_ stays empty and newestStart_ stays 0, and every later
    // Update returns false.
    const std::vector<market::Bar> history =
        model_.History(instrument_, interval_.kind, interval_.minutes, bars,
                       market::SastMinuteFromUnixSeconds(unixSeconds));
    bars_.reserve(history.size());
    for (const market::Bar& bar : history) {
        bars_.push_back(ToPriceBar(bar));
    }
    if (!history.empty()) {
        newestStart_ = history.back().startMinute;
        // Only the newest bar is brought to the current second; older bars are complete.
        FollowSecond(bars_.back(), unixSeconds);
    }
}

bool TQVSimHistory::Update(const QDateTime& now) {
    const qint64 unixSeconds = now.toSecsSinceEpoch();
    const int64_t nowMinute = market::SastMinuteFromUnixSeconds(unixSeconds);
    if (bars_.empty()) {
        return false;
    }
    // Ask for more bars until the previous newest one is among them.
    std::vector<market::Bar> recent;
    // Counts run 1, 2, 4 and so on up to 65536, so there are at most 17 requests. The loop stops
    // as soon as the oldest bar returned starts at or before the previous newest one.
    for (int count = 1; count <= kMostNewBars; count *= 2) {
        recent = model_.History(instrument_, interval_.kind, interval_.minutes, count, nowMinute);
        if (recent.empty() || recent.front().startMinute <= newestStart_) {
            break;
        }
    }
    // A newest model bar older than the one held means time moved back; nothing is changed and
    // newestStart_ is kept.
    if (recent.empty() || recent.back().startMinute < newestStart_) {
        return false;  // the clock went back
    }
    bool changed = false;
    for (const market::Bar& bar : recent) {
        if (bar.startMinute < newestStart_) {
            continue;
        }
        PriceBar price = ToPriceBar(bar);
        if (bar.startMinute == recent.back().startMinute) {
            FollowSecond(price, unixSeconds);
        }
        // The bar held as newest is replaced in place and counts as a change only when its values
        // differ. Every bar after it is appended and always counts.
        if (bar.startMinute == newestStart_) {
            changed = changed || !SameValues(price, bars_.back());
            bars_.back() = price;
        } else {
            bars_.push_back(price);
            changed = true;
        }
    }
    newestStart_ = recent.back().startMinute;
    return changed;
}

PriceBar TQVSimHistory::ToPriceBar(const market::Bar& bar) const {
    PriceBar price;
    if (interval_.kind == market::BarKind::Minutes) {
        // Start minutes are counted in the market's time, so the offset is taken away to reach
        // Unix seconds.
        const qint64 unixSeconds = bar.startMinute * 60 - market::kSastOffsetSeconds;
        price.DateTime = ToBarDateTime(QDateTime::fromSecsSinceEpoch(unixSeconds));
    } else {
        // Daily, weekly and monthly bars keep only the date of their start minute, at midnight.
        const market::CivilTime day = market::CivilFromSastMinute(bar.startMinute);
        price.DateTime = EncodeDateTime(day.year, day.month, day.day, 0, 0, 0);
    }
    price.Open = bar.open;
    price.High = bar.high;
    price.Low = bar.low;
    price.Close = bar.close;
    price.Volume = bar.volume;
    return price;
}

void TQVSimHistory::FollowSecond(PriceBar& bar, qint64 unixSeconds) const {
    const int64_t minute = market::SastMinuteFromUnixSeconds(unixSeconds);
    if (!model_.IsTrading(instrument_, minute)) {
        return;
    }
    // The model's bar holds the whole of the current minute; the live bar holds the part of
    // its volume traded so far and the price of this second. The record is packed: its fields
    // are read and written by value.
    const int64_t second = market::SastSecondFromUnixSeconds(unixSeconds);
    const double close = model_.PriceAtSecond(instrument_, second);
    // This is the part of the minute still to come. For example, 20 seconds into the minute gives
    // (60 - 20 - 1) / 60 = 0.65, and at second 59 it gives 0, leaving the model's full volume.
    const double unfinished = static_cast<double>((minute + 1) * 60 - second - 1) / 60;
    const double volume = bar.Volume;
    const double high = bar.High;
    const double low = bar.Low;
    bar.Close = close;
    bar.High = std::max(high, close);
    bar.Low = std::min(low, close);
    bar.Volume = std::round(volume - model_.VolumeAt(instrument_, minute) * unfinished);
}
