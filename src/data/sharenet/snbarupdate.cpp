#include "data/sharenet/snbarupdate.h"

#include <QLocale>

#include <cmath>
#include <optional>

#include "data/sharenet/snfeedtime.h"

namespace {

// Calendar steps between the newest bar and a record more than this far ahead are not
// walked: such a record cannot be a live price.
constexpr int kMostCalendarSteps = 100000;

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
        return newest + (moment - newest) / length * length;
    }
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

bool ApplyUpdateToBars(std::vector<PriceBar>& bars, QChar kind, int minutes,
                       const TQVUpdateRecord& record) {
    if (bars.empty() || record.isEmpty() || (kind == kIntervalIntraday && minutes <= 0)) {
        return false;
    }
    const bool heartbeat = IsHeartbeat(record);
    const bool convert = !heartbeat && kind == kIntervalIntraday;
    const std::optional<double> when =
        ParseFeedDateTime(RecordValue(record, QLatin1String("H3:DATE")),
                          RecordValue(record, QLatin1String("TIME")), convert);
    if (!when) {
        return false;
    }
    std::optional<double> close;
    std::optional<double> volume;
    if (!heartbeat) {
        close = Number(record, "CLOSE");
        volume = Number(record, "VOLUME");
        if (!Number(record, "OPEN") || !Number(record, "HIGH") || !Number(record, "LOW") ||
            !close || !volume) {
            return false;
        }
    }

    PriceBar& last = bars.back();
    const qint64 moment = BarMilliseconds(*when);
    const qint64 newest = BarMilliseconds(last.DateTime);
    if (moment < newest) {
        return false;
    }
    const std::optional<qint64> start = BarStartFor(moment, newest, kind, minutes);
    if (!start) {
        return false;
    }
    if (*start > newest) {
        PriceBar bar;
        bar.DateTime = BarDateTimeFromMilliseconds(*start);
        const double price = heartbeat ? last.Close : *close;
        bar.Open = bar.High = bar.Low = bar.Close = price;
        bar.Volume = heartbeat ? 0 : *volume;
        bars.push_back(bar);
        return true;
    }
    if (heartbeat) {
        return false;
    }
    if (*close > last.High) {
        last.High = *close;
    }
    if (*close < last.Low) {
        last.Low = *close;
    }
    last.Close = *close;
    last.Volume += *volume;
    return true;
}
