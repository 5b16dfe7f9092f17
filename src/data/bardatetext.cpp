/*
 * Converts bar date-times, counted as days from 30 December 1899, to and from the locale's short
 * date plus long time text. The time format is the locale's long one with unquoted 't' fields and
 * the blanks before them removed. Parsing splits the text on blanks, taking as many leading words
 * for the date as the short date format has blanks plus one.
 */
#include "data/bardatetext.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace {

// Day 0 of the bar date-time count.
const QDate kBarDateBase(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;
// Day numbers of 1 January 0001 and of the day after 31 December 9999.
const double kFirstDay = static_cast<double>(kBarDateBase.daysTo(QDate(1, 1, 1)));
// The exclusive upper bound: the day after 31 December 9999.
const double kAfterLastDay = static_cast<double>(kBarDateBase.daysTo(QDate(9999, 12, 31)) + 1);

// The count of blanks outside quoted text.
int BlankCount(const QString& format) {
    int blanks = 0;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c.isSpace()) {
            ++blanks;
        }
    }
    return blanks;
}

}  // namespace

QString BarTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // Quotes toggle literal text, so a quoted 't' is kept; an unquoted run like "tt" is
        // dropped together with the blanks before it, e.g. "h:mm:ss AP t" becomes "h:mm:ss AP".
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

std::optional<QString> BarDateTimeText(double dateTime, const QLocale& locale) {
    if (!std::isfinite(dateTime) || dateTime < kFirstDay || dateTime >= kAfterLastDay) {
        return std::nullopt;
    }
    // The date and the time of day as they stand, to the nearest millisecond; no time-zone
    // conversion, so a time in a daylight-saving gap is shown as it was recorded.
    const qint64 totalMs = std::llround(dateTime * kMsPerDay);
    // Floor division for values before the base: totalMs of -1 gives days -1 and a time of
    // 23:59:59.999 on 29 December 1899.
    const qint64 days = totalMs >= 0 ? totalMs / kMsPerDay : (totalMs - kMsPerDay + 1) / kMsPerDay;
    const QDate date = kBarDateBase.addDays(days);
    const QTime time =
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(totalMs - days * kMsPerDay));
    QString text = locale.toString(date, QLocale::ShortFormat);
    // Exact midnight writes the date only, which BarDateTimeFromText reads back as time 00:00.
    if (time != QTime(0, 0)) {
        text += QLatin1Char(' ') + locale.toString(time, BarTimeFormat(locale));
    }
    return text;
}

std::optional<double> BarDateTimeFromText(const QString& text, const QLocale& locale) {
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    const QStringList words = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A short format of "d MMM yyyy" has two blanks, so the first three words are the date and any
    // rest is the time.
    const int dateWords = BlankCount(dateFormat) + 1;
    if (words.size() < dateWords) {
        return std::nullopt;
    }
    QDate date = locale.toDate(words.mid(0, dateWords).join(QLatin1Char(' ')), dateFormat);
    QTime time(0, 0);
    if (words.size() > dateWords) {
        time = locale.toTime(words.mid(dateWords).join(QLatin1Char(' ')), BarTimeFormat(locale));
    }
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    // Years more than 80 before the current one are moved forward a century at a time.
    if (!dateFormat.contains(QStringLiteral("yyyy"))) {
        // Two-digit years read as the century that puts them nearest to this year.
        const int thisYear = QDate::currentDate().year();
        while (date.year() < thisYear - 80) {
            date = date.addYears(100);
        }
    }
    return static_cast<double>(kBarDateBase.daysTo(date)) +
           static_cast<double>(time.msecsSinceStartOfDay()) / kMsPerDay;
}
