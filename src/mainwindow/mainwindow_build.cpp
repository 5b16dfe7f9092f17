// Building the main window: the ribbon with its tabs, groups and commands, the bars at the
// bottom, the status bar and the hidden watch panels.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <iterator>

#include "mainwindow/mainwindow.h"
#include "mainwindow/workspace.h"
#include "widgets/chartwindowlist.h"
#include "widgets/dockbar.h"
#include "widgets/feedindicator.h"
#include "widgets/keytips.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbon.h"
#include "widgets/ribbongroup.h"
#include "widgets/ribbonicons.h"

namespace {

// Tab indices follow the order of the AddTab calls in BuildWindow: Home 0, Chart 1, Edit 2, Tools
// and Options 3. BuildChartAndEditTabs uses 1 and 2 directly, so reordering the tabs means
// changing all four.
constexpr int kTabHome = 0;
constexpr int kTabTools = 3;
// Minimum width in pixels of the status text label.
constexpr int kStatusTextWidth = 200;
// Fixed width in pixels of each user name and password box in a log-in group.
constexpr int kLoginBoxWidth = 100;

// A command whose hint shows its shortcut, as every hint of the ribbon does.
QAction* Command(QObject* owner, const QString& caption, const QIcon& icon = {},
                 const QString& hint = {}, const QKeySequence& shortcut = {}) {
    auto* action = new QAction(icon, caption, owner);
    action->setIconText(caption);  // buttons show captions whole, "..." included
    // The tip falls back to the caption when no hint is given. For example, New Chart has the hint
    // "Open a New Chart" and the shortcut Space, so its tip reads "Open a New Chart (Space)", with
    // the key in the platform's native text.
    QString tip = hint.isEmpty() ? caption : hint;
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // WindowShortcut makes the key work while focus is anywhere in this top-level window, and
        // the chart windows are part of it.
        action->setShortcutContext(Qt::WindowShortcut);
        tip +=
            QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) + QLatin1Char(')');
    }
    action->setToolTip(tip);
    return action;
}

// A checkable command. Its triggered signal carries the new checked state, which the Restore
// charts handler in ConnectCommands passes on.
QAction* Check(QObject* owner, const QString& caption, const QIcon& icon = {},
               const QString& hint = {}) {
    QAction* action = Command(owner, caption, icon, hint);
    action->setCheckable(true);
    return action;
}

// Hides the command but keeps it in its group or menu with its connections, so it can be revealed
// later without being rebuilt. The feed switches are revealed later by ShowFeedSwitches.
QAction* Hidden(QAction* action) {
    action->setVisible(false);
    return action;
}

}  // namespace

// The order matters. The ribbon and its four tabs come first because groups are added by tab
// index, and the key tips need the ribbon. The chart list comes before BuildHomeTab and
// BuildBottomBars because they take its list action and its tabs. ConnectCommands runs last
// because it needs every action, box and timer built here.
void TfrmMain::BuildWindow() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(RibbonIcons::Product());
    setContextMenuPolicy(Qt::PreventContextMenu);
    ribbon_ = new TQVRibbon(this);
    setMenuWidget(ribbon_);
    ribbon_->AddTab(QStringLiteral("Home"), QLatin1Char('H'));
    ribbon_->AddTab(QStringLiteral("Chart"), QLatin1Char('C'));
    ribbon_->AddTab(QStringLiteral("Edit"), QLatin1Char('E'));
    // The Tools and Options tab gets no key tip letter.
    ribbon_->AddTab(QStringLiteral("Tools and Options"), QChar());
    keyTips_ = new TQVKeyTips(*ribbon_, this);

    charts_ = new TQVChartWindowList(this);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIClient"));
    mdiArea_->setBackground(QColor(0x9F, 0xB4, 0xCF));
    setCentralWidget(mdiArea_);

    BuildHomeTab();
    BuildChartAndEditTabs();
    BuildToolsTab();
    BuildBottomBars();
    BuildStatusBar();
    // The watch panels are created only after the ribbon, bars and status bar exist.
    watchPanels_ = TQVWatchPanels::Create(this);

    tmrLayout_.setObjectName(QStringLiteral("tmrLayout"));
    // Both timers are single-shot with a 100 ms wait. Each start fires its handler once, and
    // starting a timer that is already running restarts the wait, so a burst of requests is
    // handled once.
    tmrLayout_.setSingleShot(true);
    tmrLayout_.setInterval(100);
    tmrStartdown_.setObjectName(QStringLiteral("tmrStartdown"));
    tmrStartdown_.setSingleShot(true);
    tmrStartdown_.setInterval(100);
    ConnectCommands();
}

