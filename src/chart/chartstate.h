#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "chart/qvcolor.h"
#include "chart/qvindicator.h"
#include "data/barmodel.h"

// An indicator of a chart as it is drawn: its settings with the pens of its lines, and whether
// the trader hid it.
struct TQVStoredIndicator {
    TQVIndicator settings;
    bool hidden = false;
};

// A trend line of a chart: the pane it is drawn on (0: the price, n: the nth indicator box), its
// pen, and its two ends by date-time and value.
struct TQVStoredTrendLine {
    int pane = 0;
    TQVColor color = qvcolor::Blue;
    int width = 1;
    QDateTime start;
    double startValue = 0;
    QDateTime end;
    double endValue = 0;
};

// What a chart window is stored as when the program closes, and reopens to at the next start:
// one security at one interval from one source, the template it is drawn with, its indicators
// and trend lines, and its view.
struct TQVChartState {
    TQVDataSource source = qvdsNone;
    QString symbol;
    QString group;  // the symbol's market or folder
    TQVInterval interval = qviMin60;
    QString templateFile;
    int priceStyle = -1;  // -1: the template's
    int points = 0;       // bars across the view; 0: as many as the chart's zoom rule gives
    // The view ends at the last bar, and follows new bars, or at the bar of lastShown.
    bool atEnd = true;
    QDateTime lastShown;
    // Boxes first, then the overlays, each in chart order; nothing: the template's.
    std::optional<std::vector<TQVStoredIndicator>> indicators;
    std::vector<TQVStoredTrendLine> trendLines;

    // The same security at the same interval from the same source.
    bool SameSecurity(const TQVChartState& other) const {
        return source == other.source && symbol == other.symbol && interval == other.interval;
    }
};
