// What the soak programs share: boxes that print instead of asking, a listener that counts
// live changes, the process's CPU time and memory, and reading "--name value" options.
#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>

#include "base/platform/platform.h"
#include "data/interfacedata.h"

namespace soak {

// Prints each box's text to standard error and answers Ok at once, so a soak never stops to wait
// for a click.
class SilentBoxes : public MessageBoxes {
  public:
    MessageAnswer Show(MessageKind, const QString& text, MessageButtons) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return MessageAnswer::Ok;
    }
};

class CountingListener : public TQVBarListener {
  public:
    void BarsReceived(int) override {}
    // Only live changes are counted; received histories are ignored, so changed is the number of
    // prices applied.
    void BarsChanged(int) override { ++changed; }
    QString Symbol() const override { return {}; }
    qint64 changed = 0;
};

struct Usage {
    double cpuSeconds;
    long peakKilobytes;
};

// CPU time is user plus system time, e.g. 2 s + 500000 µs = 2.5 s; ru_maxrss is the peak resident
// size.
inline Usage CurrentUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

// Returns 0 when the status file cannot be opened or has no VmRSS line, since an empty capture
// reads as 0.
inline long ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)"))
                                              .match(QString::fromLatin1(status.readAll()));
    return match.captured(1).toLong();
}

// Takes the word after the first match of name; falls back when name is absent or last, and yields
// 0 for a non-number.
inline int Option(const QStringList& arguments, const char* name, int fallback) {
    const qsizetype at = arguments.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
}

}  // namespace soak
