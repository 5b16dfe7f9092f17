#pragma once

#include <QByteArray>
#include <QString>

enum class Durability {
    Synced,  // flushed to the disk before it replaces the old file: survives a power cut
    Cached,  // left to the system's cache: cheaper, for files that are rewritten very often
};

// Replaces a file's content in one step: the bytes go to a temporary file beside it, which is
// then renamed over the old file. A failed or partial write (a full disk) leaves the old file
// as it was and no temporary file behind.
bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error = nullptr,
                         Durability durability = Durability::Synced);
