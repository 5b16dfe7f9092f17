/*
 * Keeps the picker entries sorted by group and then by code, records each group name in that
 * order, and derives the visible rows from both. SetEntries and SetFilter both end in Rebuild,
 * which resets the model and puts a heading row before the first matching entry of each group, so
 * every row in rows_ points back into entries_ and groups_. IsHeading, EntryAt, RowOfCode and the
 * Qt overrides read only those rows, while FindCode searches every entry whatever the filter.
 */
#include "widgets/symbollistmodel.h"

#include <QApplication>
#include <QFont>
#include <QStyle>

#include <algorithm>

TQVSymbolListModel::TQVSymbolListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TQVSymbolListModel::SetEntries(std::vector<TQVPickerEntry> entries) {
    // The sort ignores case, and stable_sort keeps the caller's order among entries whose group
    // and code compare equal.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TQVPickerEntry& a, const TQVPickerEntry& b) {
                         const int group = QString::compare(a.Group, b.Group, Qt::CaseInsensitive);
                         if (group != 0) {
                             return group < 0;
                         }
                         return QString::compare(a.Code, b.Code, Qt::CaseInsensitive) < 0;
                     });
    entries_ = std::move(entries);
    groups_.clear();
    for (const TQVPickerEntry& entry : entries_) {
        // The entries are sorted by group, so comparing with the last stored name adds one name
        // per run of equal groups; Rebuild walks the same runs, so group index k names the k-th
        // run.
        if (groups_.empty() || groups_.back() != entry.Group) {
            groups_.push_back(entry.Group);
        }
    }
    Rebuild();
}

void TQVSymbolListModel::SetFilter(const QString& filter) {
    const QString trimmed = filter.trimmed();
    // Comparing the trimmed text means typing a trailing space after "EUR" causes no reset, so the
    // highlight and scroll position are kept.
    if (trimmed == filter_) {
        return;
    }
    filter_ = trimmed;
    Rebuild();
}

void TQVSymbolListModel::Rebuild() {
    beginResetModel();
    rows_.clear();
    matches_ = 0;
    // group counts runs of equal Group during the walk, and headed records whether the current
    // run's heading is already out, so a group with no match gets no heading. Example: groups
    // A{a1,a2} and B{b1} with a filter matching only b1 give the rows {-1,1} and {2,1}, and
    // matches_ is 1.
    int group = -1;
    bool headed = false;
    for (int i = 0; i < EntryCount(); ++i) {
        const TQVPickerEntry& entry = entries_[static_cast<std::size_t>(i)];
        if (group < 0 || groups_[static_cast<std::size_t>(group)] != entry.Group) {
            ++group;
            headed = false;
        }
        const bool match = filter_.isEmpty() || entry.Code.contains(filter_, Qt::CaseInsensitive) ||
                           entry.Name.contains(filter_, Qt::CaseInsensitive);
        if (!match) {
            continue;
        }
        if (!headed) {
            rows_.push_back({-1, group});
            headed = true;
        }
        rows_.push_back({i, group});
        ++matches_;
    }
    endResetModel();
}

bool TQVSymbolListModel::IsHeading(int row) const {
    return row >= 0 && row < rowCount() && rows_[static_cast<std::size_t>(row)].entry < 0;
}

const TQVPickerEntry* TQVSymbolListModel::EntryAt(int row) const {
    if (row < 0 || row >= rowCount() || IsHeading(row)) {
        return nullptr;
    }
    return &entries_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].entry)];
}

// This is a linear, case-sensitive scan over the visible rows only, so a code hidden by the filter
// gives -1.
int TQVSymbolListModel::RowOfCode(const QString& code) const {
    for (int row = 0; row < rowCount(); ++row) {
        const TQVPickerEntry* entry = EntryAt(row);
        if (entry && entry->Code == code) {
            return row;
        }
    }
    return -1;
}

// An exact match returns at once. Case-blind matches are only counted, so "eur" with both "EUR"
// and "Eur" present gives nullptr.
const TQVPickerEntry* TQVSymbolListModel::FindCode(const QString& text) const {
    const TQVPickerEntry* loose = nullptr;
    int looseCount = 0;
    for (const TQVPickerEntry& entry : entries_) {
        if (entry.Code == text) {
            return &entry;
        }
        if (entry.Code.compare(text, Qt::CaseInsensitive) == 0) {
            loose = &entry;
            ++looseCount;
        }
    }
    return looseCount == 1 ? loose : nullptr;
}

int TQVSymbolListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TQVSymbolListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant TQVSymbolListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    // A heading row shows its group name in column 0, and its bold font applies to every column.
    if (row.entry < 0) {
        if (role == Qt::DisplayRole && index.column() == 0) {
            return groups_[static_cast<std::size_t>(row.group)];
        }
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    const TQVPickerEntry& entry = entries_[static_cast<std::size_t>(row.entry)];
    // A note replaces the tool tip; without one, the tool tip repeats the cell's text.
    if (role == Qt::ToolTipRole && !entry.Note.isEmpty()) {
        return entry.Note;
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return index.column() == 0 ? entry.Code : entry.Name;
    }
    if (role == Qt::DecorationRole && index.column() == 1 && !entry.Note.isEmpty()) {
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    return {};
}

QVariant TQVSymbolListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return section == 0 ? QStringLiteral("Symbol") : QStringLiteral("Name");
}

Qt::ItemFlags TQVSymbolListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Headings are shown, never chosen.
    return IsHeading(index.row()) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
