#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "scanner/scanrow.h"

// The columns of the scanner's table, of its CSV export and of `qvanalyze scan`, in order.
enum class TQVScanColumn {
    Symbol,
    Group,
    Name,
    LastClose,
    CycleLength,
    Amplitude,
    Bartels,
    Strength,
    BartelsCycles,
    TurnBars,
    Turn,
    TurnChange,
    HitRate,
    Correlation,
    Status,
};
inline constexpr int kScanColumnCount = static_cast<int>(TQVScanColumn::Status) + 1;

// The column's caption ("Cycle (bars)") and its key in JSON ("cycle_length").
QString ScanColumnCaption(TQVScanColumn column);
QString ScanColumnKey(TQVScanColumn column);
bool IsNumericColumn(TQVScanColumn column);

// The value a row shows in a numeric column; nothing where the row has none (a symbol that
// was not loaded, a scan without a cycle or turn, no scored cut).
std::optional<double> ScanCellNumber(const TQVScanRow& row, TQVScanColumn column);
// The text a row shows in a column, numbers rounded for reading; empty where it has none.
QString ScanCellText(const TQVScanRow& row, TQVScanColumn column);

// The scanner's ranking: the strongest cycle first, then the rows without a cycle, then those
// not loaded; symbols in order within each.
bool RanksBefore(const TQVScanRow& a, const TQVScanRow& b);
void RankRows(std::vector<TQVScanRow>& rows);

// Every row as a line of comma-separated fields under a line of captions; fields holding a
// comma, quote or line end are quoted.
QString ScanRowsCsv(const std::vector<const TQVScanRow*>& rows);
