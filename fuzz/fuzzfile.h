#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The readers under test take file names: each input is written to a file of its own name in a
// folder that lives as long as the fuzzing process.
inline QString FuzzFolder() {
    static QTemporaryDir* folder = new QTemporaryDir;
    return folder->path();
}

inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes (or appends) the bytes to the file; traps when that fails, as nothing would be tested.
inline QString WriteFuzzFile(const QString& name, const QByteArray& bytes, bool append = false) {
    const QString path = FuzzFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        __builtin_trap();
    }
    return path;
}
