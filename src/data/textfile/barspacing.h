#pragma once

#include <QString>

#include <bitset>
#include <vector>

#include "data/barmodel.h"

// The bar interval of a price history, told by the spacing of its bars.
struct TQVBarSpacing {
    enum class Kind { Unknown, Daily, Weekly, Monthly, Minutes };
    Kind kind = Kind::Unknown;
    int minutes = 0;  // the bar length of Minutes
    QString problem;  // why the spacing is Unknown

    bool Calendar() const {
        return kind == Kind::Daily || kind == Kind::Weekly || kind == Kind::Monthly;
    }
};

// "Daily", "Weekly", "Monthly", "5 Minutes", "1 Minute"; "unknown" for Unknown.
QString SpacingName(const TQVBarSpacing& spacing);

// Calendar bars (never two on one date) are daily, weekly or monthly by the most common number
// of days between them; other bars are as many minutes long as the most common gap between two
// bars of the same day. A single calendar bar counts as daily.
TQVBarSpacing DetectSpacing(const std::vector<PriceBar>& bars);

// The intervals bars of that spacing can be charted at: their own, and the longer ones made by
// joining them (daily bars make weekly and monthly bars; minute bars every intraday interval
// that is a whole multiple of their length, and daily, weekly and monthly bars).
std::bitset<kIntervalCount> IntervalsBuiltFrom(const TQVBarSpacing& spacing);

// The bars at interval, joined from bars of the given spacing (oldest first); the bars as they
// are for their own interval, calendar bars at midnight. A joined bar starts at its period's
// start (its day, Monday of its week, the first of its month, the whole multiple of its length
// since midnight), opens with its
// first bar, closes with its last and holds the highest high, lowest low and the sum of the
// volumes. Nothing for an interval the spacing cannot build.
std::vector<PriceBar> BuildBars(const std::vector<PriceBar>& bars, const TQVBarSpacing& spacing,
                                TQVInterval interval);