void TfrmMain::BuildHomeTab() {
    TQVRibbonGroup* layout = ribbon_->AddGroup(kTabHome, QStringLiteral("Layout"));
    // Space opens a new chart from anywhere in the window. The same action is reused below in the
    // quick access bar and the application menu, so all three share one enabled state and one
    // handler.
    cmd_.btnChartNew = Command(this, QStringLiteral("New Chart"), RibbonIcons::NewChart(),
                               QStringLiteral("Open a New Chart"), QKeySequence(Qt::Key_Space));
    RibbonItem::SetLarge(cmd_.btnChartNew);
    cmd_.btnScanner = Command(this, QStringLiteral("Cycle Scanner"), RibbonIcons::Scanner(),
                              QStringLiteral("Rank the Symbols of a Data Source by their Cycles"));
    RibbonItem::SetLarge(cmd_.btnScanner);
    cmd_.btnAutoTile = Check(this, QStringLiteral("AutoTile"), RibbonIcons::AutoTile());
    cmd_.btnAutoMax = Check(this, QStringLiteral("AutoMax"), RibbonIcons::AutoMax());
    cmd_.btnTileV = Hidden(Command(this, QStringLiteral("Tile Verticallly")));
    cmd_.btnTileH = Hidden(Command(this, QStringLiteral("Tile Horizontallly")));
    cmd_.btnCascade = Hidden(Command(this, QStringLiteral("Cascade")));
    // The Charts list command is owned by the chart window list, which builds its menu of open
    // windows.
    cmd_.listWindows = charts_->ListAction();
    cmd_.btnExit =
        Command(this, QStringLiteral("Exit"), RibbonIcons::Exit(), QStringLiteral("Exit Quovale"),
                QKeySequence(QStringLiteral("Ctrl+Alt+X")));
    // The hidden tile and cascade commands stay in the group between the visible buttons. Their
    // connections in ConnectCommands still work if they are triggered.
    layout->addActions({cmd_.btnChartNew, cmd_.btnScanner, cmd_.btnAutoTile, cmd_.btnAutoMax,
                        cmd_.btnTileV, cmd_.btnTileH, cmd_.btnCascade, cmd_.listWindows,
                        cmd_.btnExit});
    keyTips_->Add(kTabHome, QLatin1Char('N'), cmd_.btnChartNew, layout);
    keyTips_->Add(kTabHome, QLatin1Char('Y'), cmd_.btnScanner, layout);
    keyTips_->Add(kTabHome, QLatin1Char('T'), cmd_.btnAutoTile, layout);
    keyTips_->Add(kTabHome, QLatin1Char('M'), cmd_.btnAutoMax, layout);
    keyTips_->Add(kTabHome, QLatin1Char('C'), cmd_.listWindows, layout);
    keyTips_->Add(kTabHome, QLatin1Char('X'), cmd_.btnExit, layout);
    // Every ribbon group and bottom bar is registered with bars_, the manager that later merges
    // and unmerges the active chart's command bars.
    bars_.Register(layout);

    // The Watchlists group is added empty; none of its commands are built here.
    bars_.Register(ribbon_->AddGroup(kTabHome, QStringLiteral("Watchlists")));

    TQVRibbonGroup* help = ribbon_->AddGroup(kTabHome, QStringLiteral("Help and Support"));
    cmd_.btnStart = Hidden(Command(this, QStringLiteral("Getting Started")));
    cmd_.btnHelp = Command(this, QStringLiteral("Online Help"), RibbonIcons::Help());
    RibbonItem::SetLarge(cmd_.btnHelp);
    cmd_.btnSupportLog =
        Command(this, QStringLiteral("View Support Log"), RibbonIcons::SupportLog());
    cmd_.btnSupport = Command(this, QStringLiteral("Contact Support"), RibbonIcons::Support());
    cmd_.btnAbout = Command(this, QStringLiteral("About..."), RibbonIcons::About(),
                            QStringLiteral("About Quovale"));
    help->addActions(
        {cmd_.btnStart, cmd_.btnHelp, cmd_.btnSupportLog, cmd_.btnSupport, cmd_.btnAbout});
    keyTips_->Add(kTabHome, QLatin1Char('H'), cmd_.btnHelp, help);
    keyTips_->Add(kTabHome, QLatin1Char('L'), cmd_.btnSupportLog, help);
    keyTips_->Add(kTabHome, QLatin1Char('S'), cmd_.btnSupport, help);
    keyTips_->Add(kTabHome, QLatin1Char('A'), cmd_.btnAbout, help);
    bars_.Register(help);

    QToolBar* quick = ribbon_->QuickAccess();
    quick->addAction(cmd_.btnChartNew);
    quick->addAction(cmd_.listWindows);
    // The cast yields null if the bar made some other widget; in that case the popup mode is left
    // as it is. InstantPopup makes a click open the window list at once instead of triggering the
    // action.
    if (auto* button = qobject_cast<QToolButton*>(quick->widgetForAction(cmd_.listWindows))) {
        button->setPopupMode(QToolButton::InstantPopup);
    }
    // The application button's menu holds only New Chart and Exit, split by a separator.
    QMenu* application = ribbon_->ApplicationButton()->menu();
    application->addAction(cmd_.btnChartNew);
    application->addSeparator();
    application->addAction(cmd_.btnExit);
}

