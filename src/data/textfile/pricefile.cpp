#include "data/textfile/pricefile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Enough of the text's end to notice a file that was rewritten rather than appended to.
constexpr qint64 kFingerprintBytes = 64;

QByteArray Fingerprint(const QByteArray& text, qint64 end) {
    const qint64 length = qMin(end, kFingerprintBytes);
    return text.mid(end - length, length);
}

}  // namespace

TQVPriceFile::TQVPriceFile(QString path) : path_(std::move(path)) {}

bool TQVPriceFile::Load() {
    // The time of change is taken before reading, so that a write during the reading is
    // noticed by the next refresh.
    modified_ = QFileInfo(path_).lastModified();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        problem_ = QStringLiteral("it cannot be read (%1)").arg(file.errorString());
        size_ = -1;
        return false;
    }
    const QByteArray text = file.readAll();
    size_ = text.size();
    TQVPriceReading reading = ReadPriceText(text);
    fingerprint_ = Fingerprint(text, reading.completeBytes);
    TakeReading(std::move(reading));
    return problem_.isEmpty();
}

void TQVPriceFile::TakeReading(TQVPriceReading reading) {
    problem_ = reading.problem;
    skipped_ = reading.skipped;
    bars_ = std::move(reading.bars);
    reading.bars.clear();
    reading_ = std::move(reading);
    spacing_ = DetectSpacing(bars_);
    if (problem_.isEmpty() && spacing_.kind == TQVBarSpacing::Kind::Unknown) {
        problem_ = spacing_.problem;
    }
    SettleBars(bars_.begin());
}

void TQVPriceFile::SettleBars(std::vector<PriceBar>::iterator from) {
    if (!spacing_.Calendar()) {
        return;
    }
    for (auto bar = from; bar != bars_.end(); ++bar) {
        bar->DateTime = std::floor(bar->DateTime);
    }
}

bool TQVPriceFile::IsCurrent() const {
    const QFileInfo info(path_);
    return info.exists() && info.size() == size_ && info.lastModified() == modified_;
}

TQVPriceFile::Change TQVPriceFile::Reload() {
    QFile probe(path_);
    if (!probe.open(QIODevice::ReadOnly)) {
        return Change::Lost;
    }
    probe.close();
    TQVPriceFile fresh(path_);
    if (!fresh.Load() && problem_.isEmpty()) {
        // Most likely caught half-written: the bars read before stand until it can be read.
        return Change::None;
    }
    *this = std::move(fresh);
    return Change::Reloaded;
}

TQVPriceFile::Change TQVPriceFile::Refresh() {
    if (IsCurrent()) {
        return Change::None;
    }
    const QDateTime modified = QFileInfo(path_).lastModified();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return Change::Lost;
    }
    const qint64 end = reading_.completeBytes;
    const qint64 printed = fingerprint_.size();
    // Only a readable file in date order can be followed by its tail.
    if (!problem_.isEmpty() || !reading_.inFileOrder || file.size() < end ||
        !file.seek(end - printed) || file.read(printed) != fingerprint_) {
        return Reload();
    }
    const QByteArray tail = file.readAll();
    const TQVPriceTail read = ReadPriceTail(tail, reading_, reading_.completeLines + 1);
    // Rows the guessed date format cannot read may show that the guess was wrong.
    if (read.skipped.count > 0 && reading_.dateFormatGuessed) {
        return Reload();
    }

    // The unfinished line read last time is read again, so its bar makes way.
    const size_t kept = bars_.size() - (reading_.provisional ? 1 : 0);
    double newest = kept > 0 ? bars_[kept - 1].DateTime : -1.0;
    std::vector<PriceBar> added;
    for (PriceBar bar : read.bars) {
        if (spacing_.Calendar()) {
            bar.DateTime = std::floor(bar.DateTime);
        }
        if (bar.DateTime < newest) {
            return Reload();
        }
        newest = bar.DateTime;
        added.push_back(bar);
    }
    if (kept == 0 && added.empty()) {
        return Reload();
    }
    const size_t countBefore = bars_.size();
    const PriceBar newestBefore = bars_.back();
    bars_.resize(kept);
    for (const PriceBar& bar : added) {
        if (!bars_.empty() && bars_.back().DateTime == bar.DateTime) {
            bars_.back() = bar;
        } else {
            bars_.push_back(bar);
        }
    }
    fingerprint_ = Fingerprint(fingerprint_ + tail, printed + read.completeBytes);
    modified_ = modified;
    size_ = file.pos();
    skipped_ = read.skipped;
    reading_.completeBytes += read.completeBytes;
    reading_.completeLines += read.completeLines;
    reading_.provisional = read.provisional;
    const bool changed = bars_.size() != countBefore ||
                         std::memcmp(&bars_.back(), &newestBefore, sizeof(PriceBar)) != 0;
    return changed ? Change::Appended : Change::None;
}
