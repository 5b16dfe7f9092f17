#pragma once

#include <QDateTime>
#include <QString>

#include "data/barmodel.h"

// What a chart window is stored as when the program closes, and reopens to at the next start:
// one security at one interval from one source, the template it is drawn with, and its view.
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

    // The same security at the same interval from the same source.
    bool SameSecurity(const TQVChartState& other) const {
        return source == other.source && symbol == other.symbol && interval == other.interval;
    }
};
