#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points XDG_DATA_HOME at a fresh temporary folder for the lifetime of the object, so the
// program's per-user data folder lands there.
class TempDataHome {
  public:
    TempDataHome();
    ~TempDataHome();
    TempDataHome(const TempDataHome&) = delete;
    TempDataHome& operator=(const TempDataHome&) = delete;

    QString Path() const { return dir_.path(); }
    // The program's data folder below the temporary data home.
    QString DataPath() const;

  private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

// Reads a whole file; empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);
