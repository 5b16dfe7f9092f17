#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The text a chart shows for a bar's date-time: the locale's short date, a blank and its long
// time (without a time-zone name); the time is left out when the value is exactly midnight, so
// daily bars show their date only. Nothing when the value is not a date-time between the years
// 1 and 9999.
std::optional<QString> BarDateTimeText(double dateTime, const QLocale& locale = QLocale());
