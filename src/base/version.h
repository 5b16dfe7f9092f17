#pragma once

#include <QString>

// Release facts shown in the log, the About box and the feed log-in.
namespace Version {
inline constexpr const char* kFileVersion = QV_VERSION_TEXT;  // "5.2.1.2128"
inline constexpr const char* kProductName = "Quovale";
inline constexpr const char* kEditionSuffix = " FX";

inline QString FileVersion() {
    return QString::fromLatin1(kFileVersion);
}
inline QString EditionSuffix() {
    return QString::fromLatin1(kEditionSuffix);
}
}  // namespace Version
