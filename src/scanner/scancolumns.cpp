/*
 * Turns scan rows into column cells, ranks them and writes them as CSV. A table indexed by the
 * column's enum value gives each column its caption, JSON key and decimals. ScanCellNumber picks a
 * row's value for a numeric column, or nothing. ScanCellText returns the row's text fields
 * directly, or formats that number with the column's decimals. ScanRowsCsv builds every line from
 * ScanCellText, so the export carries the same rounded text. RankRows sorts with RanksBefore.
 */
#include "scanner/scancolumns.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

struct ColumnFacts {
    const char* caption;
    const char* key;
    int decimals;  // -1: not a number
};

// Indexed by the column's enum value, so the entries must follow the order of TQVScanColumn. A
// column added to the enum needs its entry here at the same place.
constexpr ColumnFacts kColumns[kScanColumnCount] = {
    {"Symbol", "symbol", -1},
    {"Group", "group", -1},
    {"Name", "name", -1},
    {"Last Close", "last_close", 4},
    {"Cycle (bars)", "cycle_length", 0},
    {"Amplitude", "amplitude", 4},
    {"Bartels %", "bartels", 1},
    {"Strength %/bar", "strength", 4},
    {"Bartels Cycles", "bartels_cycles", 0},
    {"Next Turn (bars)", "turn_bars", 0},
    {"Turn", "turn", -1},
    {"Projected %", "turn_change", 2},
    {"Hit Rate", "hit_rate", 3},
    {"Correlation", "correlation", 3},
    {"Status", "status", -1},
};

// No range check: column must be one of the enum's values.
const ColumnFacts& FactsOf(TQVScanColumn column) {
    return kColumns[static_cast<int>(column)];
}

// value with at most `decimals` decimals, trailing zeros dropped.
QString NumberText(double value, int decimals) {
    // Example: NumberText(12.5, 4) gives "12.5000", trimmed to "12.5". NumberText(3.0, 2) gives
    // "3.00", then "3.", then "3". With 0 decimals nothing is trimmed, so "120" keeps its zero.
    QString text = QString::number(value, 'f', decimals);
    if (decimals > 0) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    // A small negative value rounds to "-0.00", is trimmed to "-0" and shows as "0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

// Only fields holding a comma, quote or line end are quoted, with inner quotes doubled: a"b
// becomes "a""b".
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// 0 for a row with a cycle, 1 without, 2 not loaded.
int RankClass(const TQVScanRow& row) {
    // A row that was not loaded ranks last whatever its scan holds.
    if (!row.loaded) {
        return 2;
    }
    return row.scan.hasCycle ? 0 : 1;
}

}  // namespace

QString ScanColumnCaption(TQVScanColumn column) {
    return QString::fromLatin1(FactsOf(column).caption);
}

QString ScanColumnKey(TQVScanColumn column) {
    return QString::fromLatin1(FactsOf(column).key);
}

bool IsNumericColumn(TQVScanColumn column) {
    return FactsOf(column).decimals >= 0;
}

std::optional<double> ScanCellNumber(const TQVScanRow& row, TQVScanColumn column) {
    const qv::CycleScanRow& scan = row.scan;
    if (!row.loaded) {
        return std::nullopt;
    }
    switch (column) {
        case TQVScanColumn::LastClose:
            // A loaded row with no bars has no last close to show.
            return scan.bars > 0 ? std::optional<double>(scan.lastClose) : std::nullopt;
        case TQVScanColumn::CycleLength:
        case TQVScanColumn::Amplitude:
        case TQVScanColumn::Bartels:
        case TQVScanColumn::Strength:
            if (!scan.hasCycle) {
                return std::nullopt;
            }
            return column == TQVScanColumn::CycleLength ? scan.cycleLength
                   : column == TQVScanColumn::Amplitude ? scan.amplitude
                   : column == TQVScanColumn::Bartels   ? scan.bartels
                                                        : scan.strength;
        case TQVScanColumn::BartelsCycles:
            return scan.tooFewBars ? std::nullopt : std::optional<double>(scan.bartelsCycles);
        case TQVScanColumn::TurnBars:
        case TQVScanColumn::TurnChange:
            if (scan.turn == qv::TurnKind::None) {
                return std::nullopt;
            }
            return column == TQVScanColumn::TurnBars ? scan.turnBars : scan.turnChange;
        case TQVScanColumn::HitRate:
        case TQVScanColumn::Correlation:
            // Hit rate and correlation have a value only once at least one cut was scored.
            if (scan.scoredCuts == 0) {
                return std::nullopt;
            }
            return column == TQVScanColumn::HitRate ? scan.hitRate : scan.correlation;
        // Symbol, Group, Name, Turn and Status carry no number.
        default:
            return std::nullopt;
    }
}

QString ScanCellText(const TQVScanRow& row, TQVScanColumn column) {
    switch (column) {
        case TQVScanColumn::Symbol:
            return row.entry.Symbol;
        case TQVScanColumn::Group:
            return row.entry.Folder;
        case TQVScanColumn::Name:
            return row.entry.Name;
        case TQVScanColumn::Turn:
            return row.loaded ? QString::fromLatin1(qv::TurnKindName(row.scan.turn).data(),
                                                    qv::TurnKindName(row.scan.turn).size())
                              : QString();
        case TQVScanColumn::Status:
            return row.status;
        default:
            break;
    }
    // Every column not handled above is numeric. Its text is the number rounded with the column's
    // decimals, or empty when ScanCellNumber gives none.
    const std::optional<double> value = ScanCellNumber(row, column);
    return value ? NumberText(*value, FactsOf(column).decimals) : QString();
}

// Classes come first: 0 has a cycle, 1 is loaded without one, 2 is not loaded. Within class 0 the
// higher strength comes first, so 0.8 ranks before 0.5. Equal strengths, and the other classes,
// fall through to group and then symbol, both ascending.
bool RanksBefore(const TQVScanRow& a, const TQVScanRow& b) {
    const int classA = RankClass(a);
    const int classB = RankClass(b);
    if (classA != classB) {
        return classA < classB;
    }
    if (classA == 0 && a.scan.strength != b.scan.strength) {
        return a.scan.strength > b.scan.strength;
    }
    if (a.entry.Folder != b.entry.Folder) {
        return a.entry.Folder < b.entry.Folder;
    }
    return a.entry.Symbol < b.entry.Symbol;
}

void RankRows(std::vector<TQVScanRow>& rows) {
    // Stable, so rows equal in every key keep their input order.
    std::stable_sort(rows.begin(), rows.end(), RanksBefore);
}

// A line of captions, then one line per row in the given order. Every line ends with a line feed,
// the last included.
QString ScanRowsCsv(const std::vector<const TQVScanRow*>& rows) {
    QStringList fields;
    for (int c = 0; c < kScanColumnCount; ++c) {
        fields.append(CsvField(ScanColumnCaption(static_cast<TQVScanColumn>(c))));
    }
    QString text = fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const TQVScanRow* row : rows) {
        fields.clear();
        for (int c = 0; c < kScanColumnCount; ++c) {
            fields.append(CsvField(ScanCellText(*row, static_cast<TQVScanColumn>(c))));
        }
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text;
}
