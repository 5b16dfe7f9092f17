#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

// One entry of a picker list: a code, the name it stands for, and the group it is listed under;
// a note marks an entry that cannot be used and says why.
struct TQVPickerEntry {
    QString Group;
    QString Code;
    QString Name;
    QString Note = {};
};

// The rows of a grouped, filterable list: each group that has matching entries shows a heading
// row followed by its entries, groups and entries in ascending order (groups by name, entries by
// code within their group). An entry matches when its code or name contains the filter text,
// ignoring case; an empty filter matches every entry. Columns: code, name. An entry with a note
// shows a warning sign beside its name and the note as its tool tip.
class TQVSymbolListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TQVSymbolListModel(QObject* parent = nullptr);

    void SetEntries(std::vector<TQVPickerEntry> entries);
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    const QString& Filter() const { return filter_; }
    void SetFilter(const QString& filter);

    bool IsHeading(int row) const;
    // The entry shown in row; nullptr for a heading or a row out of range.
    const TQVPickerEntry* EntryAt(int row) const;
    // The row showing the entry with exactly this code, or -1.
    int RowOfCode(const QString& code) const;
    // Entries whose code equals text exactly, else the one entry whose code equals it ignoring
    // case; nullptr when there is no such entry or several.
    const TQVPickerEntry* FindCode(const QString& text) const;
    // Entries matching the filter.
    int MatchCount() const { return matches_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    // A row: a heading (entry == -1) naming group `group`, or the entry at `entry`.
    struct Row {
        int entry;
        int group;
    };
    void Rebuild();

    std::vector<TQVPickerEntry> entries_;  // sorted by group, then code
    std::vector<QString> groups_;
    std::vector<Row> rows_;
    QString filter_;
    int matches_ = 0;
};
