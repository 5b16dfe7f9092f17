#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QtGlobal>

#include <optional>

// Date-times of the line feed and the history download. Bar date-times are day counts since
// 30 December 1899 (see barmodel.h); the helpers here compare them in whole milliseconds so
// that a price at exactly a bar boundary is never lost to rounding.

// Kind of bar interval of a history: 'D' daily, 'W' weekly, 'M' monthly, 'I' intraday.
inline constexpr QChar kIntervalDaily = u'D';
inline constexpr QChar kIntervalWeekly = u'W';
inline constexpr QChar kIntervalMonthly = u'M';
inline constexpr QChar kIntervalIntraday = u'I';

qint64 BarMilliseconds(double barDateTime);
double BarDateTimeFromMilliseconds(qint64 milliseconds);
QDate BarDate(double barDateTime);

// Composes a date "ddmmyyyy" and a time "hhnnss" (both all digits) into a bar date-time.
// Nothing when either does not convert or names no real date or time. With convert, the value
// is taken as South African time (UTC+2) and turned into local time, using the local rules in
// force at that moment, so a history that crosses a daylight-saving change keeps its hours.
// zone replaces the machine's local time zone (for tests).
std::optional<double> ParseFeedDateTime(const QString& date, const QString& time, bool convert,
                                        const QTimeZone* zone = nullptr);

// The start of the bar that follows a bar starting at start: start plus the minutes for 'I';
// 00:00 of the next day, of seven days later, or of the same day of the next month for 'D',
// 'W' and 'M'. A day of the month that the next month lacks becomes its last day.
double NextBarStart(double start, QChar kind, int minutes);

// The same moment as a local bar date-time, in South African time (UTC+2). Nothing when the
// local time does not exist. zone replaces the machine's local time zone (for tests).
std::optional<double> LocalToSouthAfrican(double localBarDateTime, const QTimeZone* zone = nullptr);

// The date and time of day now in South Africa (UTC+2), as a wall-clock value, from the
// platform clock.
QDateTime SouthAfricanNow();
// Today's date in South Africa.
QDate SouthAfricanToday();

// The South African date of a price stamped only with its time of day: the date of the moment
// nearest to saNow that has that time. The server's clock and this one differ by seconds, not
// hours, so a stamp more than an hour ahead of saNow belongs to the previous day, and one more
// than 23 hours behind it to the next day.
QDate StampDate(const QTime& stamp, const QDateTime& saNow);
