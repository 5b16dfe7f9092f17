#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>

#include <vector>

#include "scanner/scancolumns.h"

// The rows of a scan as a table, one column per scan column. The sort role gives numbers as
// numbers; a cell without a value gives nothing.
class TQVScanTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kSortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void Clear();
    void Append(const std::vector<TQVScanRow>& rows);
    // Replaces the rows of the same symbols (those of other symbols are passed over).
    void Update(const std::vector<TQVScanRow>& rows);
    const TQVScanRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
    const std::vector<TQVScanRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    static QString KeyOf(const TQVSymbolEntry& entry);

    std::vector<TQVScanRow> rows_;
    QHash<QString, int> positions_;  // by group and symbol
};

// The rows shown: those whose symbol, group or name holds the filter text (in any case) and,
// with a minimum Bartels score above 0, whose dominant cycle scores at least that. Sorting by a
// column puts the cells without a value last in either order, and ties in symbol order.
class TQVScanFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetText(const QString& text);
    void SetMinBartels(double score);
    // The source row of a shown row.
    int SourceRow(int shownRow) const;

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    const TQVScanRow& RowOf(int sourceRow) const;

    QString text_;
    double minBartels_ = 0;
};
