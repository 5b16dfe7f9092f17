/*
 * Loads the vendor INI values into one TQVVendorConfig by reading the installed file and then the
 * override file into the same object. Each key present in a later file replaces the earlier value;
 * keys it lacks keep the earlier value, which may be the struct's default. InstalledPath looks for
 * the file under the executable's own prefix first, then in the system data folders.
 */
#include "app/vendorconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Leaves target untouched when the key is absent, which is what lets the override file replace
// only the keys it names.
void ReadText(const QSettings& ini, const char* key, QString& target) {
    if (!ini.contains(QLatin1String(key))) {
        return;
    }
    const QVariant value = ini.value(QLatin1String(key));
    // An unquoted value with commas comes back as a list; put it together again.
    target = value.userType() == QMetaType::QStringList ? value.toStringList().join(", ")
                                                        : value.toString().trimmed();
}

// An empty path or a missing file is skipped without error. Keys are named as Section/Name.
void ReadFile(const QString& path, TQVVendorConfig& config) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return;
    }
    const QSettings ini(path, QSettings::IniFormat);
    ReadText(ini, "Support/HelpLink", config.HelpLink);
    ReadText(ini, "Support/SupportAddress", config.SupportAddress);
    ReadText(ini, "Release/LatestVersion", config.LatestVersion);
    ReadText(ini, "Release/NoticeLine", config.NoticeLine);
    ReadText(ini, "Release/Website", config.Website);
    ReadText(ini, "Sharenet/FeedHost1", config.FeedHost1);
    ReadText(ini, "Sharenet/FeedHost2", config.FeedHost2);
    ReadText(ini, "Sharenet/WebServer", config.WebServer);
    ReadText(ini, "Sharenet/Website", config.SharenetWebsite);
    ReadText(ini, "eSignal/ApplicationId", config.ESignalAppId);
    ReadText(ini, "eSignal/Website", config.ESignalWebsite);
    ReadText(ini, "PriceFiles/SampleFolder", config.PriceSampleFolder);

    // The port is taken only when it is a whole number from 1 to 65535; otherwise the earlier
    // value stays. For example, "0" or "70000" keeps 8085.
    QString port;
    ReadText(ini, "Sharenet/FeedPort", port);
    bool ok = false;
    const int portNumber = port.toInt(&ok);
    if (ok && portNumber > 0 && portNumber < 65536) {
        config.FeedPort = portNumber;
    }
    // Any non-empty value other than "absent", in any letter case, counts as present. An empty
    // value keeps the earlier setting.
    QString application;
    ReadText(ini, "eSignal/DataApplication", application);
    if (!application.isEmpty()) {
        config.DataApplicationPresent =
            application.compare(QLatin1String("absent"), Qt::CaseInsensitive) != 0;
    }
}

}  // namespace

TQVVendorConfig TQVVendorConfig::Load(const QString& installedPath, const QString& overridePath) {
    TQVVendorConfig config;
    ReadFile(installedPath, config);
    ReadFile(overridePath, config);
    return config;
}

QString TQVVendorConfig::InstalledPath() {
    const QString relative = QStringLiteral(QV_SHARE_FOLDER "/") + QLatin1String(kFileName);
    const QString ownPrefix = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/../share/") + relative);
    // The prefix relative to the executable wins: a program at /opt/x/bin/prog looks under
    // /opt/x/share/ first.
    if (QFileInfo::exists(ownPrefix)) {
        return ownPrefix;
    }
    // The first location is the user's own data home, which is not an installation.
    const QStringList systemFolders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).mid(1);
    for (const QString& folder : systemFolders) {
        const QString path = folder + QLatin1Char('/') + relative;
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    // Empty when no candidate exists; Load then skips that path and the defaults stay.
    return {};
}
