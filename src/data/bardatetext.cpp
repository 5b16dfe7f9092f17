#include "data/bardatetext.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace {

const QDate kBarDateBase(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;
// Day numbers of 1 January 0001 and of the day after 31 December 9999.
const double kFirstDay = static_cast<double>(kBarDateBase.daysTo(QDate(1, 1, 1)));
const double kAfterLastDay = static_cast<double>(kBarDateBase.daysTo(QDate(9999, 12, 31)) + 1);

// The locale's long time format without its time-zone field.
QString LongTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        }
        if (quoted || c != QLatin1Char('t')) {
            kept.append(c);
            continue;
        }
        while (!kept.isEmpty() && kept.back().isSpace()) {
            kept.chop(1);
        }
        while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t')) {
            ++i;
        }
    }
    return kept.trimmed();
}

}  // namespace

std::optional<QString> BarDateTimeText(double dateTime, const QLocale& locale) {
    if (!std::isfinite(dateTime) || dateTime < kFirstDay || dateTime >= kAfterLastDay) {
        return std::nullopt;
    }
    // The date and the time of day as they stand, to the nearest millisecond; no time-zone
    // conversion, so a time in a daylight-saving gap is shown as it was recorded.
    const qint64 totalMs = std::llround(dateTime * kMsPerDay);
    const qint64 days = totalMs >= 0 ? totalMs / kMsPerDay : (totalMs - kMsPerDay + 1) / kMsPerDay;
    const QDate date = kBarDateBase.addDays(days);
    const QTime time =
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(totalMs - days * kMsPerDay));
    QString text = locale.toString(date, QLocale::ShortFormat);
    if (time != QTime(0, 0)) {
        text += QLatin1Char(' ') + locale.toString(time, LongTimeFormat(locale));
    }
    return text;
}
