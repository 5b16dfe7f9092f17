#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/usersettings.h"
#include "app/vendorconfig.h"
#include "base/logfile.h"
#include "base/proxysettings.h"
#include "data/barmodel.h"
#include "data/esignal/interfaceesignal.h"
#include "data/feedservices.h"
#include "data/feedtable.h"
#include "data/interfacedata.h"
#include "data/sharenet/snservices.h"
#include "data/textfile/interfacetext.h"
#include "mainwindow/mainenvironment.h"
#include "mainwindow/mainframe.h"

class QLabel;
class TQVSplashPanel;
class TQVSetupWizard;

// The program's engine: the start-up window (splash and setup wizard) and, behind it, the
// per-user folders, the settings document, the log, the user's defaults and the feed table with
// the data interfaces. It is created before the main window and destroyed after it, and it is
// the one place that wires the data interfaces to the settings. The windows reach it only
// through TQVMainEnvironment and TQVChartEnvironment, and the data interfaces not at all.
class TQVEngine : public QWidget, public TQVMainEnvironment {
    Q_OBJECT
  public:
    TQVEngine();
    ~TQVEngine() override;

    // Identity and folders.
    const QString& Title() const override { return title_; }
    void SetTitle(const QString& suffix);
    const QString& DataPath() const override { return dataPath_; }
    const QString& TemplatePath() const override { return templatePath_; }
    const TQVVendorConfig& Vendor() const { return vendor_; }

    // Log, help and support.
    void Log(const QString& title, const QString& description, int level = 1) override;
    const TQVLogFile& LogFile() const { return logFile_; }
    void ShowSupportLog(QWidget* parent) override;
    void ContactSupport() override;
    void OnlineHelp() override;
    ReleaseNotice::AboutFacts AboutFacts() const override;
    MessageBoxes& Boxes() override;

    // Waits ms milliseconds while processing window messages.
    void Pause(quint32 ms) override;
    // The splash's status line.
    void SetInformText(const QString& text);
    QString InformText() const;

    // The settings document and its accessors.
    TQVUserSettings& Settings() { return settings_; }
    QString SettingsFileName() const;
    int ReadInt(const QString& section, const QString& name, int fallback) const;
    void WriteInt(const QString& section, const QString& name, int value) override;
    QString ReadStr(const QString& section, const QString& name, const QString& fallback,
                    bool decipher) const;
    void WriteStr(const QString& section, const QString& name, const QString& text, bool encipher);
    int ReadSourceInt(TQVDataSource source, const QString& name, int fallback) const;
    void WriteSourceInt(TQVDataSource source, const QString& name, int value) override;
    QString ReadSourceStr(TQVDataSource source, const QString& name, const QString& fallback,
                          bool decipher) const;
    void WriteSourceStr(TQVDataSource source, const QString& name, const QString& text,
                        bool encipher);

    void InitUserSettings() override;
    void LoadUserSettings();

