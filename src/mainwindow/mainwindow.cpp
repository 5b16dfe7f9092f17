#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabBar>

#include "base/platform/platform.h"
#include "mainwindow/layoutgeometry.h"
#include "mainwindow/workspace.h"
#include "widgets/chartwindowlist.h"
#include "widgets/feedindicator.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbon.h"

namespace {

const QString kDefaults = QStringLiteral("Defaults");
// Room beside the chart tab strip for the Zoom and Scroll bars, when the window is first
// shown and on every later resize.
constexpr int kTabStripReserveAtShow = 800;
constexpr int kTabStripReserveOnResize = 555;

}  // namespace

TfrmMain::TfrmMain(TQVMainEnvironment& env) : env_(env) {
    workspace_ = new TQVWorkspace(*this, env_);
    BuildWindow();
    // The engine reports feed states and status texts to this window during start-up.
    env_.SetMainFrame(this);
    SetColorScheme(QStringLiteral("Blue"));
    env_.InitUserSettings();
    while (!PumpUntil([this] { return env_.StartupDone(); }, UINT32_MAX)) {
    }
    if (env_.SettingsLoaded()) {
        FinishStartup();
        show();
    } else {
        tmrStartdown_.start();
    }
}

TfrmMain::~TfrmMain() {
    // Chart windows reach back into the frame while they are destroyed, so they go first: also
    // those closed and not yet deleted by the event loop.
    for (QMdiSubWindow* window : mdiArea_->findChildren<QMdiSubWindow*>()) {
        delete window;
    }
    env_.SetMainFrame(nullptr);
}

void TfrmMain::FinishStartup() {
    setWindowTitle(env_.Title());
    watchPanels_.Hide();
    bars_.SetShown(QStringLiteral("Watchlists"), false);
    bars_.SetShown(QStringLiteral("SuperScan"), false);
    UpdateNewChartEnabled();
    workspace_->Load();
}

void TfrmMain::StartdownTimerFired() {
    // Start-up was abandoned: the window never showed, so closing it must end the program.
    close();
    QCoreApplication::quit();
}

void TfrmMain::UpdateNewChartEnabled() {
    cmd_.btnChartNew->setEnabled(env_.AnyActive());
    cmd_.btnScanner->setEnabled(env_.AnyActive());
}

void TfrmMain::SetTabStripWidth(int reserved) {
    charts_->Tabs()->setFixedWidth(LayoutGeometry::TabStripWidth(width(), reserved));
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        ShowHandler();
    }
}

void TfrmMain::ShowHandler() {
    resize(env_.Width(), env_.Height());
    if (env_.Top() >= 0) {
        move(env_.Left(), env_.Top());
    }
    SetTabStripWidth(kTabStripReserveAtShow);

    // The chart windows show these again while charts are open.
    for (const char* group :
         {"Indicator", "Moving Average", "Bollinger Bands", "Cycles-Trig", "Cycles-Array", "MACD",
          "Crosshair Cursor", "Magnifier", "Trend Line"}) {
        bars_.SetShown(QLatin1String(group), false);
    }
    ribbon_->SetTabVisible(QStringLiteral("Edit"), false);
    ribbon_->SetTabVisible(QStringLiteral("Chart"), false);
    for (const char* bar : {"Scroll", "Chart Windows", "Zoom"}) {
        bars_.SetShown(QLatin1String(bar), false);
    }

    cmd_.spinDataDisplay->ShowValue(env_.DataDisplay());
    cmd_.spinDataLoad->ShowValue(env_.DataLoad());
    cmd_.btnAutoZoom->setChecked(env_.AutoZoom());
    cmd_.btnRestoreCharts->setChecked(workspace_->RestoreCharts());

    ShowFeedSwitches();
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        if (!feed.loginGroup.isEmpty() && bars_.Find(feed.loginGroup)->IsShown()) {
            ShowUsername(feed.source);
            ShowPassword(feed.source);
        }
    }

    cmd_.btnAutoTile->setChecked(env_.DefLayout() == LayoutMode::AutoTile);
    cmd_.btnAutoMax->setChecked(env_.DefLayout() == LayoutMode::AutoMax);
    ApplyLayout(env_.DefLayout());

    // The data application's window stays behind ours.
    if (QWidget* eSignal = env_.ESWindow()) {
        eSignal->lower();
    }
    raise();
    activateWindow();
    env_.HideStartupWindow();
    upgradePending_ = true;
    // The layout timer makes the one check for a later release.
    RequestLayout();
    // The feeds are up: the charts of the last session reopen from the event loop.
    workspace_->StartRestore();
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!shownOnce_) {
        return;
    }
    SetTabStripWidth(kTabStripReserveOnResize);
    if (env_.DefLayout() == LayoutMode::AutoTile) {
        ApplyLayout(LayoutMode::AutoTile);
    }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // After an abandoned start-up there is no workspace to keep.
    if (env_.SettingsLoaded()) {
        workspace_->Store();
    }
    const QList<QMdiSubWindow*> windows = charts_->Windows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const QPointer<QMdiSubWindow> window(*it);
        if (window) {
            window->close();
        }
    }
    // After an abandoned start-up the window was never placed, so there is nothing to keep.
    if (env_.SettingsLoaded()) {
        env_.WriteInt(kDefaults, QStringLiteral("Width"), width());
        env_.WriteInt(kDefaults, QStringLiteral("Height"), height());
        env_.WriteInt(kDefaults, QStringLiteral("Top"), y());
        env_.WriteInt(kDefaults, QStringLiteral("Left"), x());
    }
    event->accept();
}

void TfrmMain::SetFeedState(TQVDataSource source, FeedState state) {
    sourceStatus_->Indicator(source)->SetState(state);
}

void TfrmMain::SetStatusText(const QString& text) {
    statusText_->setText(text);
    statusText_->setToolTip(text);
}

QString TfrmMain::StatusText() const {
    return statusText_->text();
}

void TfrmMain::SetLoginVisible(TQVDataSource source, bool visible) {
    const TQVFeedTraits* feed = env_.Traits(source);
    if (feed && !feed->loginGroup.isEmpty()) {
        bars_.SetShown(feed->loginGroup, visible);
    }
}

void TfrmMain::SetColorScheme(const QString& name) {
    ribbon_->SetColorScheme(name);
    statusBar()->setStyleSheet(name == QLatin1String("Black")
                                   ? QStringLiteral("QStatusBar { background: #2f2f2f; }"
                                                    " QStatusBar QLabel { color: #f0f0f0; }"
                                                    " QLabel#StatusText { border: 1px solid"
                                                    " #606060; padding: 0 4px; }")
                                   : QStringLiteral("QStatusBar { background: #d4e1f2; }"
                                                    " QStatusBar QLabel { color: #15428b; }"
                                                    " QLabel#StatusText { border: 1px solid"
                                                    " #a9c3e4; padding: 0 4px; }"));
    statusBar()->repaint();
}
