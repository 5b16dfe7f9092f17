#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "analysis/qvfunctioncycles.h"
#include "chart/charthost.h"
#include "data/barmodel.h"
#include "mainwindow/mainenvironment.h"
#include "mainwindow/mainframe.h"
#include "mainwindow/watchpanels.h"
#include "widgets/commandbar.h"

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class TfrmChart;
class TQVChartWindowList;
class TQVDataSourceStatus;
struct TQVFeedTraits;
class TQVKeyTips;
class TQVRangeSpinBox;
class TQVRibbon;
class TQVScannerWindow;
class TQVWorkspace;
struct TQVChartState;

// The last arrangement requested of the chart windows.
enum class ArrangeMode { None, Cascade, TileHorizontal, TileVertical };

// The user name and password boxes of a data source that logs in with them.
struct TQVLoginBoxes {
    QLineEdit* username = nullptr;
    QLineEdit* password = nullptr;
};

// The commands of the main window's own groups.
struct TQVMainCommands {
    // Home: Layout.
    QAction* btnChartNew = nullptr;
    QAction* btnScanner = nullptr;
    QAction* btnAutoTile = nullptr;
    QAction* btnAutoMax = nullptr;
    QAction* btnTileV = nullptr;
    QAction* btnTileH = nullptr;
    QAction* btnCascade = nullptr;
    QAction* listWindows = nullptr;
    QAction* btnExit = nullptr;
    // Home: Help and Support.
    QAction* btnStart = nullptr;
    QAction* btnHelp = nullptr;
    QAction* btnSupportLog = nullptr;
    QAction* btnSupport = nullptr;
    QAction* btnAbout = nullptr;
    // Tools and Options: Options and Settings.
    QAction* subDataSources = nullptr;
    QAction* btnSNFeedEnabled = nullptr;
    QAction* btnESignalEnabled = nullptr;
    QAction* btnMStockEnabled = nullptr;
    QAction* btnSNDNEnabled = nullptr;
    QAction* btnAutoZoom = nullptr;
    TQVRangeSpinBox* spinDataLoad = nullptr;
    TQVRangeSpinBox* spinDataDisplay = nullptr;
    QAction* btnBlackStyle = nullptr;
    QAction* btnRestoreCharts = nullptr;
    // Tools and Options: one log-in group for each feed that logs in, by data source.
    TQVLoginBoxes logins[kDataSourceCount];
    // Tools and Options: the "Data Folder..." command of each source that reads a folder.
    QAction* dataFolders[kDataSourceCount] = {};

    // The "Data Sources" switch of a kind of data source.
    QAction* SourceSwitch(TQVDataSource source) const;
};

// The application's frame: a ribbon window hosting the chart windows as child windows. It
// finishes the start-up the engine began, arranges the charts by the user's layout mode, shows
// the feeds' states, switches feeds on and off, and stores its placement when it closes.
class TfrmMain : public QMainWindow, public TQVMainFrame, public TQVChartHost {
    Q_OBJECT
  public:
    // Finishes the start-up the environment began; the environment outlives the window.
    explicit TfrmMain(TQVMainEnvironment& env);
    ~TfrmMain() override;

    // What the engine and the data interfaces ask of the main window.
    void SetFeedState(TQVDataSource source, FeedState state) override;
    void SetStatusText(const QString& text) override;
    void SetLoginVisible(TQVDataSource source, bool visible) override;
    void ReloadCharts(TQVDataSource source) override;

    // Chart windows.
    TfrmChart* NewChart();
    TfrmChart* OpenChart(TQVDataSource source, const QString& symbol,
                         TQVInterval interval) override;
    // Opens a chart stored in the workspace as it was; a chart whose source is not active, or
    // does not list its symbol, opens empty and tells why.
    TfrmChart* ReopenChart(const TQVChartState& state);
    // The chart windows in the order of the Charts list.
    QList<TfrmChart*> Charts() const;
    // Shows the window (restored when minimised) and makes it the active chart.
    void ShowChart(QMdiSubWindow* window);
    // The chart whose commands the ribbon offers, or nullptr.
    TfrmChart* ActiveChart() const override;
    void RequestLayout() override;
    void ApplyLayout(LayoutMode mode);
    void ArrangeCharts(ArrangeMode mode);
    ArrangeMode Arrangement() const { return arrangement_; }
    // Where a chart window opened in the AutoMax layout is placed before it is maximised.
    QRect AutoMaxChartRect() const;
    void PlaceNewChart(QMdiSubWindow& chart) const override;
    void ChartDestroying(TfrmChart* chart) override;

