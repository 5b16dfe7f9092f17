/*
 * Keeps one scan row per key with the version and bar fingerprint it was made from, behind a
 * mutex, so workers look up and store rows side by side.
 */
#include "scanner/scancache.h"

#include <QHashFunctions>

// Fingerprints match only with equal bar counts, last date-times and hashes of the closes' bytes.
TQVBarsFingerprint FingerprintOf(std::span<const double> closes, double lastDateTime) {
    TQVBarsFingerprint fingerprint;
    fingerprint.count = static_cast<int>(closes.size());
    fingerprint.lastDateTime = lastDateTime;
    fingerprint.closesHash = qHashBits(closes.data(), closes.size_bytes());
    return fingerprint;
}

QString TQVScanCache::KeyOf(const TQVScanRequest& request, const TQVSymbolEntry& entry) {
    // Source, folder, symbol, interval, bars and mode are joined by this separator, so a change in
    // any of them gives another key.
    const QChar separator(0x1f);  // a unit separator, which no folder or symbol holds
    return QString::number(request.source) + separator + entry.Folder + separator + entry.Symbol +
           separator + QString::number(request.interval) + separator +
           QString::number(request.bars) + separator + QString::number(request.mode);
}

std::optional<TQVScanRow> TQVScanCache::FindVersion(const QString& key,
                                                    const QString& version) const {
    const std::lock_guard lock(mutex_);
    const auto found = kept_.constFind(key);
    // An empty version never matches, so rows stored without a version are found only by FindBars.
    if (version.isEmpty() || found == kept_.constEnd() || found->version != version) {
        return std::nullopt;
    }
    return found->row;
}

std::optional<TQVScanRow> TQVScanCache::FindBars(const QString& key,
                                                 const TQVBarsFingerprint& bars) const {
    const std::lock_guard lock(mutex_);
    const auto found = kept_.constFind(key);
    if (found == kept_.constEnd() || !(found->bars == bars)) {
        return std::nullopt;
    }
    return found->row;
}

void TQVScanCache::Store(const QString& key, const QString& version, const TQVBarsFingerprint& bars,
                         const TQVScanRow& row) {
    const std::lock_guard lock(mutex_);
    // Insert replaces any earlier row under the key.
    kept_.insert(key, {version, bars, row});
}

int TQVScanCache::Size() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(kept_.size());
}
