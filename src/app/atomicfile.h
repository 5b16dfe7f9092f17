#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's content in one step: the bytes go to a temporary file beside it, which is
// flushed to disk and then renamed over the old file. A failed or partial write (a full disk)
// leaves the old file as it was and no temporary file behind.
bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes,
                         QString* error = nullptr);
