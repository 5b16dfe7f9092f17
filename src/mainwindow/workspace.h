#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <deque>
#include <optional>

#include "mainwindow/workspacefile.h"

class TfrmChart;
class TfrmMain;
class TQVMainEnvironment;

// The main window's workspace: the charts that were open when the program last closed, read
// from the workspace file at the end of start-up and reopened from the event loop once the
// window shows, and the charts open now, stored in that file when the window closes.
//
// Charts reopen one per pass of the event loop, each through the main window as any chart
// opens, so the window stays responsive; the status panel tells the progress until every
// history has been shown, and then each chart's view is restored.
class TQVWorkspace : public QObject {
    Q_OBJECT
  public:
    TQVWorkspace(TfrmMain& main, TQVMainEnvironment& env);

    QString FileName() const;
    // Reads the file. A file that cannot be read is logged and left as it is: no charts are
    // reopened and the file is not written over when the program closes.
    void Load();
    // Whether the charts reopen at start-up; the choice is stored with the workspace.
    bool RestoreCharts() const { return restoreCharts_; }
    void SetRestoreCharts(bool on) { restoreCharts_ = on; }
    // The charts read by Load, in their order.
    const TQVStoredWorkspace& Loaded() const { return loaded_; }

    // Queues the reopening of the loaded charts on the event loop, when the switch is on.
    void StartRestore();
    // From StartRestore until every reopened chart has shown its history.
    bool Restoring() const { return restoring_; }

    // Stores the open charts, and those not reopened yet, with the window layout. Ends a
    // restore still running: the window is closing.
    void Store();

    // Follows a chart window's normal geometry, which a maximised window does not tell.
    void Track(TfrmChart& chart);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A chart reopened and the view it waits to restore.
    struct Reopened {
        QPointer<TfrmChart> chart;
        bool active = false;
    };

    void OpenNext();
    void Place(TfrmChart& chart, const TQVStoredChart& stored);
    void AllOpened();
    void CheckProgress();
    void Finish();
    void ShowProgress(const QString& text);
    TQVStoredChart Stored(TfrmChart& chart, bool placed) const;

    TfrmMain& main_;
    TQVMainEnvironment& env_;
    bool restoreCharts_ = true;
    bool unreadable_ = false;
    TQVStoredWorkspace loaded_;

    bool restoring_ = false;
    std::deque<TQVStoredChart> pending_;
    std::optional<TQVStoredChart> opening_;
    QList<Reopened> reopened_;
    int ready_ = -1;
    QTimer progress_;

    QHash<const QObject*, QRect> normalGeometry_;
};