void TfrmMain::BuildChartAndEditTabs() {
    // Empty until the active chart window's groups of the same names merge into them; the
    // fifth group of the Chart tab has no name and stays empty.
    const QStringList chartGroups = {QStringLiteral("Data"),
                                     QStringLiteral("Interval"),
                                     QStringLiteral("Chart Style"),
                                     QStringLiteral("Chart Tools"),
                                     QString(),
                                     QStringLiteral("Chart Templates")};
    const QStringList editGroups = {
        QStringLiteral("Indicator"),        QStringLiteral("Moving Average"),
        QStringLiteral("Bollinger Bands"),  QStringLiteral("Cycles-Trig"),
        QStringLiteral("Cycles-Array"),     QStringLiteral("MACD"),
        QStringLiteral("Crosshair Cursor"), QStringLiteral("Magnifier"),
        QStringLiteral("Trend Line"),       QStringLiteral("Price Chart")};
    // Index 1 is the Chart tab and 2 is the Edit tab. Groups are added in list order, and the
    // unnamed group is registered like the rest.
    for (const QString& name : chartGroups) {
        bars_.Register(ribbon_->AddGroup(1, name));
    }
    for (const QString& name : editGroups) {
        bars_.Register(ribbon_->AddGroup(2, name));
    }
}

void TfrmMain::BuildToolsTab() {
    // The SuperScan group is added empty and only registered here.
    bars_.Register(ribbon_->AddGroup(kTabTools, QStringLiteral("SuperScan")));

    TQVRibbonGroup* options = ribbon_->AddGroup(kTabTools, QStringLiteral("Options and Settings"));
    cmd_.subDataSources = Command(this, QStringLiteral("Data Sources"), RibbonIcons::DataSources(),
                                  QStringLiteral("Enable or Disable Data Sources"));
    RibbonItem::SetLarge(cmd_.subDataSources);
    // The menu is owned by the main window. All four source switches start hidden.
    auto* sources = new QMenu(this);
    cmd_.btnSNFeedEnabled = Hidden(Check(this, QStringLiteral("Sharenet Data Feed")));
    cmd_.btnESignalEnabled = Hidden(Check(this, QStringLiteral("eSignal Data Feed")));
    cmd_.btnMStockEnabled = Hidden(Check(this, QStringLiteral("MetaStock Database")));
    cmd_.btnSNDNEnabled = Hidden(Check(this, QStringLiteral("Sharenet DN (ASCII) Data")));
    sources->addActions({cmd_.btnSNFeedEnabled, cmd_.btnESignalEnabled, cmd_.btnMStockEnabled,
                         cmd_.btnSNDNEnabled});
    // Without this, QMenu shows no tooltips for its actions.
    sources->setToolTipsVisible(true);
    cmd_.subDataSources->setMenu(sources);
    cmd_.btnAutoZoom = Check(this, QStringLiteral("AutoZoom"), RibbonIcons::AutoZoom(),
                             QStringLiteral("Enable or Disable Chart AutoZoom"));
    // Both spin boxes first show 900, the default named in their hints.
    cmd_.spinDataLoad = new TQVRangeSpinBox(200, 2000, 100, nullptr);
    cmd_.spinDataLoad->ShowValue(900);
    cmd_.spinDataDisplay = new TQVRangeSpinBox(200, 2000, 100, nullptr);
    cmd_.spinDataDisplay->ShowValue(900);
    cmd_.btnBlackStyle = Hidden(Command(this, QStringLiteral("Black Style")));
    cmd_.btnRestoreCharts =
        Check(this, QStringLiteral("Restore charts at start-up"), {},
              QStringLiteral("Reopen the charts that were open when Quovale was last closed"));
    options->addActions(
        {cmd_.subDataSources, cmd_.btnAutoZoom,
         RibbonItem::Editor(this, QStringLiteral("Load:"), cmd_.spinDataLoad,
                            QStringLiteral("The total number of data bars or points to load into "
                                           "a chart (Default 900)")),
         RibbonItem::Editor(this, QStringLiteral("Display:"), cmd_.spinDataDisplay,
                            QStringLiteral("The number of visible data bars or points to display "
                                           "in a chart (Default 900)")),
         cmd_.btnRestoreCharts, cmd_.btnBlackStyle});
    bars_.Register(options);

    // Groups are added after Options and Settings, in the order of Feeds(). A feed gets a log-in
    // group, a folder group, both or neither, depending on which group names are non-empty.
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        if (!feed.loginGroup.isEmpty()) {
            BuildLoginGroup(feed);
        }
        if (!feed.folderGroup.isEmpty()) {
            BuildFolderGroup(feed);
        }
    }
}

