#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The text a chart shows for a bar's date-time: the locale's short date, a blank and its long
// time (without a time-zone name); the time is left out when the value is exactly midnight, so
// daily bars show their date only. Nothing when the value is not a date-time between the years
// 1 and 9999.
std::optional<QString> BarDateTimeText(double dateTime, const QLocale& locale = QLocale());

// The locale's long time format without its time-zone field, as BarDateTimeText writes times.
QString BarTimeFormat(const QLocale& locale = QLocale());

// The date-time a text of BarDateTimeText stands for; nothing when the text is not one. A
// two-digit year is read in the century that puts it nearest to the present year.
std::optional<double> BarDateTimeFromText(const QString& text, const QLocale& locale = QLocale());
