// The engine's side of the user settings: creating or reading the file at start-up, the
// accessors, and the user defaults that persist themselves through their setters.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "app/engine.h"

namespace {

// The section that holds the window position, the user defaults and the RTSS and RTD values; the
// log-ins are kept under their data source instead.
const QString kDefaults = QStringLiteral("Defaults");

// Stores a changed value; the setters write the document only when this says it changed.
template <typename T>
bool Replace(T& field, const T& value) {
    // Compares with the type's own operator==, so two QStrings with the same text count as equal,
    // and the setter then writes nothing.
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

QString YesNo(bool value) {
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString LayoutName(LayoutMode mode) {
    switch (mode) {
        case LayoutMode::Standard:
            return QStringLiteral("Standard");
        case LayoutMode::AutoMax:
            return QStringLiteral("AutoMax");
        case LayoutMode::AutoTile:
            return QStringLiteral("AutoTile");
    }
    // Reached only for a value outside the three named modes, which then logs as an empty name.
    return {};
}

LayoutMode LayoutFromOrdinal(int ordinal) {
    // Ordinals 0 to 2 are cast straight onto the enumeration, so its order must match what Layout
    // stores and what SetDefLayout writes; any other number, such as 7 or -1, gives AutoTile.
    return ordinal >= 0 && ordinal <= 2 ? static_cast<LayoutMode>(ordinal) : LayoutMode::AutoTile;
}

}  // namespace

QString TQVEngine::SettingsFileName() const {
    // The file sits directly in the per-user data folder; InitUserSettings uses this one name to
    // load, rename and save.
    return dataPath_ + QLatin1Char('/') + QLatin1String(TQVUserSettings::kFileName);
}

void TQVEngine::InitUserSettings() {
    Log(QStringLiteral("Action"), QStringLiteral("Initialising User Settings"));
    // Starts from an empty document, so nothing from an earlier call remains.
    settings_.Clear();
    const QString fileName = SettingsFileName();
    // Stays true both for a missing file and for one that fails to load; either way a default
    // document is built and the setup wizard follows.
    bool isNew = true;
    if (QFile::exists(fileName)) {
        Log(QStringLiteral("User Settings File"), QStringLiteral("Exists"));
        QString error;
        if (settings_.Load(fileName, &error)) {
            isNew = false;
        } else {
            Log(QStringLiteral("User Settings File"), QStringLiteral("Recreated"));
            // Keep the unreadable file beside the new one rather than losing it.
            const QString keep = fileName + QStringLiteral(".bad");
            // An earlier .bad copy is removed first, as QFile::rename does not replace an existing
            // file.
            QFile::remove(keep);
            // If the rename fails, the unreadable file keeps the settings name, which the save
            // below also uses.
            if (QFile::rename(fileName, keep)) {
                Log(QStringLiteral("User Settings File"),
                    QStringLiteral("Unreadable file (%1) kept as %2").arg(error, keep));
            }
        }
    } else {
        Log(QStringLiteral("User Settings File"), QStringLiteral("Created"));
    }
    if (isNew) {
        settings_.BuildDefaults();
        // An installation with sample price files starts with them on.
        if (IsReadableFolder(vendor_.PriceSampleFolder)) {
            WriteSourceStr(qvdsSNText, QStringLiteral("Folder"),
                           QFileInfo(vendor_.PriceSampleFolder).absoluteFilePath(), false);
            // IsChosen reads this flag, so the text source counts as chosen whenever the settings
            // are loaded later.
            WriteSourceInt(qvdsSNText, QStringLiteral("Enabled"), 1);
        }
        QString error;
        // A failed save is only logged; the engine carries on with the document in memory.
        if (!settings_.Save(fileName, &error)) {
            Log(QStringLiteral("User Settings File"), QStringLiteral("NOT Saved: ") + error);
        }
    }

    // Read on both paths before the wizard or the load, so that the RTD value and the proxy are
    // set before LoadUserSettings creates any feed interface; FeedServices copies rtdValue_,
    // clamped at 0.
    rtssValue_ = ReadInt(kDefaults, QStringLiteral("RTSS"), 1);
    rtdValue_ = ReadInt(kDefaults, QStringLiteral("RTD"), 0);
    ReadProxySettings();

    // A new document leads to the setup wizard; an existing one is loaded at once, which also
    // brings the chosen feeds up.
    if (isNew) {
        ShowWizard();
    } else {
        LoadUserSettings();
    }
}

void TQVEngine::ReadProxySettings() {
    const QString proxy = QStringLiteral("Proxy");
    const QString socks = QStringLiteral("Socks");
    TQVProxySettings& p = proxySettings_;
    // Every proxy and SOCKS value, the ports included, is kept as a string, none is deciphered,
    // and a missing entry gives an empty string.
    p.ProxyServer = ReadStr(proxy, QStringLiteral("Server"), QString(), false);
    p.ProxyPort = ReadStr(proxy, QStringLiteral("Port"), QString(), false);
    p.ProxyConnection = ReadStr(proxy, QStringLiteral("Connection"), QString(), false);
    p.ProxyUsername = ReadStr(proxy, QStringLiteral("Username"), QString(), false);
    p.ProxyPassword = ReadStr(proxy, QStringLiteral("Password"), QString(), false);
    p.SocksServer = ReadStr(socks, QStringLiteral("Server"), QString(), false);
    p.SocksPort = ReadStr(socks, QStringLiteral("Port"), QString(), false);
    p.SocksLevel = ReadStr(socks, QStringLiteral("Level"), QString(), false);
    p.SocksUsercode = ReadStr(socks, QStringLiteral("Usercode"), QString(), false);
    p.SocksPassword = ReadStr(socks, QStringLiteral("Password"), QString(), false);
}

void TQVEngine::ReadDefaults() {
    Log(QStringLiteral("Action"), QStringLiteral("Loading User Settings"));
    SetInformText(QStringLiteral("Loading User Settings...."));
    // Pause processes window messages, so the splash can show the new status line during the half
    // second.
    Pause(500);

    // The work area used when there is no primary screen; the default size is the work area less
    // 50 pixels each way, e.g. 974 by 718 with this one.
    QRect workArea(0, 0, 1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        workArea = screen->availableGeometry();
    }
    // Stored values are used as they are, even when they no longer fit the current screen.
    top_ = ReadInt(kDefaults, QStringLiteral("Top"), 25);
    left_ = ReadInt(kDefaults, QStringLiteral("Left"), 25);
    width_ = ReadInt(kDefaults, QStringLiteral("Width"), workArea.width() - 50);
    height_ = ReadInt(kDefaults, QStringLiteral("Height"), workArea.height() - 50);

    defLayout_ = LayoutFromOrdinal(ReadInt(kDefaults, QStringLiteral("Layout"), 2));
    Log(QStringLiteral("Def Layout"), LayoutName(defLayout_));
    defInterval_ =
        IntervalFromOrdinal(ReadInt(kDefaults, QStringLiteral("Interval"), qviMin60), qviMin60);
    Log(QStringLiteral("Def Interval"), IntervalName(defInterval_));
    defDataSource_ = DataSourceFromOrdinal(
        ReadInt(kDefaults, QStringLiteral("DataSource"), qvdsSNFeed), qvdsSNFeed);
    Log(QStringLiteral("Def DataSource"), DataSourceName(defDataSource_));
    defTemplate_ =
        ReadStr(kDefaults, QStringLiteral("Template"), QStringLiteral("QVForex.xml"), false);
    Log(QStringLiteral("Def Template"), defTemplate_);
    autoZoom_ = TQVUserSettings::IntAsBool(ReadInt(kDefaults, QStringLiteral("AutoZoom"), 1));
    Log(QStringLiteral("AutoZoom"), YesNo(autoZoom_));
    dataDisplay_ = ReadInt(kDefaults, QStringLiteral("Display"), 900);
    dataLoad_ = ReadInt(kDefaults, QStringLiteral("Load"), 900);
    Log(QStringLiteral("Data Load"), QString::number(dataLoad_));
    Log(QStringLiteral("Data Display"), QString::number(dataDisplay_));
    // Only feeds with a log-in group get a user name and password in logins_, and the password is
    // read deciphered; the other entries stay empty.
    for (const TQVFeedTraits& feed : Feeds()) {
        if (!feed.loginGroup.isEmpty()) {
            Login& login = logins_[feed.source];
            login.username = ReadSourceStr(feed.source, QStringLiteral("Username"), {}, false);
            login.password = ReadSourceStr(feed.source, QStringLiteral("Password"), {}, true);
        }
    }
}

// These accessors pass straight through to TQVUserSettings, with the same section, name and
// fallback.
int TQVEngine::ReadInt(const QString& section, const QString& name, int fallback) const {
    return settings_.ReadInt(section, name, fallback);
}

void TQVEngine::WriteInt(const QString& section, const QString& name, int value) {
    settings_.WriteInt(section, name, value);
}

QString TQVEngine::ReadStr(const QString& section, const QString& name, const QString& fallback,
                           bool decipher) const {
    return settings_.ReadStr(section, name, fallback, decipher);
}

void TQVEngine::WriteStr(const QString& section, const QString& name, const QString& text,
                         bool encipher) {
    settings_.WriteStr(section, name, text, encipher);
}

int TQVEngine::ReadSourceInt(TQVDataSource source, const QString& name, int fallback) const {
    return settings_.ReadSourceInt(source, name, fallback);
}

void TQVEngine::WriteSourceInt(TQVDataSource source, const QString& name, int value) {
    settings_.WriteSourceInt(source, name, value);
}

QString TQVEngine::ReadSourceStr(TQVDataSource source, const QString& name, const QString& fallback,
                                 bool decipher) const {
    return settings_.ReadSourceStr(source, name, fallback, decipher);
}

void TQVEngine::WriteSourceStr(TQVDataSource source, const QString& name, const QString& text,
                               bool encipher) {
    settings_.WriteSourceStr(source, name, text, encipher);
}

// Each setter writes only when Replace reports a change, so the stored entry follows the field and
// setting the same value again writes nothing.
void TQVEngine::SetDefTemplate(const QString& value) {
    if (Replace(defTemplate_, value)) {
        WriteStr(kDefaults, QStringLiteral("Template"), value, false);
    }
}

void TQVEngine::SetAutoZoom(bool value) {
    if (Replace(autoZoom_, value)) {
        // Stored as 1 or 0, the form ReadDefaults reads back through IntAsBool.
        WriteInt(kDefaults, QStringLiteral("AutoZoom"), value ? 1 : 0);
    }
}

void TQVEngine::SetDataDisplay(int value) {
    if (Replace(dataDisplay_, value)) {
        WriteInt(kDefaults, QStringLiteral("Display"), value);
    }
}

void TQVEngine::SetDataLoad(int value) {
    if (Replace(dataLoad_, value)) {
        WriteInt(kDefaults, QStringLiteral("Load"), value);
    }
}

QString TQVEngine::Username(TQVDataSource source) const {
    return logins_[source].username;
}

QString TQVEngine::Password(TQVDataSource source) const {
    return logins_[source].password;
}

void TQVEngine::SetUsername(TQVDataSource source, const QString& value) {
    // Stored in plain text under the source's group, where LoadUserSettings checks that it is not
    // empty before it tries a feed that logs in.
    if (Replace(logins_[source].username, value)) {
        WriteSourceStr(source, QStringLiteral("Username"), value, false);
    }
}

void TQVEngine::SetPassword(TQVDataSource source, const QString& value) {
    // The "****" test comes first, so a password box that still shows the mask neither replaces
    // the held password nor writes it; a real change is stored enciphered, to match the deciphered
    // read in ReadDefaults.
    if (value != QLatin1String("****") && Replace(logins_[source].password, value)) {
        WriteSourceStr(source, QStringLiteral("Password"), value, true);
    }
}

void TQVEngine::SetDefDataSource(TQVDataSource value) {
    if (Replace(defDataSource_, value)) {
        // The data source is stored as its ordinal, which ReadDefaults turns back through
        // DataSourceFromOrdinal at the next load.
        WriteInt(kDefaults, QStringLiteral("DataSource"), value);
    }
}

void TQVEngine::SetDefInterval(TQVInterval value) {
    if (Replace(defInterval_, value)) {
        // Stored as the interval's ordinal, which IntervalFromOrdinal reads back at the next load.
        WriteInt(kDefaults, QStringLiteral("Interval"), value);
    }
}

void TQVEngine::SetDefLayout(LayoutMode value) {
    if (Replace(defLayout_, value)) {
        // Stored as the cast ordinal that LayoutFromOrdinal maps back, so the enumeration's order
        // is part of the file's format.
        WriteInt(kDefaults, QStringLiteral("Layout"), static_cast<int>(value));
    }
}
