#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Sets the process's local time zone (TZ) for the lifetime of the object.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone)
        : hadPrevious_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadPrevious_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    bool hadPrevious_;
    QByteArray previous_;
};