    // User defaults. Each setter stores a changed value and writes it into the document.
    int Top() const override { return top_; }
    int Left() const override { return left_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    LayoutMode DefLayout() const override { return defLayout_; }
    void SetDefLayout(LayoutMode value) override;
    TQVInterval DefInterval() const override { return defInterval_; }
    void SetDefInterval(TQVInterval value) override;
    TQVDataSource DefDataSource() const override { return defDataSource_; }
    void SetDefDataSource(TQVDataSource value) override;
    bool AutoZoom() const override { return autoZoom_; }
    void SetAutoZoom(bool value) override;
    int DataDisplay() const override { return dataDisplay_; }
    void SetDataDisplay(int value) override;
    int DataLoad() const override { return dataLoad_; }
    void SetDataLoad(int value) override;
    const QString& DefTemplate() const override { return defTemplate_; }
    void SetDefTemplate(const QString& value) override;
    // The log-in of a data source that needs one.
    QString Username(TQVDataSource source) const override;
    void SetUsername(TQVDataSource source, const QString& value) override;
    QString Password(TQVDataSource source) const;
    // "****" (what the password boxes show) is ignored.
    void SetPassword(TQVDataSource source, const QString& value) override;
    QString SNUsername() const { return Username(qvdsSNFeed); }
    void SetSNUsername(const QString& value) { SetUsername(qvdsSNFeed, value); }
    QString SNPassword() const { return Password(qvdsSNFeed); }
    void SetSNPassword(const QString& value) { SetPassword(qvdsSNFeed, value); }
    int RTSSValue() const { return rtssValue_; }
    int RTDValue() const { return rtdValue_; }
    const TQVProxySettings& ProxySettings() const { return proxySettings_; }

    // The feed table (engine_feeds.cpp).
    const std::vector<TQVFeedTraits>& Feeds() const override;
    TQVInterfaceData* Interface(TQVDataSource source) const override;
    bool Active(TQVDataSource source) const override;
    void SetActive(TQVDataSource source, bool on) override;
    QString DataFolder(TQVDataSource source) const override;
    bool SetDataFolder(TQVDataSource source, const QString& folder) override;
    // Told by a data interface that its connection to the service is lost. For a feed that had
    // been entitled, the reconnect loop replaces the connection, pausing before each attempt
    // (1 s, doubling up to 60 s), until the service takes the log-in again; then the open
    // charts of the source reload. Each attempt is logged; switching the feed off ends the loop.
    // The work runs from the event loop, as the caller is the connection that goes. Told while
    // the loop runs, the attempt under way counts as failed.
    void Reconnect(TQVDataSource source);
    // The first and the longest pause of the reconnect loop (1 000 and 60 000 ms unless
    // changed, for tests).
    static void SetReconnectPauses(quint32 firstMs, quint32 longestMs);
    // The desktop data application's main window, found when its interface was created.
    QWidget* ESWindow() const override { return esWindow_; }

    TQVInterfaceData* SNInterface() const { return Interface(qvdsSNFeed); }
    TQVInterfaceData* ESInterface() const { return Interface(qvdsESignal); }
    bool SNActive() const { return Active(qvdsSNFeed); }
    bool ESActive() const { return Active(qvdsESignal); }
    void SetSNActive(bool on) { SetActive(qvdsSNFeed, on); }
    void SetESActive(bool on) { SetActive(qvdsESignal, on); }
    void ReconnectSharenet() { Reconnect(qvdsSNFeed); }
    QString LookupFeedAddress();

    // What the data interfaces are created with, from the settings and vendor facts; public so
    // that tests create interfaces as the engine does.
    TQVFeedServices FeedServices(TQVDataSource source);
    TQVSharenetServices SharenetServices();
    TQVESignalServices ESignalServices();
    TQVTextServices TextServices();

    bool StartupDone() const override { return startupDone_; }
    bool SettingsLoaded() const override { return settingsLoaded_; }
    void HideStartupWindow() override { hide(); }
    void SetMainFrame(TQVMainFrame* frame) override { mainFrame_ = frame; }
    TQVSetupWizard* Wizard() const { return wizard_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildWindow();
    void BuildWizard();
    void MakeDataFolders();
    void LogStartupFacts();
    void LogTemplateFolder();
    void LogMachineFacts();
    void ReadProxySettings();
    void ReadDefaults();
    void ShowWizard();

    // One row of the feed table: what the engine needs to bring a data source up.
    struct FeedRole;
    // The engine's state of one data source.
    struct Feed {
        QPointer<TQVInterfaceData> interface;
        bool active = false;
        bool reconnecting = false;
        bool reconnectQueued = false;
        // The connection was reported lost while the reconnect loop ran.
        bool lostAgain = false;
    };
    struct Login {
        QString username;
        QString password;
    };
    static const std::vector<FeedRole>& Roles();
    static const FeedRole* RoleOf(TQVDataSource source);
    bool IsChosen(TQVDataSource source) const;
    QPointer<TQVInterfaceData> CreateSharenet();
    QPointer<TQVInterfaceData> CreateESignal();
    QPointer<TQVInterfaceData> CreateText();
    QPointer<TQVInterfaceData> CreateFeed(const FeedRole& role);
    bool WaitForEntitlement(const QPointer<TQVInterfaceData>& feed);
    void BringUpFeed(const FeedRole& role);
    void SwitchFeed(const FeedRole& role, bool on);
    void RunReconnect(TQVDataSource source);
    // The main window's light and status text, when there is a main window.
    void ShowFeedState(TQVDataSource source, FeedState state);
    void ShowStatusText(const QString& text);

    QString title_;
    QString programDrive_;
    QString dataPath_;
    QString templatePath_;
    // The one level the log records; the trace levels (3 to 5) are dropped before any work.
    static constexpr int kLogLevel = 1;
    TQVLogFile logFile_;
    TQVVendorConfig vendor_;
    TQVUserSettings settings_;
    TQVProxySettings proxySettings_;

    int top_ = 25;
    int left_ = 25;
    int width_ = 0;
    int height_ = 0;
    LayoutMode defLayout_ = LayoutMode::AutoTile;
    TQVInterval defInterval_ = qviMin60;
    TQVDataSource defDataSource_ = qvdsSNFeed;
    bool autoZoom_ = true;
    int dataDisplay_ = 900;
    int dataLoad_ = 900;
    QString defTemplate_;
    Login logins_[kDataSourceCount];
    int rtssValue_ = 1;
    int rtdValue_ = 0;

    Feed feeds_[kDataSourceCount];
    TQVMainFrame* mainFrame_ = nullptr;
    QWidget* esWindow_ = nullptr;

    bool startupDone_ = false;
    bool settingsLoaded_ = false;
    // The last window has closed: waits end at once so that the program can stop.
    bool quitting_ = false;

    TQVSplashPanel* pnlSplash_ = nullptr;
    TQVSetupWizard* wizard_ = nullptr;
};

// The one engine of the program; nullptr before it is created and after it is destroyed.
TQVEngine* QVEngine();
