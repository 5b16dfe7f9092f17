#include "app/datapath.h"

#include "app/platform/platform.h"

// Builds the data folder for a title under the platform's user data home.
QString ProgramDataPath(const QString& title) {
    return Platform::Folder().UserDataHome() + QStringLiteral("/Quovale Software/") + title;
}
