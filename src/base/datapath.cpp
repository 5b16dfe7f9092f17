/*
 * Builds the path from the platform's data folder, which Platform::Install can replace.
 */
#include "base/datapath.h"

#include "base/platform/platform.h"

QString ProgramDataPath(const QString& title) {
    return Platform::Folder().UserDataHome() + QStringLiteral("/Quovale Software/") + title;
}
