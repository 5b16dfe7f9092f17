#include "app/instancelock.h"

#include <QDir>

#include "base/platform/platform.h"
#include "base/version.h"

QString TQVInstanceLock::AlreadyRunningText() {
    return QLatin1String(Version::kProductName) + QStringLiteral(" is already running.");
}

TQVInstanceLock::TQVInstanceLock(QString dataPath) : dataPath_(std::move(dataPath)) {}

bool TQVInstanceLock::Take() {
    if (lock_ && lock_->isLocked()) {
        return true;
    }
    QDir().mkpath(dataPath_);
    lock_ = std::make_unique<QLockFile>(dataPath_ + QLatin1Char('/') + QLatin1String(kFileName));
    // Held for as long as the program runs: only a lock whose process is gone is stale.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        return true;
    }
    // A lock that cannot be made for another reason (a read-only folder) does not stop the
    // program: it runs as it would without the lock, and its own writes fail on their own.
    if (lock_->error() != QLockFile::LockFailedError) {
        return true;
    }
    Platform::Boxes().Show(MessageKind::Information, AlreadyRunningText());
    return false;
}
