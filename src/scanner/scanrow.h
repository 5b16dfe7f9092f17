#pragma once

#include <QString>

#include "analysis/cyclescanner.h"
#include "analysis/qvfunctioncycles.h"
#include "data/barmodel.h"
#include "data/interfacedata.h"

// What one scan is asked for: the symbols of one data source (of one group of its index, or
// all), their newest bars at one interval, and the cycle mode the model runs in.
struct TQVScanRequest {
    TQVDataSource source = qvdsNone;
    QString group;  // a Folder of the symbol index; empty for all
    bool allGroups = true;
    TQVInterval interval = qviDaily;
    int bars = 900;
    qv::TQVCycles mode = qv::qvcAll;
};

// One symbol's row: what the scan found, or why it found nothing.
struct TQVScanRow {
    TQVSymbolEntry entry;
    bool loaded = false;  // its bars were loaded and scanned
    QString status;       // why it was not, or what the scan could not find; empty otherwise
    qv::CycleScanRow scan;
};

// The row of a symbol whose bars could not be had.
TQVScanRow FailedRow(const TQVSymbolEntry& entry, const QString& reason);
// The row of a symbol whose bars were scanned; notes a scan that found too few bars or no cycle.
TQVScanRow ScannedRow(const TQVSymbolEntry& entry, const qv::CycleScanRow& scan);

// The symbols a scan covers, in index order.
std::vector<TQVSymbolEntry> ScanSymbols(const std::vector<TQVSymbolEntry>& index,
                                        const TQVScanRequest& request);

// The groups of an index (their Folder values), each once, in the order they first appear.
QStringList IndexGroups(const std::vector<TQVSymbolEntry>& index);

// The cycle modes a scan offers and their texts.
inline constexpr qv::TQVCycles kScanModes[] = {qv::qvcAll, qv::qvcMini, qv::qvcBartAll,
                                               qv::qvcBartTrade, qv::qvcBartTrend};
