/*
 * Converts between the feed's text stamps, Qt dates and bar date-times, which are fractional days
 * since 30 December 1899. Comparisons go through whole milliseconds, rounded with llround, so two
 * values that differ only by floating-point error land on the same instant. South African time is
 * a fixed UTC+2 offset. Local conversions use the machine's zone or, when one is given, an
 * explicit zone. NextBarStart and StampDate supply the bar arithmetic and date inference used by
 * live updates.
 */
#include "data/sharenet/snfeedtime.h"

#include <QDateTime>

#include <cmath>

#include "base/platform/platform.h"
#include "data/barmodel.h"

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr int kSouthAfricanOffsetSeconds = 2 * 3600;

// Callers must check the bounds first; ParseFeedDateTime does this by fixing the string widths.
// Any non-digit gives nothing. For example, "09" gives 9.
std::optional<int> Digits(const QString& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

double StartOfDay(const QDate& date) {
    return EncodeDateTime(date.year(), date.month(), date.day(), 0, 0, 0);
}

}  // namespace

qint64 BarMilliseconds(double barDateTime) {
    // Example: 0.5 days rounds to 43 200 000 ms.
    return std::llround(barDateTime * kMsPerDay);
}

double BarDateTimeFromMilliseconds(qint64 milliseconds) {
    return static_cast<double>(milliseconds) / kMsPerDay;
}

QDate BarDate(double barDateTime) {
    const qint64 ms = BarMilliseconds(barDateTime);
    // Floors the division for negative values. For example, -21 600 000 ms (6 pm on 29 December
    // 1899) gives day -1, not day 0.
    const qint64 days = ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay;
    return QDate(1899, 12, 30).addDays(days);
}

std::optional<double> ParseFeedDateTime(const QString& date, const QString& time, bool convert,
                                        const QTimeZone* zone) {
    if (date.size() != 8 || time.size() != 6) {
        return std::nullopt;
    }
    const auto day = Digits(date, 0, 2);
    const auto month = Digits(date, 2, 2);
    const auto year = Digits(date, 4, 4);
    const auto hour = Digits(time, 0, 2);
    const auto minute = Digits(time, 2, 2);
    const auto second = Digits(time, 4, 2);
    if (!day || !month || !year || !hour || !minute || !second) {
        return std::nullopt;
    }
    const QDate calendarDate(*year, *month, *day);
    const QTime timeOfDay(*hour, *minute, *second);
    // Rejects fields that are digits but name nothing real, such as 31 February or hour 24.
    if (!calendarDate.isValid() || !timeOfDay.isValid()) {
        return std::nullopt;
    }
    if (!convert) {
        return EncodeDateTime(*year, *month, *day, *hour, *minute, *second);
    }
    // A fixed offset, because South Africa has no daylight saving.
    const QDateTime southAfrican(calendarDate, timeOfDay, Qt::OffsetFromUTC,
                                 kSouthAfricanOffsetSeconds);
    const QDateTime local = zone ? southAfrican.toTimeZone(*zone) : southAfrican.toLocalTime();
    if (!local.isValid()) {
        return std::nullopt;
    }
    return ToBarDateTime(local);
}

double NextBarStart(double start, QChar kind, int minutes) {
    if (kind == kIntervalIntraday) {
        return BarDateTimeFromMilliseconds(BarMilliseconds(start) + qint64{minutes} * 60000);
    }
    // Only the date is used, so any time of day in start is dropped from the result.
    const QDate date = BarDate(start);
    if (kind == kIntervalWeekly) {
        return StartOfDay(date.addDays(7));
    }
    if (kind == kIntervalMonthly) {
        return StartOfDay(date.addMonths(1));
    }
    // Any kind other than 'I', 'W' or 'M' steps as daily.
    return StartOfDay(date.addDays(1));
}

std::optional<double> LocalToSouthAfrican(double localBarDateTime, const QTimeZone* zone) {
    const QDateTime wall = FromBarDateTime(localBarDateTime);
    const QDateTime local = zone ? QDateTime(wall.date(), wall.time(), *zone)
                                 : QDateTime(wall.date(), wall.time(), Qt::LocalTime);
    // A wall time inside a daylight-saving gap is invalid.
    if (!local.isValid()) {
        return std::nullopt;
    }
    const QDateTime southAfrican = local.toOffsetFromUtc(kSouthAfricanOffsetSeconds);
    // The result is rebuilt without its offset, so it holds South African wall-clock fields.
    return ToBarDateTime(QDateTime(southAfrican.date(), southAfrican.time()));
}

QDateTime SouthAfricanNow() {
    const QDateTime now = Platform::Clock().NowUtc().addSecs(kSouthAfricanOffsetSeconds);
    return QDateTime(now.date(), now.time());
}

QDate SouthAfricanToday() {
    return SouthAfricanNow().date();
}

QDate StampDate(const QTime& stamp, const QDateTime& saNow) {
    constexpr qint64 kMostAhead = 3600;
    constexpr qint64 kSecondsPerDay = 86400;
    const QDate today = saNow.date();
    // secsTo between two times of day lies strictly within ±86 400. Example: at 00:10 a stamp of
    // 23:55 gives 85 500, which is more than 3 600, so it belongs to yesterday. At 23:58 a stamp
    // of 00:01 gives -86 220, which is at most -82 800, so it belongs to tomorrow.
    const qint64 ahead = saNow.time().secsTo(stamp);
    if (ahead > kMostAhead) {
        return today.addDays(-1);
    }
    if (ahead <= kMostAhead - kSecondsPerDay) {
        return today.addDays(1);
    }
    return today;
}
