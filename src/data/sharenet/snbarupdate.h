#pragma once

#include <QChar>

#include <vector>

#include "data/barmodel.h"
#include "data/sharenet/snprotocol.h"

// Applies one live record to a history's bars (oldest first, at least one bar) and tells
// whether they changed.
//
// A price (seven lines) is dated in South African time, turned into local time for intraday
// bars; a heartbeat (two lines) already carries local time. A record older than the newest bar
// is ignored. A record at or beyond the next bar boundary opens the bar it falls in (for a
// heartbeat a flat bar at the newest close with no volume); one inside the newest bar moves
// its high, low, close and volume (a heartbeat changes nothing). Records whose values do not
// convert change nothing. An intraday interval of 0 minutes has no bar boundaries and takes no
// live records.
bool ApplyUpdateToBars(std::vector<PriceBar>& bars, QChar kind, int minutes,
                       const TQVUpdateRecord& record);
