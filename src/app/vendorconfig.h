#pragma once

#include <QString>

// Facts that belong to the vendors rather than to the user: help and support addresses, the
// latest release, the market-data services' hosts and the data application's identifier.
// They come from "vendor.ini", installed in share/quovale of the program's prefix; a file of the
// same name in the user's data folder overrides any of its values. Both are INI files:
//
//   [Support]   HelpLink, SupportAddress
//   [Release]   LatestVersion, NoticeLine, Website
//   [Sharenet]  FeedHost1, FeedHost2, FeedPort (default 8085), WebServer (host or host:port),
//               Website
//   [eSignal]   ApplicationId, DataApplication ("present", the default, or "absent"), Website
//   [PriceFiles] SampleFolder: a folder of sample price files; a new settings file starts with
//               the price-file source on and reading it
//
// Values holding a comma must be written in double quotes. A missing value is empty, which
// switches the commands that need it off.
struct TQVVendorConfig {
    QString HelpLink;
    QString SupportAddress;
    QString LatestVersion;
    QString NoticeLine;
    QString Website;
    QString FeedHost1;
    QString FeedHost2;
    int FeedPort = 8085;
    QString WebServer;
    QString SharenetWebsite;
    QString ESignalAppId;
    QString ESignalWebsite;
    bool DataApplicationPresent = true;
    QString PriceSampleFolder;

    static constexpr const char* kFileName = "vendor.ini";

    // Reads the installed file, then lets the override file replace the values it names.
    // Either path may name a missing file.
    static TQVVendorConfig Load(const QString& installedPath, const QString& overridePath);
    // The installed file: share/quovale/vendor.ini of the prefix the executable runs from
    // (bin/..), else the first one in the system's data folders (XDG_DATA_DIRS); empty when
    // there is none.
    static QString InstalledPath();
};
