#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include "chart/chartstate.h"

class TfrmChart;

// What a chart window is stored as when the program closes, and reopening it to that at the next
// start: its template before the history comes, its indicators with the history, its price
// style, view and trend lines after. A window that cannot show its stored state holds it, with
// the reason, until the user gives it another source or symbol.
class TQVWorkspaceController : public QObject {
    Q_OBJECT
  public:
    explicit TQVWorkspaceController(TfrmChart& chart);

    TQVChartState StoredState() const;
    // Before a stored chart is given its source: its template, and the view to restore.
    void PrepareRestore(const TQVChartState& state);
    // Restores the prepared view once the history has been shown: now when it has, else when
    // the window has acted on it.
    void RestoreView();
    // The history was acted on: the prepared view is restored if it was armed and is still for
    // the security shown.
    void TryRestoreView();
    // Shows the window empty with the reason it cannot show state, which it is stored as until
    // the user gives it another source or symbol.
    void HoldState(const TQVChartState& state, const QString& reason);
    // The indicators a reopened chart draws in place of its template's, once.
    std::optional<std::vector<TQVStoredIndicator>> TakeRestoredIndicators();
    // A template the user chose replaces the indicators a reopened chart was still to draw.
    void ForgetRestoredIndicators();

  private:
    // The security the window shows now, to compare with the one to restore.
    TQVChartState LiveSecurity() const;
    std::vector<TQVStoredIndicator> StoredIndicators() const;
    std::vector<TQVStoredTrendLine> StoredTrendLines() const;
    void RestoreTrendLines(const std::vector<TQVStoredTrendLine>& lines);

    TfrmChart& chart_;
    // The model's state to restore is applied once armed and the history is shown.
    bool restoreArmed_ = false;
};
