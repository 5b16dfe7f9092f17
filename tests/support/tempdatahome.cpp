/*
 * Gives tests a throwaway per-user data home. The constructor remembers XDG_DATA_HOME and points
 * it at the temporary folder, and the destructor puts the old value back. Two helpers read and
 * write whole files.
 */
#include "tempdatahome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempDataHome::TempDataHome()
    : previous_(qgetenv("XDG_DATA_HOME")),
      hadPrevious_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    // dir_ is declared before the other members, so the folder already exists when the variable is
    // pointed at it.
    qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
}

TempDataHome::~TempDataHome() {
    if (hadPrevious_) {
        qputenv("XDG_DATA_HOME", previous_);
    } else {
        // Unsetting rather than setting it empty keeps an absent variable absent after the test.
        qunsetenv("XDG_DATA_HOME");
    }
}

QString TempDataHome::DataPath() const {
    return dir_.path() + QStringLiteral("/Quovale Software/Quovale FX");
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    // The parent folders are made first, so writing to a path several new folders deep still
    // succeeds.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
}
