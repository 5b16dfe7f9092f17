#pragma once

#include <QByteArray>
#include <QString>

#include "marketmodel.h"

namespace qvsim {

struct HistoryRequest {
    QString symbol;    // as requested, possibly with ".X"
    QString exchange;  // the market: JSE, FOREX or SPOT
    int tick = 0;      // bar length in minutes; 0 for daily bars
    int bars = 0;
    qint64 endMinute = 0;  // SAST minutes
};

// The body of a history download: two preamble lines, the column names (with two columns a
// client ignores) and one line per bar, oldest first, in South African time, with CRLF line
// ends. An unknown symbol gives the column names and no bars. With a bad value, the middle
// bar's close is not a number.
QByteArray HistoryCsv(const market::MarketModel& model, const HistoryRequest& request,
                      bool badValue);

}  // namespace qvsim
