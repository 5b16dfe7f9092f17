/*
 * Offers scan rows to views as a flat Qt table, with a sort and filter proxy on top. The table
 * keeps rows in arrival order, plus a hash from group and symbol to each row's position, so Update
 * can replace rows by symbol without moving them. Cells come from ScanCellText and ScanCellNumber,
 * and the sort role gives numbers where the column is numeric. The proxy reads rows straight from
 * the table to filter on text and Bartels score and to sort. Its source must be a
 * TQVScanTableModel.
 */
#include "scanner/scantablemodel.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace {

// A plain cast, so column numbers and TQVScanColumn values must run in the same order.
TQVScanColumn ColumnOf(int column) {
    return static_cast<TQVScanColumn>(column);
}

// Columns without a hint give an empty string, which headerData turns into no tooltip.
QString ColumnHint(TQVScanColumn column) {
    switch (column) {
        case TQVScanColumn::LastClose:
            return QStringLiteral("The close of the newest bar");
        case TQVScanColumn::CycleLength:
            return QStringLiteral(
                "The dominant cycle: of the cycles the mode selects, the one "
                "of the largest amplitude; its length in bars");
        case TQVScanColumn::Amplitude:
            return QStringLiteral(
                "The amplitude of the dominant cycle's fitted sinusoid, in "
                "price units");
        case TQVScanColumn::Bartels:
            return QStringLiteral(
                "The Bartels score of the dominant cycle: the confidence in "
                "percent that its phase persists");
        case TQVScanColumn::Strength:
            return QStringLiteral(
                "The amplitude in percent of the last close, per bar of "
                "cycle length");
        case TQVScanColumn::BartelsCycles:
            return QStringLiteral(
                "How many of the selected cycles score at least 60 % in the "
                "Bartels test");
        case TQVScanColumn::TurnBars:
            return QStringLiteral(
                "Bars from the last bar to the next turning point of the "
                "Cycles-Trig projection");
        case TQVScanColumn::Turn:
            return QStringLiteral("Whether the projection turns down (top) or up (bottom) there");
        case TQVScanColumn::TurnChange:
            return QStringLiteral(
                "The projection's change from the last bar to the turn, in "
                "percent of the last close");
        case TQVScanColumn::HitRate:
            return QStringLiteral(
                "Direction hit rate of the projections made at the last 20 "
                "bars, against the bars known after each");
        case TQVScanColumn::Correlation:
            return QStringLiteral(
                "Correlation of those projections with the detrended closes "
                "after each cut");
        default:
            return {};
    }
}

}  // namespace

// The 0x1f separator keeps keys apart that plain joining would merge: group "AB" with symbol "C"
// and group "A" with symbol "BC" give different keys.
QString TQVScanTableModel::KeyOf(const TQVSymbolEntry& entry) {
    return entry.Folder + QChar(0x1f) + entry.Symbol;
}

void TQVScanTableModel::Clear() {
    // A reset makes views and proxies drop everything. positions_ is cleared with rows_ so that no
    // key points past the end.
    beginResetModel();
    rows_.clear();
    positions_.clear();
    endResetModel();
}

void TQVScanTableModel::Append(const std::vector<TQVScanRow>& rows) {
    if (rows.empty()) {
        return;
    }
    // One insert notice covers the whole batch: with 5 rows held and 3 appended, the view hears of
    // rows 5 to 7. Each key maps to its row's position taken before the push. A key that repeats
    // in the batch ends up mapped to its later row, since QHash::insert replaces.
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (const TQVScanRow& row : rows) {
        positions_.insert(KeyOf(row.entry), static_cast<int>(rows_.size()));
        rows_.push_back(row);
    }
    endInsertRows();
}

void TQVScanTableModel::Update(const std::vector<TQVScanRow>& rows) {
    // The view hears of the cells that changed, in one notice per run of neighbouring rows: a
    // sorted view re-sorts only those rows, and none when it sorts by a column that kept its
    // values.
    std::vector<int> changed;
    // An empty column range to begin with: left lies past the last column and right lies below 0.
    // Both grow to span every column that changed in any updated row, and all notices use that one
    // span.
    int left = kScanColumnCount;
    int right = -1;
    for (const TQVScanRow& row : rows) {
        const auto found = positions_.constFind(KeyOf(row.entry));
        if (found == positions_.constEnd()) {
            // Rows of symbols the table does not hold are skipped and never added.
            continue;
        }
        TQVScanRow& kept = rows_[static_cast<size_t>(*found)];
        for (int column = 0; column < kScanColumnCount; ++column) {
            const TQVScanColumn scanColumn = ColumnOf(column);
            if (ScanCellText(kept, scanColumn) != ScanCellText(row, scanColumn) ||
                ScanCellNumber(kept, scanColumn) != ScanCellNumber(row, scanColumn)) {
                left = std::min(left, column);
                right = std::max(right, column);
            }
        }
        // The row is replaced even when no cell differs. Its position is still listed, but if no
        // column changed in any row, the check below sends no notice at all.
        kept = row;
        changed.push_back(*found);
    }
    if (right < left) {
        return;
    }
    // Sorting puts neighbouring rows next to each other. Changed positions 7, 3, 4 and 9 give
    // three notices: rows 3 to 4, row 7 and row 9. The <= test also folds in a position listed
    // twice, which happens when the same symbol comes twice in rows.
    std::sort(changed.begin(), changed.end());
    for (size_t first = 0; first < changed.size();) {
        size_t last = first;
        while (last + 1 < changed.size() && changed[last + 1] <= changed[last] + 1) {
            ++last;
        }
        emit dataChanged(index(changed[first], left), index(changed[last], right));
        first = last + 1;
    }
}

int TQVScanTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TQVScanTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kScanColumnCount;
}

QVariant TQVScanTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // Row does not check bounds, so the index must come from this model.
    const TQVScanRow& row = Row(index.row());
    const TQVScanColumn column = ColumnOf(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return ScanCellText(row, column);
        case kSortRole:
            if (IsNumericColumn(column)) {
                const std::optional<double> value = ScanCellNumber(row, column);
                // A numeric cell without a value gives an empty QVariant rather than 0, so it
                // cannot sort as a real zero.
                return value ? QVariant(*value) : QVariant();
            }
            return ScanCellText(row, column);
        case Qt::TextAlignmentRole:
            return IsNumericColumn(column) ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter)
                                           : QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // Rows whose bars were never loaded are drawn in dark red; loaded rows keep the view's
            // colour.
            return row.loaded ? QVariant() : QBrush(QColor(0xA0, 0, 0));
        // Only the Status and Name columns have tooltips, and these repeat the cell's text.
        case Qt::ToolTipRole:
            return column == TQVScanColumn::Status || column == TQVScanColumn::Name
                       ? QVariant(ScanCellText(row, column))
                       : QVariant();
        default:
            return {};
    }
}

QVariant TQVScanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the columns get the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= kScanColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return ScanColumnCaption(ColumnOf(section));
    }
    if (role == Qt::ToolTipRole) {
        const QString hint = ColumnHint(ColumnOf(section));
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    return {};
}

void TQVScanFilterModel::SetText(const QString& text) {
    // The text is trimmed, so text of spaces alone shows every row. invalidateFilter runs
    // filterAcceptsRow again on every source row.
    text_ = text.trimmed();
    invalidateFilter();
}

void TQVScanFilterModel::SetMinBartels(double score) {
    // A score of 0 or less turns the Bartels condition off.
    minBartels_ = score;
    invalidateFilter();
}

int TQVScanFilterModel::SourceRow(int shownRow) const {
    return mapToSource(index(shownRow, 0)).row();
}

const TQVScanRow& TQVScanFilterModel::RowOf(int sourceRow) const {
    // A static cast: the source model must be a TQVScanTableModel.
    return static_cast<const TQVScanTableModel*>(sourceModel())->Row(sourceRow);
}

bool TQVScanFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const TQVScanRow& row = RowOf(sourceRow);
    // With a minimum set, a row passes only if it was loaded, has a cycle and scores at least that
    // much. With 60, failed rows and a row scoring 59.5 both drop out.
    if (minBartels_ > 0 && !(row.loaded && row.scan.hasCycle && row.scan.bartels >= minBartels_)) {
        return false;
    }
    if (text_.isEmpty()) {
        return true;
    }
    const TQVSymbolEntry& entry = row.entry;
    // A match anywhere in the symbol, the group or the name is enough.
    return entry.Symbol.contains(text_, Qt::CaseInsensitive) ||
           entry.Folder.contains(text_, Qt::CaseInsensitive) ||
           entry.Name.contains(text_, Qt::CaseInsensitive);
}

bool TQVScanFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Straight from the rows, as the sort role gives them: a sort compares many times.
    const TQVScanRow& rowA = RowOf(left.row());
    const TQVScanRow& rowB = RowOf(right.row());
    // Both indices are in the column being sorted, so the left one's column stands for both.
    const TQVScanColumn column = static_cast<TQVScanColumn>(left.column());
    // The proxy reverses this result for a descending sort, so the branches below read the order
    // and make up for that reversal.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    int compared = 0;
    bool missingA = false;
    bool missingB = false;
    if (IsNumericColumn(column)) {
        const std::optional<double> a = ScanCellNumber(rowA, column);
        const std::optional<double> b = ScanCellNumber(rowB, column);
        missingA = !a;
        missingB = !b;
        if (a && b) {
            compared = *a < *b ? -1 : (*a > *b ? 1 : 0);
        }
    } else {
        const QString a = ScanCellText(rowA, column);
        const QString b = ScanCellText(rowB, column);
        missingA = a.isEmpty();
        missingB = b.isEmpty();
        if (!missingA && !missingB) {
            // Empty text counts as missing, so only two non-empty texts are compared, in the order
            // of the current locale.
            compared = QString::localeAwareCompare(a, b);
        }
    }
    // The order the view shows is this one, reversed when descending; what has no value goes
    // last either way, and ties follow the ranking, which is never reversed.
    if (missingA != missingB) {
        // Ascending with only A missing: false == false gives true, which is negated, so A is not
        // less and goes after B. Descending: true == true gives true, A counts as less, and the
        // reversal puts it after B again.
        return missingA == descending;
    }
    if (compared != 0) {
        return compared < 0;
    }
    // When ascending the ranking is returned as it is. When descending it is negated, so that the
    // view's reversal turns it back.
    const bool ranked = RanksBefore(rowA, rowB);
    return descending ? !ranked : ranked;
}
