#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

#include "data/feedstate.h"

// Receives log entries: title, description and level (only level 1 is kept by the program's log).
using TQVLogSink = std::function<void(const QString& title, const QString& description, int level)>;

// What a data interface is given by whoever creates it, instead of reaching for program state:
// the per-user data folder (symbol index, download cache), the bars-changed throttle, and where
// its log entries and its status light go. The clock and message boxes are the platform services
// (base/platform/platform.h), which tests replace for the whole program.
struct TQVFeedServices {
    QString dataPath;  // empty: no data folder, so no symbol index and no downloads
    quint32 rtdMs = 0;
    TQVLogSink log;
    std::function<void(FeedState state)> setState;

    void Log(const QString& title, const QString& description, int level = 1) const {
        if (log) {
            log(title, description, level);
        }
    }
    void SetState(FeedState state) const {
        if (setState) {
            setState(state);
        }
    }
};
