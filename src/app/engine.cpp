/*
 * Runs the frameless start-up window that holds the splash panel and sets up the program's data
 * folder, log, vendor settings and setup wizard. The constructor's order matters: the title must
 * be set before the data path, which is derived from it; the data path must exist before the log
 * and the vendor file are opened from it; and the wizard is built only after the vendor settings
 * it names are loaded. The start-up log entries come last. The window also offers the help and
 * support links, message boxes and the splash panel's inform text, and it registers itself as the
 * engine returned by QVEngine().
 */
#include "app/engine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "app/setupwizard.h"
#include "app/splashpanel.h"
#include "app/supportlogwindow.h"
#include "base/datapath.h"
#include "base/platform/platform.h"
#include "base/version.h"
#include "chart/defaulttemplate.h"
#include "data/interfacedata.h"

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so QVEngine() gives the live engine or nullptr.
TQVEngine* g_engine = nullptr;

QString LogTime() {
    return TQVLogFile::TimeText(Platform::Clock().NowUtc().toLocalTime(), QLocale::system());
}

// The high and low 16 bits are each written as four zero-padded hex digits and upper-cased, e.g.
// 0x12AB34CD gives "12AB-34CD".
QString SerialText(quint32 serial) {
    return QStringLiteral("%1-%2")
        .arg(serial >> 16, 4, 16, QLatin1Char('0'))
        .arg(serial & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace

TQVEngine* QVEngine() {
    return g_engine;
}

TQVEngine::TQVEngine() : QWidget(nullptr, Qt::FramelessWindowHint) {
    g_engine = this;
    setWindowTitle(QStringLiteral("Quovale"));
    // quitting_ is set when the application's last window closes.
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] { quitting_ = true; });
    BuildWindow();

    // SetTitle must run before MakeDataFolders, because the data path is derived from title_.
    SetTitle(Version::EditionSuffix());
    pnlSplash_->lblMode()->SetAppearingText(Version::EditionSuffix());
    pnlSplash_->lblMode()->setVisible(!Version::EditionSuffix().isEmpty());

    MakeDataFolders();
    // This is the root of the volume holding the executable. LogMachineFacts later asks for that
    // volume's name, serial and file system.
    programDrive_ = QStorageInfo(QCoreApplication::applicationDirPath()).rootPath();
    logFile_.Open(dataPath_ + QStringLiteral("/qv.log"));
    vendor_ = TQVVendorConfig::Load(
        TQVVendorConfig::InstalledPath(),
        dataPath_ + QLatin1Char('/') + QLatin1String(TQVVendorConfig::kFileName));

    BuildWizard();

    LogStartupFacts();
    LogTemplateFolder();
    LogMachineFacts();
}

TQVEngine::~TQVEngine() {
    // Nothing is written when there are no settings, and a failed save is only logged.
    if (!settings_.IsEmpty()) {
        QString error;
        if (!settings_.Save(SettingsFileName(), &error)) {
            Log(QStringLiteral("User Settings File"), QStringLiteral("NOT Saved: ") + error);
        }
    }
    // Each feed that Feeds() lists has its interface object deleted, found through its source.
    for (const TQVFeedTraits& feed : Feeds()) {
        delete feeds_[feed.source].interface.data();
    }
    if (g_engine == this) {
        g_engine = nullptr;
    }
}