    // The Cycle Scanner window, made when first asked for.
    TQVScannerWindow& Scanner();
    // Shows the scanner and brings it to the front.
    void ShowScanner();
    // Opens a chart of a scanned symbol; once its history is shown, its Cycles-Trig box (the
    // template's, else a new one) draws in the scan's mode.
    TfrmChart* OpenScannedChart(TQVDataSource source, const QString& symbol, TQVInterval interval,
                                qv::TQVCycles mode);

    // The parts of the frame the chart windows work with.
    TQVRibbon& Ribbon() const override { return *ribbon_; }
    TQVBarManager& Bars() override { return bars_; }
    TQVChartWindowList& ChartList() const override { return *charts_; }
    QMdiArea* MdiArea() const { return mdiArea_; }
    TQVDataSourceStatus& DataSourceStatus() const { return *sourceStatus_; }
    QString StatusText() const;
    const TQVMainCommands& Commands() const { return cmd_; }
    const TQVWatchPanels& WatchPanels() const { return watchPanels_; }
    TQVKeyTips& KeyTips() const { return *keyTips_; }
    TQVWorkspace& Workspace() const { return *workspace_; }

    void SetColorScheme(const QString& name);
    bool UpgradePending() const { return upgradePending_; }
    const QTimer& LayoutTimer() const { return tmrLayout_; }
    const QTimer& StartdownTimer() const { return tmrStartdown_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Building the window (mainwindow_build.cpp).
    void BuildWindow();
    void BuildHomeTab();
    void BuildChartAndEditTabs();
    void BuildToolsTab();
    void BuildLoginGroup(const TQVFeedTraits& feed);
    void BuildFolderGroup(const TQVFeedTraits& feed);
    void BuildBottomBars();
    void BuildStatusBar();
    void ConnectCommands();

    // Start-up and the window's own events.
    void FinishStartup();
    void ShowHandler();
    void StartdownTimerFired();
    void UpdateNewChartEnabled();
    void SetTabStripWidth(int reserved);

    // Layout (mainwindow_layout.cpp).
    void LayoutTimerFired();
    // The charts to arrange (the active one last when asked), and the stacking of a cascade.
    QList<TfrmChart*> ArrangedCharts(bool activeLast) const;
    void StackCascade();
    void AutoTileClicked();
    void AutoMaxClicked();
    void ShowLaterReleaseNotice();

    // Chart windows (mainwindow_charts.cpp).
    void SyncActiveChart();

    // Options (mainwindow_options.cpp).
    void AutoZoomClicked();
    void ConnectDataSpin(TQVRangeSpinBox* spin, const std::function<void(int)>& store,
                         const std::function<int()>& stored);
    void ConnectLoginBoxes(TQVDataSource source);
    void UsernameEdited(TQVDataSource source, const QString& text);
    void ShowUsername(TQVDataSource source);
    void ShowPassword(TQVDataSource source);

    // Help and support (mainwindow_help.cpp).
    void OnlineHelp();
    void ViewSupportLog();
    void ContactSupport();
    void About();

    // Scanner (mainwindow_scanner.cpp).
    void ShowCyclesTrigWhenLoaded(TfrmChart* chart, qv::TQVCycles mode);

    // Feed switches (feedswitches.cpp).
    void ConnectFeedSwitches();
    // Reveals the feeds' switches and status lights, each switch showing its feed's state.
    void ShowFeedSwitches();
    void FeedSwitchClicked(TQVDataSource source);
    // Switches a source off once no scan is inside a call to its interface, which may be
    // serving events right now and must not lose its interface under it.
    void SwitchSourceOff(TQVDataSource source);
    // Stores a source's switch and shows what follows from it.
    void SourceSwitched(TQVDataSource source);
    // A source's folder group is offered while the source is on.
    void ShowFolderGroup(TQVDataSource source);

    TQVMainEnvironment& env_;
    TQVRibbon* ribbon_ = nullptr;
    TQVBarManager bars_;
    TQVChartWindowList* charts_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    TQVDataSourceStatus* sourceStatus_ = nullptr;
    QLabel* statusText_ = nullptr;
    TQVWatchPanels watchPanels_;
    TQVKeyTips* keyTips_ = nullptr;
    TQVMainCommands cmd_;
    TQVWorkspace* workspace_ = nullptr;
    QPointer<TQVScannerWindow> scanner_;

    QTimer tmrLayout_;
    QTimer tmrStartdown_;
    ArrangeMode arrangement_ = ArrangeMode::None;
    bool upgradePending_ = false;
    bool shownOnce_ = false;
    bool applyingLayout_ = false;
    QPointer<TfrmChart> mergedChart_;
};
