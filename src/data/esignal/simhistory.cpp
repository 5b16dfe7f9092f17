/*
 * Builds a synthetic bar history for one symbol and interval from TQVSimMarket prices. Moments are
 * turned into wall-clock seconds. Trading spans come from SpanAtOrBefore, SpanStarting, Previous
 * and Next, and intraday and daily spans skip weekends. The constructor walks back from the span
 * that holds now, and Update walks forward. Bar turns each span into a PriceBar by sampling the
 * market's price.
 */
#include "data/esignal/simhistory.h"

#include <QDate>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kDay = 86400;
const QDate kEpoch(1970, 1, 1);
// Day number of 1970-01-01 in bar date-times (days since 30 December 1899).
constexpr double kEpochBarDay = 25569;

// For example, 1970-01-02 gives 86400.
qint64 DayStart(const QDate& date) {
    return kEpoch.daysTo(date) * kDay;
}

// Rounds down for negative seconds as well: -1 gives day -1, 1969-12-31.
QDate DateOf(qint64 second) {
    const qint64 day = second >= 0 ? second / kDay : (second - kDay + 1) / kDay;
    return kEpoch.addDays(day);
}

// Qt numbers Saturday 6 and Sunday 7.
bool IsWeekend(const QDate& date) {
    return date.dayOfWeek() >= Qt::Saturday;
}

// Uses the date and time fields as they stand, with no time-zone offset, and drops milliseconds;
// 1970-01-02 00:01:30.900 gives 86490.
qint64 WallClockSeconds(const QDateTime& moment) {
    return DayStart(moment.date()) + moment.time().msecsSinceStartOfDay() / 1000;
}

bool SameValues(const PriceBar& a, const PriceBar& b) {
    return a.DateTime == b.DateTime && a.Open == b.Open && a.High == b.High && a.Low == b.Low &&
           a.Close == b.Close && a.Volume == b.Volume;
}

}  // namespace

// Matching is exact and case-sensitive; a number of minutes must appear in kMinutes, so "15"
// parses and "7" gives nothing.
std::optional<TQVSimInterval> ParseSimInterval(const QString& text) {
    if (text == QLatin1String("D")) {
        return TQVSimInterval{TQVSimInterval::Daily, 0};
    }
    if (text == QLatin1String("W")) {
        return TQVSimInterval{TQVSimInterval::Weekly, 0};
    }
    if (text == QLatin1String("M")) {
        return TQVSimInterval{TQVSimInterval::Monthly, 0};
    }
    static const int kMinutes[] = {1, 3, 5, 10, 15, 20, 30, 60, 90, 120, 180, 300};
    bool ok = false;
    const int minutes = text.toInt(&ok);
    if (ok && std::find(std::begin(kMinutes), std::end(kMinutes), minutes) != std::end(kMinutes)) {
        return TQVSimInterval{TQVSimInterval::Minutes, minutes};
    }
    return std::nullopt;
}

// Walks back with Previous from the span holding now until there are `bars` spans, then reverses
// them to oldest first. There is always at least one bar, even when bars is zero or less. Each bar
// is built up to now, so the newest one is partial.
TQVSimHistory::TQVSimHistory(const QString& symbol, TQVSimInterval interval, int bars,
                             const QDateTime& now)
    : market_(symbol), interval_(interval) {
    const qint64 nowSecond = WallClockSeconds(now);
    newest_ = SpanAtOrBefore(nowSecond);
    std::vector<Span> spans = {newest_};
    while (static_cast<int>(spans.size()) < bars) {
        spans.push_back(Previous(spans.back()));
    }
    std::reverse(spans.begin(), spans.end());
    bars_.reserve(spans.size());
    for (const Span& span : spans) {
        bars_.push_back(Bar(span, nowSecond));
    }
}

// Returns false when the clock has gone back before the newest bar. For each boundary crossed, the
// newest bar is completed and the next one opened. For example, with 5-minute bars, the newest
// starting at 10:00 and now at 10:12, the 10:00 and 10:05 bars are completed and the 10:10 bar
// holds trading up to 10:12.
bool TQVSimHistory::Update(const QDateTime& now) {
    const qint64 nowSecond = WallClockSeconds(now);
    if (bars_.empty() || nowSecond < newest_.start) {
        return false;
    }
    const Span current = SpanAtOrBefore(nowSecond);
    bool changed = false;
    while (newest_.start < current.start) {
        const PriceBar completed = Bar(newest_, nowSecond);
        changed = changed || !SameValues(completed, bars_.back());
        bars_.back() = completed;
        newest_ = Next(newest_);
        bars_.push_back(Bar(newest_, nowSecond));
        changed = true;
    }
    const PriceBar latest = Bar(newest_, nowSecond);
    changed = changed || !SameValues(latest, bars_.back());
    bars_.back() = latest;
    return changed;
}

