#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>

#include "data/feedtable.h"
#include "scanner/cyclescan.h"
#include "scanner/scantablemodel.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

// The "Cycle Scanner" window: the trader picks a data source, a group of its symbols (or
// "All"), an interval, the bars to load and a cycle mode, and "Scan" ranks every symbol by its
// dominant cycle, with the next turn the Cycles-Trig projection shows and how well the
// projections did lately. Rows come in while the scan runs, with a progress bar and a Cancel
// button; the table sorts by any column, filters by text and by a minimum Bartels score and
// exports as CSV. Double-click or Enter on a row asks for a chart of that symbol.
class TQVScannerWindow : public QWidget {
    Q_OBJECT
  public:
    // Asks where to save the export, offering path; empty when cancelled.
    using SaveFileAsker = std::function<QString(QWidget* parent, const QString& path)>;

    // defaultBars: the bars a chart loads (the user's Load setting), the picker's start.
    TQVScannerWindow(TQVFeedTable& feeds, std::function<int()> defaultBars,
                     QWidget* parent = nullptr);
    ~TQVScannerWindow() override;

    void SetSaveFileAsker(SaveFileAsker asker) { askSaveFile_ = std::move(asker); }

    // Offers the sources switched on now; keeps the choice when it is still on.
    void RefreshSources();
    // Selects a source among those offered; false when it is not offered.
    bool SelectSource(TQVDataSource source);
    TQVScanRequest Request() const;
    // Scans with the pickers' choice.
    void StartScan();
    void CancelScan();
    // Writes the rows shown, in the order shown, as CSV; false (with why) when it failed.
    bool ExportCsv(const QString& fileName, QString* error = nullptr) const;
    // Asks for a file and exports to it, telling the user of a failure.
    void ExportClicked();
    // Asks for a chart of the row shown at shownRow.
    void OpenRow(int shownRow);

    TQVCycleScan& Scan() { return scan_; }
    const TQVScanTableModel& Rows() const { return rows_; }
    TQVScanFilterModel& Shown() { return shown_; }
    QComboBox* SourceBox() const { return source_; }
    QComboBox* GroupBox() const { return group_; }
    QComboBox* IntervalBox() const { return interval_; }
    QSpinBox* BarsBox() const { return bars_; }
    QComboBox* ModeBox() const { return mode_; }
    QPushButton* ScanButton() const { return scanButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* ExportButton() const { return exportButton_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* StatusLabel() const { return status_; }
    QLineEdit* FilterEdit() const { return filter_; }
    QDoubleSpinBox* MinBartelsBox() const { return minBartels_; }
    QTableView* Table() const { return table_; }

  signals:
    void OpenChartRequested(TQVDataSource source, const QString& symbol, TQVInterval interval,
                            qv::TQVCycles mode);

  protected:
    void showEvent(QShowEvent* event) override;
    // Closing stops a scan and hides the window, which keeps its rows.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* BuildPickers();
    QWidget* BuildProgress();
    QWidget* BuildFilters();
    void BuildTable();
    void SourceChosen();
    void ScanStarted(int total);
    void RowsArrived(const std::vector<TQVScanRow>& rows);
    void RowsScored(const std::vector<TQVScanRow>& rows);
    void ShowProgress();
    void ScanFinished(bool cancelled);
    void SetPickersEnabled(bool enabled);
    TQVDataSource ChosenSource() const;

    TQVFeedTable& feeds_;
    std::function<int()> defaultBars_;
    SaveFileAsker askSaveFile_;
    TQVCycleScan scan_;
    TQVScanTableModel rows_;
    TQVScanFilterModel shown_;
    QElapsedTimer elapsed_;
    QComboBox* source_ = nullptr;
    QComboBox* group_ = nullptr;
    QComboBox* interval_ = nullptr;
    QSpinBox* bars_ = nullptr;
    QComboBox* mode_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QDoubleSpinBox* minBartels_ = nullptr;
    QTableView* table_ = nullptr;
};
