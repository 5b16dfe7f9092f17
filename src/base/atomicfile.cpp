/*
 * Writes the bytes through QSaveFile, so the target is replaced only on commit. Each step runs
 * only if the one before it succeeded, and the first failure's message is the one reported.
 */
#include "base/atomicfile.h"

#include <QSaveFile>

#include <unistd.h>
#include <cerrno>
#include <cstring>

bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error,
                         Durability durability) {
    QSaveFile file(fileName);
    QString failure;
    // Unbuffered, so that a short write is seen here rather than lost in a later flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        failure = file.errorString();
    } else if (file.write(bytes) != bytes.size()) {
        failure = file.error() != QFileDevice::NoError
                      ? file.errorString()
                      : QStringLiteral("could not write the whole file");
    } else if (durability == Durability::Synced && ::fsync(file.handle()) != 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!file.commit()) {
        failure = file.errorString();
    }
    if (failure.isEmpty()) {
        return true;
    }
    // On any failure the QSaveFile is told to discard its temporary file instead of committing it.
    file.cancelWriting();
    if (error) {
        *error = failure;
    }
    return false;
}
