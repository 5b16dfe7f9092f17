/*
 * Builds the rows a scan shows, one per symbol, and picks from the symbol index which symbols and
 * groups a scan covers. FailedRow and ScannedRow differ in whether the row counts as loaded and in
 * where its status text comes from. ScanSymbols and IndexGroups both walk the index once, front to
 * back, so their results keep index order.
 */
#include "scanner/scanrow.h"

#include <QStringList>

TQVScanRow FailedRow(const TQVSymbolEntry& entry, const QString& reason) {
    TQVScanRow row;
    row.entry = entry;
    row.status = reason;
    return row;
}

TQVScanRow ScannedRow(const TQVSymbolEntry& entry, const qv::CycleScanRow& scan) {
    TQVScanRow row;
    row.entry = entry;
    row.loaded = true;
    row.scan = scan;
    // A row short of bars reports its count against qv::ScanMinPoints; only when that holds no
    // note does a missing cycle get one, so a scan with a cycle keeps an empty status.
    if (scan.tooFewBars) {
        row.status = QStringLiteral("Too few bars: %1, the cycle scan needs %2")
                         .arg(scan.bars)
                         .arg(qv::ScanMinPoints);
    } else if (!scan.hasCycle) {
        row.status = QStringLiteral("No cycle selected");
    }
    return row;
}

std::vector<TQVSymbolEntry> ScanSymbols(const std::vector<TQVSymbolEntry>& index,
                                        const TQVScanRequest& request) {
    std::vector<TQVSymbolEntry> symbols;
    for (const TQVSymbolEntry& entry : index) {
        // allGroups wins, so group is read only when allGroups is false.
        if (request.allGroups || entry.Folder == request.group) {
            symbols.push_back(entry);
        }
    }
    return symbols;
}

QStringList IndexGroups(const std::vector<TQVSymbolEntry>& index) {
    QStringList groups;
    for (const TQVSymbolEntry& entry : index) {
        if (!groups.contains(entry.Folder)) {
            groups.append(entry.Folder);
        }
    }
    return groups;
}
