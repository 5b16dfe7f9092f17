/*
 * Backs each platform interface with Qt and POSIX calls on Linux. The clock reads the monotonic
 * timer and schedules work with single-shot Qt timers. Message boxes and the folder picker are
 * modal and parented to the active window. System facts come from the password database, the
 * environment, storage queries and network-interface queries. Each method gathers what it needs on
 * every call and keeps no state between calls.
 */
#include "base/platform/realplatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

quint32 RealTickClock::Ticks() {
    // The monotonic clock counts from system start, like the tick counter the program expects.
    QElapsedTimer now;
    now.start();
    // msecsSinceReference counts from the clock's reference point, not from the start() call; the
    // cast keeps only the low 32 bits, which is where the wrap at 2^32 comes from.
    return static_cast<quint32>(now.msecsSinceReference());
}

void RealTickClock::ProcessEvents(int maxWaitMs) {
    // The timer bounds the wait: its expiry is itself an event that ends it.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(qMax(0, maxWaitMs));
    // WaitForMoreEvents blocks until an event arrives, so without the timer an idle loop could
    // wait with no bound; a negative maxWaitMs is clamped to 0, so the timer expires at once.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void RealTickClock::CallAt(quint32 tick, QObject* context, std::function<void()> action) {
    // A tick already passed counts as due now; the difference survives the counter's wrap.
    const qint32 remaining = static_cast<qint32>(tick - Ticks());
    // Passing context to singleShot drops the call if context is destroyed first; PreciseTimer
    // keeps Qt from coarsening the delay.
    QTimer::singleShot(qMax(0, remaining), Qt::PreciseTimer, context, std::move(action));
}

MessageAnswer RealMessageBoxes::Show(MessageKind kind, const QString& text,
                                     MessageButtons buttons) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);  // addresses can be copied
    switch (kind) {
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageKind::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageKind::Plain:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    switch (buttons) {
        case MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // Any result other than Yes, No or Cancel maps to Ok.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            return MessageAnswer::Ok;
    }
}

bool RealShell::Open(const QString& target) {
    const QUrl url(target, QUrl::TolerantMode);
    // An invalid or empty URL returns false without reaching the desktop handler.
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

namespace {

QString PasswordEntryName() {
    // Looks up the effective user, not the login user.
    const passwd* entry = getpwuid(geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString PasswordEntryFullName() {
    const passwd* entry = getpwuid(geteuid());
    if (!entry || !entry->pw_gecos) {
        return {};
    }
    // The first comma-separated field of the comment field is the person's full name.
    return QString::fromLocal8Bit(entry->pw_gecos).section(',', 0, 0).trimmed();
}

}  // namespace

QString RealSystemInfo::ComputerName() {
    return QSysInfo::machineHostName();
}

QString RealSystemInfo::UserName() {
    const QString name = PasswordEntryName();
    // The USER variable is used only when the password database gives no entry or an empty name.
    return name.isEmpty() ? qEnvironmentVariable("USER") : name;
}

QString RealSystemInfo::RegisteredOwner() {
    return PasswordEntryFullName();
}

QString RealSystemInfo::RegisteredOrganization() {
    // Linux keeps no registered organisation.
    return {};
}

std::optional<VolumeInfo> RealSystemInfo::Volume(const QString& path) {
    const QStorageInfo storage(path);
    if (!storage.isValid()) {
        return std::nullopt;
    }
    struct statvfs facts {};
    // statvfs runs on the mount root found by QStorageInfo; if it fails, no partly filled
    // VolumeInfo is returned.
    if (statvfs(QFile::encodeName(storage.rootPath()).constData(), &facts) != 0) {
        return std::nullopt;
    }
    VolumeInfo volume;
    volume.name = storage.name();
    volume.fileSystem = QString::fromLatin1(storage.fileSystemType());
    // The filesystem identifier, folded to the 32 bits of a volume serial number.
    const quint64 fsid = facts.f_fsid;
    // Example: an fsid of 0x0000000100000002 folds to 0x00000001 XOR 0x00000002 = 0x00000003; the
    // cast drops the high half only after the XOR.
    volume.serial = static_cast<quint32>(fsid ^ (fsid >> 32));
    return volume;
}

bool RealSystemInfo::IsOnline() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& item : interfaces) {
        const auto flags = item.flags();
        // Interfaces that are down, not running or loopback are skipped; the first remaining
        // address that is not link-local counts as online, and no remote host is contacted.
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : item.addressEntries()) {
            if (!entry.ip().isLinkLocal()) {
                return true;
            }
        }
    }
    return false;
}

void RealBeeper::Beep() {
    QApplication::beep();
}

QString RealDataFolder::UserDataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString RealFolderPicker::Pick(const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, start,
                                             QFileDialog::ShowDirsOnly);
}