// Intraday spans are cut at midnight. With 300-minute bars they start at 0:00, 5:00, 10:00, 15:00
// and 20:00, and the last one ends at 24:00 after only four hours.
TQVSimHistory::Span TQVSimHistory::SpanStarting(qint64 start) const {
    const QDate date = DateOf(start);
    switch (interval_.kind) {
        case TQVSimInterval::Minutes:
            return {start, std::min(start + interval_.minutes * 60, DayStart(date) + kDay)};
        case TQVSimInterval::Daily:
            return {start, start + kDay};
        case TQVSimInterval::Weekly:
            return {start, start + 7 * kDay};
        case TQVSimInterval::Monthly:
            return {start, DayStart(date.addMonths(1))};
    }
    return {start, start + kDay};
}

// For intraday bars, a weekend second moves to Friday 23:59:59, giving Friday's last span; daily
// bars move to Friday. Weekly bars start on the week's Monday (a Sunday goes back 6 days) and
// monthly bars on the first. Intraday starts round down to multiples of the length after midnight,
// so 10:07 gives 10:00 with 15-minute bars.
TQVSimHistory::Span TQVSimHistory::SpanAtOrBefore(qint64 second) const {
    QDate date = DateOf(second);
    switch (interval_.kind) {
        case TQVSimInterval::Minutes: {
            if (IsWeekend(date)) {
                date = date.addDays(Qt::Friday - date.dayOfWeek());
                second = DayStart(date) + kDay - 1;
            }
            const qint64 length = interval_.minutes * 60;
            const qint64 dayStart = DayStart(date);
            return SpanStarting(dayStart + (second - dayStart) / length * length);
        }
        case TQVSimInterval::Daily:
            if (IsWeekend(date)) {
                date = date.addDays(Qt::Friday - date.dayOfWeek());
            }
            return SpanStarting(DayStart(date));
        case TQVSimInterval::Weekly:
            return SpanStarting(DayStart(date.addDays(Qt::Monday - date.dayOfWeek())));
        case TQVSimInterval::Monthly:
            return SpanStarting(DayStart(QDate(date.year(), date.month(), 1)));
    }
    return SpanStarting(DayStart(date));
}

// The second before the start lies in the previous span; Monday 00:00 falls on Sunday and so maps
// to Friday's last span.
TQVSimHistory::Span TQVSimHistory::Previous(const Span& span) const {
    return SpanAtOrBefore(span.start - 1);
}

// An intraday or daily span that ends on Saturday (8 - 6 = 2 days on) or Sunday (8 - 7 = 1 day on)
// is followed by Monday's first span.
TQVSimHistory::Span TQVSimHistory::Next(const Span& span) const {
    const QDate date = DateOf(span.end);
    if (IsWeekend(date) &&
        (interval_.kind == TQVSimInterval::Minutes || interval_.kind == TQVSimInterval::Daily)) {
        return SpanStarting(DayStart(date.addDays(8 - date.dayOfWeek())));
    }
    return SpanStarting(span.end);
}

// Prices are sampled from the open up to upTo, clamped into the span, every max(15, length/48)
// seconds; a daily bar samples every 1800 seconds. The date-time is a day number, so a start of
// 86400 gives 25570. Volume scales with the share of the span elapsed: 121 of 300 seconds into a
// 5-minute bar gives about 0.40 of the full volume.
PriceBar TQVSimHistory::Bar(const Span& span, qint64 upTo) const {
    const qint64 last = std::clamp(upTo, span.start, span.end - 1);
    const qint64 length = span.end - span.start;
    const qint64 step = std::max<qint64>(15, length / 48);
    PriceBar bar;
    bar.DateTime = kEpochBarDay + static_cast<double>(span.start) / kDay;
    bar.Open = market_.PriceAt(span.start);
    bar.Close = market_.PriceAt(last);
    bar.High = std::max(bar.Open, bar.Close);
    bar.Low = std::min(bar.Open, bar.Close);
    for (qint64 second = span.start + step; second < last; second += step) {
        const double price = market_.PriceAt(second);
        bar.High = std::max(bar.High, price);
        bar.Low = std::min(bar.Low, price);
    }
    const double elapsed = static_cast<double>(last - span.start + 1) / static_cast<double>(length);
    bar.Volume = std::round(market_.BarVolume(span.start, length) * elapsed);
    return bar;
}
