/*
 * Reads each live record once into moments and prices, then folds it into a history's bars. The
 * constructor parses the record's date and time. A heartbeat's stamp is taken as local time and a
 * South African moment is derived from it; a price's stamp is taken as South African time and
 * converted to local. ApplyUpdateToBars picks the local moment for intraday bars and the South
 * African one for calendar bars. BarStartFor then places that moment relative to the newest bar,
 * and the function either appends a flat bar or widens the newest one.
 */
#include "data/sharenet/snbarupdate.h"

#include <QLocale>

#include <cmath>
#include <optional>

#include "data/sharenet/snfeedtime.h"

namespace {

// Calendar steps between the newest bar and a record more than this far ahead are not
// walked: such a record cannot be a live price.
constexpr int kMostCalendarSteps = 100000;

// Parses with the C locale, so "." is always the decimal separator whatever the user's locale.
// Text that does not convert, infinities and NaN all give nothing.
std::optional<double> Number(const TQVUpdateRecord& record, const char* name) {
    bool ok = false;
    const double value = QLocale::c().toDouble(RecordValue(record, QLatin1String(name)), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The start of the bar that a moment falls in, counting bars from the newest bar's start.
std::optional<qint64> BarStartFor(qint64 moment, qint64 newest, QChar kind, int minutes) {
    if (kind == kIntervalIntraday) {
        const qint64 length = qint64{minutes} * 60000;
        // The caller guarantees moment >= newest, so the truncating division floors. Example:
        // newest 09:00 with 5-minute bars and a moment at 09:12 gives 12 / 5 = 2 whole bars, so
        // the start is 09:10.
        return newest + (moment - newest) / length * length;
    }
    // Calendar bars vary in length, so the walk goes one bar at a time from the newest bar. The
    // minutes argument of 0 is ignored for these kinds.
    qint64 start = newest;
    qint64 next = BarMilliseconds(NextBarStart(BarDateTimeFromMilliseconds(newest), kind, 0));
    for (int step = 0; moment >= next; ++step) {
        if (step == kMostCalendarSteps) {
            return std::nullopt;
        }
        start = next;
        next = BarMilliseconds(NextBarStart(BarDateTimeFromMilliseconds(start), kind, 0));
    }
    return start;
}

}  // namespace

TQVParsedUpdate::TQVParsedUpdate(const TQVUpdateRecord& record) : heartbeat(IsHeartbeat(record)) {
    const QString date = RecordValue(record, QLatin1String("H3:DATE"));
    const QString time = RecordValue(record, QLatin1String("TIME"));
    // Reads the stamp exactly as given, without any time-zone conversion.
    const std::optional<double> given = ParseFeedDateTime(date, time, false);
    if (!given) {
        return;
    }
    if (heartbeat) {
        localMoment = given;
        // Heartbeat stamps are local, so the South African moment is derived. It is empty when the
        // local time does not exist.
        southAfricanMoment = LocalToSouthAfrican(*given);
        return;
    }
    southAfricanMoment = given;
    // Price stamps are South African, so the local moment is converted from the same fields.
    localMoment = ParseFeedDateTime(date, time, true);
    const std::optional<double> closeValue = Number(record, "CLOSE");
    const std::optional<double> volumeValue = Number(record, "VOLUME");
    // OPEN, HIGH and LOW are only checked for conversion. Only close and volume are kept.
    if (Number(record, "OPEN") && Number(record, "HIGH") && Number(record, "LOW") && closeValue &&
        volumeValue) {
        close = closeValue;
        volume = volumeValue;
    }
}

bool ApplyUpdateToBars(std::vector<PriceBar>& bars, QChar kind, int minutes,
                       const TQVParsedUpdate& update) {
    if (bars.empty() || (kind == kIntervalIntraday && minutes <= 0)) {
        return false;
    }
    const bool heartbeat = update.heartbeat;
    const std::optional<double>& when =
        kind == kIntervalIntraday ? update.localMoment : update.southAfricanMoment;
    if (!when || (!heartbeat && !update.close)) {
        return false;
    }
    PriceBar& last = bars.back();
    const qint64 moment = BarMilliseconds(*when);
    const qint64 newest = BarMilliseconds(last.DateTime);
    // A moment in an older bar cannot be merged, because only the newest bar is ever edited.
    if (moment < newest) {
        return false;
    }
    const std::optional<qint64> start = BarStartFor(moment, newest, kind, minutes);
    if (!start) {
        return false;
    }
    // A start past the newest bar opens a new bar. Any empty bars in between are not filled.
    if (*start > newest) {
        PriceBar bar;
        bar.DateTime = BarDateTimeFromMilliseconds(*start);
        // PriceBar is packed: its fields are read by value, never bound to references.
        const double price = heartbeat ? static_cast<double>(last.Close) : *update.close;
        bar.Open = bar.High = bar.Low = bar.Close = price;
        bar.Volume = heartbeat ? 0 : *update.volume;
        bars.push_back(bar);
        return true;
    }
    if (heartbeat) {
        return false;
    }
    const double close = *update.close;
    if (close > last.High) {
        last.High = close;
    }
    if (close < last.Low) {
        last.Low = close;
    }
    last.Close = close;
    // Volume accumulates over the bar, while close replaces the previous close.
    last.Volume += *update.volume;
    return true;
}