void TQVEngine::BuildWindow() {
    pnlSplash_ = new TQVSplashPanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlSplash_);
    // The window is fixed at the layout's preferred size, then centred on the primary screen.
    // Without a screen it keeps its default position.
    setFixedSize(layout->sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void TQVEngine::BuildWizard() {
    // Its texts name the title and the vendors' web sites, so it is built once they are known.
    wizard_ = new TQVSetupWizard(*this, pnlSplash_);
    wizard_->setGeometry(pnlSplash_->WizardArea());
    wizard_->setEnabled(false);
    wizard_->hide();
    // The wizard's Finished signal leads to loading the user settings.
    connect(wizard_, &TQVSetupWizard::Finished, this, &TQVEngine::LoadUserSettings);
}

void TQVEngine::SetTitle(const QString& suffix) {
    title_ = QLatin1String(Version::kProductName) + suffix;
    QGuiApplication::setApplicationDisplayName(title_);
}

void TQVEngine::MakeDataFolders() {
    // A folder that cannot be made is not reported here: the writes into it fail on their own.
    dataPath_ = ProgramDataPath(title_);
    QDir().mkpath(dataPath_);
}

void TQVEngine::LogStartupFacts() {
    // The first entry of a run carries only the time and the padding spaces, ahead of the start-up
    // facts.
    Log(QString(), QString());
    Log(QStringLiteral("Action"), QStringLiteral("App Startup"));
    Log(QStringLiteral("App Name"), title_);
    Log(QStringLiteral("App Version"), Version::FileVersion());
    Log(QStringLiteral("App Drive"), programDrive_);
    Log(QStringLiteral("Data Path"), dataPath_);
}

void TQVEngine::LogTemplateFolder() {
    templatePath_ = dataPath_ + QStringLiteral("/Templates");
    Log(QStringLiteral("Template Path"), templatePath_);
    // The folder is made only when missing, and both the absence and the outcome are logged.
    if (!QDir(templatePath_).exists()) {
        Log(QStringLiteral("Template Path Exists"), QStringLiteral("No"));
        const bool made = QDir().mkpath(templatePath_);
        Log(QStringLiteral("Template Path Created"),
            made ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    // A first chart shows more than bare prices: the default template is there from the start.
    QString error;
    if (!EnsureDefaultTemplate(templatePath_, &error)) {
        Log(QStringLiteral("Default Template"), QStringLiteral("NOT Written: ") + error);
    }
}

void TQVEngine::LogMachineFacts() {
    SystemInfo& info = Platform::Info();
    Log(QStringLiteral("Local Computer Name"), info.ComputerName());
    Log(QStringLiteral("Local User Name"), info.UserName());
    Log(QStringLiteral("Registered Company"), info.RegisteredOrganization());
    Log(QStringLiteral("Registered Owner"), info.RegisteredOwner());
    // When no volume facts are found, the three volume entries are logged empty.
    const std::optional<VolumeInfo> volume = info.Volume(programDrive_);
    Log(QStringLiteral("Volume Name"), volume ? volume->name : QString());
    Log(QStringLiteral("Volume Serial Number"), volume ? SerialText(volume->serial) : QString());
    Log(QStringLiteral("Volume File System"), volume ? volume->fileSystem : QString());
    Log(QStringLiteral("Online Status"),
        info.IsOnline() ? QStringLiteral("Online") : QStringLiteral("Offline"));
}

void TQVEngine::Log(const QString& title, const QString& description, int level) {
    // Entries whose level differs from kLogLevel are dropped.
    if (level != kLogLevel) {
        return;
    }
    try {
        // Each entry holds the local time, the title with a space on each side, and the
        // description after one space.
        logFile_.Add({LogTime(), QLatin1Char(' ') + title + QLatin1Char(' '),
                      QLatin1Char(' ') + description});
    } catch (...) {
        // Logging never disturbs its caller; the entry is lost.
    }
}

void TQVEngine::ShowSupportLog(QWidget* parent) {
    // Shows the current entries in a modal window.
    TfrmLog window(logFile_.Entries(), parent);
    window.exec();
}

void TQVEngine::OnlineHelp() {
    // An empty link fails quietly; a link no browser could open is given to the user to copy.
    const QString& link = vendor_.HelpLink;
    // Opening is tried even for an empty link. A message appears only when opening failed and
    // there is a link to show.
    if (!Platform::ShellOpen().Open(link) && !link.isEmpty()) {
        Boxes().Show(MessageKind::Information,
                     QStringLiteral("No web browser could be opened for the Online Help. Please "
                                    "open this address yourself:\n\n") +
                         link,
                     MessageButtons::Ok);
    }
}

ReleaseNotice::AboutFacts TQVEngine::AboutFacts() const {
    ReleaseNotice::AboutFacts facts;
    facts.title = title_;
    facts.noticeLine = vendor_.NoticeLine;
    facts.version = Version::FileVersion();
    facts.latestVersion = vendor_.LatestVersion;
    facts.editionSuffix = Version::EditionSuffix();
    facts.website = vendor_.Website;
    return facts;
}

MessageBoxes& TQVEngine::Boxes() {
    return Platform::Boxes();
}

void TQVEngine::ContactSupport() {
    const QString& address = vendor_.SupportAddress;
    // An empty address, or one without '@', does nothing. Otherwise the mail program is tried, and
    // the address is shown only if it could not be opened.
    if (!address.isEmpty() && address.contains(QLatin1Char('@')) &&
        !Platform::ShellOpen().Open(QStringLiteral("mailto:") + address)) {
        Boxes().Show(MessageKind::Information,
                     QStringLiteral("No e-mail program could be opened. Please write to Quovale "
                                    "Support at this address:\n\n") +
                         address,
                     MessageButtons::Ok);
    }
}

void TQVEngine::Pause(quint32 ms) {
    // With a predicate that is always false, only the ms limit ends the wait while events keep
    // being processed.
    PumpUntil([] { return false; }, ms);
}

void TQVEngine::SetInformText(const QString& text) {
    pnlSplash_->lblInform()->setText(text);
    // repaint draws at once rather than on the next event pass, so the text shows even while a
    // long start-up step blocks.
    pnlSplash_->lblInform()->repaint();
}

QString TQVEngine::InformText() const {
    return pnlSplash_->lblInform()->text();
}

void TQVEngine::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The splash panel is shown together with the window.
    pnlSplash_->show();
}

void TQVEngine::closeEvent(QCloseEvent* event) {
    // Closing the start-up window abandons start-up; the main window then closes itself.
    startupDone_ = true;
    // The close is accepted so that the start-up window goes away.
    event->accept();
}

void TQVEngine::ShowWizard() {
    // The wizard is built disabled and hidden. Here it is enabled, opened at the data-feed page
    // and shown.
    wizard_->setEnabled(true);
    wizard_->setCurrentWidget(wizard_->pgDataFeed());
    wizard_->show();
}
