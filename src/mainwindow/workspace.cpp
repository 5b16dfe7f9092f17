/*
 * Reopens the charts read from the workspace file one at a time from the event loop, then waits
 * for their histories before restoring views and giving the status panel back. Load fills loaded_,
 * StartRestore copies its charts into pending_, and OpenNext takes one per pass until AllOpened; a
 * timer then polls CheckProgress until Finish. Store writes the open charts and any still pending.
 * The event filter keeps each tracked window's last normal geometry, so a maximised or minimised
 * chart is still stored with its normal place.
 */
#include "mainwindow/workspace.h"

#include <QEvent>
#include <QFile>
#include <QMdiArea>

#include <algorithm>

#include "chart/qvchart.h"
#include "mainwindow/mainenvironment.h"
#include "mainwindow/mainwindow.h"

namespace {

const QString kWorkspace = QStringLiteral("Workspace");
const QString kWorkspaceFile = QStringLiteral("Workspace File");
// How often the progress of the histories is looked at while they load.
constexpr int kProgressIntervalMs = 100;

// Only in this state does geometry() give the window's normal place.
bool IsNormal(const QWidget& window) {
    return !window.isMaximized() && !window.isMinimized();
}

}  // namespace

TQVWorkspace::TQVWorkspace(TfrmMain& main, TQVMainEnvironment& env)
    : QObject(&main), main_(main), env_(env) {
    progress_.setInterval(kProgressIntervalMs);
    connect(&progress_, &QTimer::timeout, this, &TQVWorkspace::CheckProgress);
}

QString TQVWorkspace::FileName() const {
    return env_.DataPath() + QLatin1Char('/') + QLatin1String(WorkspaceFile::kFileName);
}

void TQVWorkspace::Load() {
    const QString fileName = FileName();
    if (!QFile::exists(fileName)) {
        return;
    }
    QString error;
    if (const std::optional<TQVStoredWorkspace> read = WorkspaceFile::Read(fileName, &error)) {
        loaded_ = *read;
        restoreCharts_ = read->restoreCharts;
        // A file asking for more than is restored is cut: the log tells what.
        for (const QString& note : read->notes) {
            env_.Log(kWorkspaceFile, QStringLiteral("Cut (%1): %2").arg(note, fileName));
        }
        return;
    }
    // The file is left as it is, for the user to mend or remove; the program starts with no
    // charts and does not write over it.
    unreadable_ = true;
    env_.Log(kWorkspaceFile, QStringLiteral("Cannot be Read (%1): %2").arg(error, fileName));
}

void TQVWorkspace::StartRestore() {
    if (loaded_.charts.empty()) {
        return;
    }
    if (!restoreCharts_) {
        env_.Log(kWorkspace, QStringLiteral("Charts Not Restored: switched off"));
        return;
    }
    // pending_ is a copy, so loaded_ keeps the full list and each chart's index can be worked out
    // from the two sizes. The first chart opens on a later pass, not inside this call.
    pending_.assign(loaded_.charts.cbegin(), loaded_.charts.cend());
    restoring_ = true;
    env_.Log(kWorkspace, QStringLiteral("Restoring %1 Charts").arg(pending_.size()));
    QTimer::singleShot(0, this, &TQVWorkspace::OpenNext);
}

void TQVWorkspace::OpenNext() {
    if (!restoring_) {
        return;
    }
    if (pending_.empty()) {
        AllOpened();
        return;
    }
    // Example: with 5 loaded and 3 pending, index is 2, so the status says "Chart 3 of 5", and a
    // stored activeChart of 2 marks this chart active.
    const int total = static_cast<int>(loaded_.charts.size());
    const int index = total - static_cast<int>(pending_.size());
    // opening_ holds the chart while ReopenChart runs, so a Store called from the events it serves
    // can still save it.
    opening_ = pending_.front();
    pending_.pop_front();
    ShowProgress(QStringLiteral("Restoring Chart %1 of %2....").arg(index + 1).arg(total));
    // Events are served while the chart opens; the window may close meanwhile.
    const QPointer<TfrmChart> chart(main_.ReopenChart(opening_->state));
    const TQVStoredChart stored = *opening_;
    opening_.reset();
    if (!restoring_) {
        return;
    }
    if (chart) {
        Place(*chart, stored);
        reopened_.append({chart, index == loaded_.activeChart});
    }
    QTimer::singleShot(0, this, &TQVWorkspace::OpenNext);
}

void TQVWorkspace::Place(TfrmChart& chart, const TQVStoredChart& stored) {
    // Only the layout mode that leaves their place to the user keeps the windows' places.
    if (stored.geometry.isEmpty() || loaded_.layout != LayoutMode::Standard ||
        env_.DefLayout() != LayoutMode::Standard) {
        return;
    }
    // A place wholly outside the viewport keeps its size but moves to the area's top-left corner,
    // so the window can be reached.
    QRect place = stored.geometry;
    const QRect area(QPoint(0, 0), main_.MdiArea()->viewport()->size());
    if (!area.intersects(place)) {
        place.moveTopLeft(QPoint(0, 0));
    }
    // The window is made normal before setGeometry, so the place given is its normal place. The
    // stored maximised or minimised state is applied after.
    if (!IsNormal(chart)) {
        chart.showNormal();
    }
    chart.setGeometry(place);
    normalGeometry_[&chart] = place;
    if (stored.show == TQVWindowShow::Maximized) {
        chart.showMaximized();
    } else if (stored.show == TQVWindowShow::Minimized) {
        chart.showMinimized();
    }
}