void TfrmMain::BuildLoginGroup(const TQVFeedTraits& feed) {
    TQVRibbonGroup* login = ribbon_->AddGroup(kTabTools, feed.loginGroup);
    // Boxes are stored by data source. ConnectCommands treats a non-null user name box as the sign
    // that a source has a log-in group.
    TQVLoginBoxes& boxes = cmd_.logins[feed.source];
    boxes.username = new QLineEdit;
    boxes.username->setFixedWidth(kLoginBoxWidth);
    boxes.password = new QLineEdit;
    boxes.password->setFixedWidth(kLoginBoxWidth);
    // Password echo mode hides the typed characters.
    boxes.password->setEchoMode(QLineEdit::Password);
    login->addActions({RibbonItem::Editor(this, QStringLiteral("Username:"), boxes.username,
                                          QStringLiteral("Your Username for the ") + feed.Name()),
                       RibbonItem::Editor(this, QStringLiteral("Password:"), boxes.password,
                                          QStringLiteral("Your Password for the ") + feed.Name())});
    bars_.Register(login);
}

void TfrmMain::BuildFolderGroup(const TQVFeedTraits& feed) {
    TQVRibbonGroup* group = ribbon_->AddGroup(kTabTools, feed.folderGroup);
    QAction* choose =
        Command(this, QStringLiteral("Data Folder..."), RibbonIcons::DataSources(),
                QStringLiteral("Choose the folder of price files for the ") + feed.Name());
    RibbonItem::SetLarge(choose);
    // Stored by source. ConnectCommands connects only the non-null entries to
    // env_.ChooseDataFolder for that source.
    cmd_.dataFolders[feed.source] = choose;
    group->addAction(choose);
    // Starts hidden; ShowFolderGroup offers it while the source is on.
    group->SetShown(false);
    bars_.Register(group);
}

void TfrmMain::BuildBottomBars() {
    auto* windows = new TQVDockBar(QStringLiteral("Chart Windows"), this);
    auto* container = new QWidgetAction(this);
    container->setText(QStringLiteral("Charts"));
    // A QWidgetAction puts the chart list's tab strip into the bottom bar as a widget instead of
    // as a button.
    container->setDefaultWidget(charts_->Tabs());
    windows->addAction(container);
    auto* zoom = new TQVDockBar(QStringLiteral("Zoom"), this);
    auto* scroll = new TQVDockBar(QStringLiteral("Scroll"), this);
    // All three bars are kept in the bottom area and cannot be moved to another edge.
    for (TQVDockBar* bar : {windows, zoom, scroll}) {
        addToolBar(Qt::BottomToolBarArea, bar);
        bar->setAllowedAreas(Qt::BottomToolBarArea);
        bars_.Register(bar);
    }
}

