#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One running copy of the program per data folder: two copies would write the same settings,
// log and cache files. The first copy holds the lock file "qv.lock" in the data folder while it
// runs; the lock of a copy that ended without releasing it (a crash) is taken over.
class TQVInstanceLock {
  public:
    static constexpr const char* kFileName = "qv.lock";
    // What a second copy tells the user before it ends.
    static QString AlreadyRunningText();

    explicit TQVInstanceLock(QString dataPath);

    // Takes the lock, making the data folder if needed. When another copy holds it, tells the
    // user through the platform's message boxes and returns false; nothing in the folder is
    // touched then.
    bool Take();

  private:
    QString dataPath_;
    std::unique_ptr<QLockFile> lock_;
};
