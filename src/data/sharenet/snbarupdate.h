#pragma once

#include <QChar>

#include <optional>
#include <vector>

#include "data/barmodel.h"
#include "data/sharenet/snprotocol.h"

// A live record read once, for every security record it is applied to. A heartbeat (two lines)
// carries local time; a price (seven lines) South African time. Intraday bars are moments in
// local time, while daily and longer bars are dates of the South African calendar, so each
// record is read in both. close and volume are set only when all five numbers of a price
// convert. The conversion is implicit, so a record can be applied directly where it serves one
// history only.
struct TQVParsedUpdate {
    TQVParsedUpdate(const TQVUpdateRecord& record);

    bool heartbeat = false;
    std::optional<double> localMoment;
    std::optional<double> southAfricanMoment;
    std::optional<double> close;
    std::optional<double> volume;
};

// Applies one live record to a history's bars (oldest first, at least one bar) and tells
// whether they changed.
//
// A record older than the newest bar is ignored. A record at or beyond the next bar boundary
// opens the bar it falls in (for a heartbeat a flat bar at the newest close with no volume);
// one inside the newest bar moves its high, low, close and volume (a heartbeat changes
// nothing). Records whose values do not convert change nothing. An intraday interval of
// 0 minutes has no bar boundaries and takes no live records.
bool ApplyUpdateToBars(std::vector<PriceBar>& bars, QChar kind, int minutes,
                       const TQVParsedUpdate& update);
