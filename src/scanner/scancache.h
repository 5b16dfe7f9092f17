#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <mutex>
#include <optional>
#include <span>

#include "scanner/scanrow.h"

// What identifies the bars a row was computed from: their number, their closes and the newest
// bar's date-time. Two loads with the same fingerprint give the same row.
struct TQVBarsFingerprint {
    int count = 0;
    double lastDateTime = 0;
    size_t closesHash = 0;
    friend bool operator==(const TQVBarsFingerprint&, const TQVBarsFingerprint&) = default;
};
TQVBarsFingerprint FingerprintOf(std::span<const double> closes, double lastDateTime);

// The rows of earlier scans, kept per data source, symbol, interval, bars and cycle mode with
// what they were computed from, so that a scan recomputes only symbols whose data changed.
// Used from the GUI thread and the workers alike.
class TQVScanCache {
  public:
    static QString KeyOf(const TQVScanRequest& request, const TQVSymbolEntry& entry);

    // The row kept for key when it was computed from the history of that version (a file's size
    // and time of change; an empty version matches nothing).
    std::optional<TQVScanRow> FindVersion(const QString& key, const QString& version) const;
    // The row kept for key when it was computed from bars of that fingerprint.
    std::optional<TQVScanRow> FindBars(const QString& key, const TQVBarsFingerprint& bars) const;
    void Store(const QString& key, const QString& version, const TQVBarsFingerprint& bars,
               const TQVScanRow& row);
    int Size() const;

  private:
    struct Kept {
        QString version;
        TQVBarsFingerprint bars;
        TQVScanRow row;
    };
    mutable std::mutex mutex_;
    QHash<QString, Kept> kept_;
};
