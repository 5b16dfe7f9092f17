#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Writes a folder of price files from the synthetic market, as a trader's exports would look:
// daily bars in "Daily" and 5-minute bars in "Intraday", each file in one of the common export
// layouts (comma, semicolon or tab separated; with a header in English or German, or without
// one; ISO, yyyymmdd, yyyy.MM.dd, day-first, month-first, month-name and Unix-time dates; a
// history site's quoted, newest-first download). The newest bars end at endMinute (minutes since
// 1970-01-01 00:00 South African time). Files are replaced whole. Returns the files written,
// relative to the folder; on failure nothing more is written and error says why.
QStringList WriteSamplePriceFiles(const QString& folder, int64_t endMinute, uint64_t seed,
                                  QString* error = nullptr);