void TQVWorkspace::AllOpened() {
    // The layout has settled: each chart may restore its view once its history shows.
    for (const Reopened& reopened : reopened_) {
        if (reopened.chart) {
            reopened.chart->RestoreView();
        }
    }
    for (const Reopened& reopened : reopened_) {
        if (reopened.active && reopened.chart) {
            main_.ShowChart(reopened.chart);
        }
    }
    // No count can equal -1, so the first CheckProgress posts a status text unless every chart is
    // already ready.
    ready_ = -1;
    CheckProgress();
    // CheckProgress may already have called Finish when every history was loaded. The timer only
    // starts otherwise.
    if (restoring_) {
        progress_.start();
    }
}

void TQVWorkspace::CheckProgress() {
    // A chart whose window has gone counts as ready, so it cannot hold the restore open. Example:
    // 4 reopened, 1 closed and 1 still loading gives 3 of 4.
    const int ready = static_cast<int>(
        std::count_if(reopened_.cbegin(), reopened_.cend(), [](const Reopened& reopened) {
            return !reopened.chart || !reopened.chart->History().IsLoading();
        }));
    if (ready == reopened_.size()) {
        Finish();
    } else if (ready != ready_) {
        ready_ = ready;
        ShowProgress(QStringLiteral("Restoring Charts: %1 of %2 Loaded....")
                         .arg(ready)
                         .arg(reopened_.size()));
    }
}

void TQVWorkspace::Finish() {
    progress_.stop();
    restoring_ = false;
    const auto open =
        std::count_if(reopened_.cbegin(), reopened_.cend(),
                      [](const Reopened& reopened) { return !reopened.chart.isNull(); });
    reopened_.clear();
    env_.Log(kWorkspace, QStringLiteral("%1 Charts Restored").arg(open));
    // The panel is the active chart's again.
    const TfrmChart* active = main_.ActiveChart();
    main_.SetStatusText(active ? active->Frame().StatusText() : QString());
}

void TQVWorkspace::ShowProgress(const QString& text) {
    main_.SetStatusText(text);
}

void TQVWorkspace::Store() {
    // Stops a running restore, so a queued OpenNext returns on seeing restoring_ false and no
    // progress tick follows.
    if (restoring_) {
        progress_.stop();
        restoring_ = false;
        reopened_.clear();
    }
    TQVStoredWorkspace workspace;
    workspace.restoreCharts = restoreCharts_;
    workspace.layout = env_.DefLayout();
    // Places are stored only in the Standard layout. In the automatic layouts Stored leaves
    // geometry empty, so the layout places those windows when they are restored.
    const bool placed = workspace.layout == LayoutMode::Standard;
    for (TfrmChart* chart : main_.Charts()) {
        TQVStoredChart stored = Stored(*chart, placed);
        if (stored.state.symbol.isEmpty()) {
            continue;  // a new chart that was never given a symbol
        }
        if (chart == main_.ActiveChart()) {
            // activeChart is the index in the written list, which skips charts without a symbol.
            // That is the position OpenNext compares when the file is next read.
            workspace.activeChart = static_cast<int>(workspace.charts.size());
        }
        workspace.charts.push_back(stored);
    }
    // The charts a restore had not reopened yet are kept for the next start, the one being
    // opened among them unless it got as far as its window.
    std::deque<TQVStoredChart> unopened = pending_;
    if (opening_ && std::none_of(workspace.charts.cbegin(), workspace.charts.cend(),
                                 [this](const TQVStoredChart& stored) {
                                     return stored.state.SameSecurity(opening_->state);
                                 })) {
        unopened.push_front(*opening_);
    }
    for (TQVStoredChart stored : unopened) {
        // Geometry read under the Standard layout is dropped when the layout now is automatic,
        // matching how open charts are stored.
        if (!placed) {
            stored.geometry = QRect();
        }
        workspace.charts.push_back(stored);
    }
    pending_.clear();

    if (unreadable_) {
        env_.Log(kWorkspaceFile,
                 QStringLiteral("NOT Saved: the file could not be read at start-up and is kept"));
        return;
    }
    QString error;
    if (WorkspaceFile::Write(FileName(), workspace, &error)) {
        env_.Log(kWorkspace, QStringLiteral("%1 Charts Stored").arg(workspace.charts.size()));
    } else {
        env_.Log(kWorkspaceFile, QStringLiteral("NOT Saved: ") + error);
    }
}

TQVStoredChart TQVWorkspace::Stored(TfrmChart& chart, bool placed) const {
    TQVStoredChart stored;
    stored.state = chart.StoredState();
    if (placed) {
        // A maximised or minimised window does not report its normal place, so the one followed by
        // Track and the event filter is used. An untracked chart gives an empty QRect, which
        // WriteChart leaves out.
        stored.geometry = IsNormal(chart) ? chart.geometry() : normalGeometry_.value(&chart);
        stored.show = chart.isMinimized()   ? TQVWindowShow::Minimized
                      : chart.isMaximized() ? TQVWindowShow::Maximized
                                            : TQVWindowShow::Normal;
    }
    return stored;
}

void TQVWorkspace::Track(TfrmChart& chart) {
    if (IsNormal(chart)) {
        normalGeometry_[&chart] = chart.geometry();
    }
    chart.installEventFilter(this);
    // The entry is removed when the window is destroyed, so the hash keeps no key for a deleted
    // chart.
    connect(&chart, &QObject::destroyed, this,
            [this](QObject* gone) { normalGeometry_.remove(gone); });
}

bool TQVWorkspace::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        const auto* window = static_cast<const QWidget*>(watched);
        // A window changes its state before it is given its maximised or minimised place.
        if (IsNormal(*window)) {
            normalGeometry_[watched] = window->geometry();
        }
    }
    return QObject::eventFilter(watched, event);
}
