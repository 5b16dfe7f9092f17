// The user settings file on arbitrary files: every reader of the engine on whatever loads, and
// read, write, read again gives the same document.

#include <QString>

#include <cstddef>
#include <cstdint>

#include "app/usersettings.h"
#include "fuzzfile.h"

namespace {

// What the engine reads at start-up, with and without deciphering.
void ReadAll(const TQVUserSettings& settings) {
    for (const char* name : {"DataSource", "RTSS", "RTD", "Load", "Display", "Interval", "Layout",
                             "AutoZoom", "Top", "Left", "Width", "Height"}) {
        settings.ReadInt(QStringLiteral("Defaults"), QLatin1String(name), 0);
    }
    settings.ReadStr(QStringLiteral("Defaults"), QStringLiteral("Template"), {}, false);
    for (const char* name : {"Server", "Port", "Connection", "Username", "Password"}) {
        settings.ReadStr(QStringLiteral("Proxy"), QLatin1String(name), {}, false);
    }
    for (int source = 0; source < kDataSourceCount; ++source) {
        const auto kind = static_cast<TQVDataSource>(source);
        settings.ReadSourceInt(kind, QStringLiteral("Enabled"), 0);
        settings.ReadSourceStr(kind, QStringLiteral("Username"), {}, false);
        settings.ReadSourceStr(kind, QStringLiteral("Password"), {}, true);
        settings.ReadSourceStr(kind, QStringLiteral("Folder"), {}, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TQVUserSettings read;
    if (!read.Load(WriteFuzzFile(QStringLiteral("qvu.xml"), FuzzBytes(data, size)))) {
        return 0;
    }
    ReadAll(read);
    // A write into the document, as the setters make, then the round trip through the file.
    read.WriteInt(QStringLiteral("Defaults"), QStringLiteral("Width"), 800);
    read.WriteSourceStr(qvdsSNFeed, QStringLiteral("Password"), QStringLiteral("pw"), true);
    const QByteArray written = read.Serialize();
    TQVUserSettings again;
    if (!again.Load(WriteFuzzFile(QStringLiteral("again.xml"), written)) ||
        again.Serialize() != written) {
        __builtin_trap();  // what the program writes, it reads back the same
    }
    return 0;
}