void TfrmMain::BuildStatusBar() {
    // One light per kind of data source, indexed by the kind; the feeds' are revealed later.
    static const char* const kStateTimers[] = {"tmrSNState", "tmrESState", "tmrMSState",
                                               "tmrSNDNState"};
    QList<TQVDataSourceStatus::Light> lights;
    // Requires exactly one timer name for each kind of source before qvdsNone, so adding a kind
    // without a name fails to compile. The list index equals the source's enum value.
    static_assert(std::size(kStateTimers) == qvdsNone);
    for (int source = 0; source < qvdsNone; ++source) {
        lights.append({DataSourceName(static_cast<TQVDataSource>(source)),
                       QLatin1String(kStateTimers[source])});
    }
    sourceStatus_ = new TQVDataSourceStatus(lights, this);
    statusText_ = new QLabel(this);
    statusText_->setObjectName(QStringLiteral("StatusText"));
    // At least as wide as the frame's designed panel; wider for a longer text.
    statusText_->setMinimumWidth(kStatusTextWidth);
    // The lights come first in the status bar, then the status text.
    statusBar()->addWidget(sourceStatus_);
    statusBar()->addWidget(statusText_);
}

void TfrmMain::ConnectCommands() {
    connect(&tmrLayout_, &QTimer::timeout, this, &TfrmMain::LayoutTimerFired);
    connect(&tmrStartdown_, &QTimer::timeout, this, &TfrmMain::StartdownTimerFired);
    // A ribbon resize asks for a new layout of the charts.
    connect(ribbon_, &TQVRibbon::Resized, this, &TfrmMain::RequestLayout);
    // When the active child window changes, the ribbon is re-merged with that chart's commands.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TfrmMain::SyncActiveChart);
    // Choosing a window from the Charts list restores, shows and activates it.
    connect(charts_, &TQVChartWindowList::Chosen, this, &TfrmMain::ShowChart);

    connect(cmd_.btnChartNew, &QAction::triggered, this, &TfrmMain::NewChart);
    connect(cmd_.btnScanner, &QAction::triggered, this, &TfrmMain::ShowScanner);
    connect(cmd_.btnAutoTile, &QAction::triggered, this, &TfrmMain::AutoTileClicked);
    connect(cmd_.btnAutoMax, &QAction::triggered, this, &TfrmMain::AutoMaxClicked);
    connect(cmd_.btnTileV, &QAction::triggered, this,
            [this] { ArrangeCharts(ArrangeMode::TileVertical); });
    connect(cmd_.btnTileH, &QAction::triggered, this,
            [this] { ArrangeCharts(ArrangeMode::TileHorizontal); });
    connect(cmd_.btnCascade, &QAction::triggered, this,
            [this] { ArrangeCharts(ArrangeMode::Cascade); });
    // Exit closes the window the usual way, so closeEvent still runs.
    connect(cmd_.btnExit, &QAction::triggered, this, &QWidget::close);

    connect(cmd_.btnHelp, &QAction::triggered, this, &TfrmMain::OnlineHelp);
    connect(cmd_.btnSupportLog, &QAction::triggered, this, &TfrmMain::ViewSupportLog);
    connect(cmd_.btnSupport, &QAction::triggered, this, &TfrmMain::ContactSupport);
    connect(cmd_.btnAbout, &QAction::triggered, this, &TfrmMain::About);

    connect(cmd_.btnAutoZoom, &QAction::triggered, this, &TfrmMain::AutoZoomClicked);
    // Uses workspace_ when clicked, so workspace_ must be set before this command can be
    // triggered. BuildWindow leaves it null.
    connect(cmd_.btnRestoreCharts, &QAction::triggered, this,
            [this](bool checked) { workspace_->SetRestoreCharts(checked); });
    // Each spin box gets a setter that stores the value in the environment and a getter that reads
    // the stored value back.
    ConnectDataSpin(
        cmd_.spinDataLoad, [this](int value) { env_.SetDataLoad(value); },
        [this] { return env_.DataLoad(); });
    ConnectDataSpin(
        cmd_.spinDataDisplay, [this](int value) { env_.SetDataDisplay(value); },
        [this] { return env_.DataDisplay(); });
    connect(cmd_.btnBlackStyle, &QAction::triggered, this,
            [this] { SetColorScheme(QStringLiteral("Black")); });
    // Only sources that got a log-in group, marked by a non-null user name box, have their boxes
    // connected.
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        if (cmd_.logins[feed.source].username) {
            ConnectLoginBoxes(feed.source);
        }
    }
    // Each folder command is bound to its own source, captured by value in the lambda.
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        if (QAction* choose = cmd_.dataFolders[feed.source]) {
            connect(choose, &QAction::triggered, this,
                    [this, source = feed.source] { env_.ChooseDataFolder(source); });
        }
    }
    // Feed switches are connected last, after every command they may touch exists.
    ConnectFeedSwitches();
}
